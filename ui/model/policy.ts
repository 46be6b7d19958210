// What a layout changes in the shared model, as data: each field is one difference of the touch
// layout, and its default is the desktop's behaviour. A layout passes only what differs.
import { DEFAULT_SETTINGS, type Settings } from '../settings/settingsRecord';
import { DESKTOP_ADJUSTER_RULES, type AdjusterRules } from '../playback/volumeAdjuster';
import { DESKTOP_EXTRA_SOUND_RULES, type ExtraSoundRules } from '../extra-sounds/extraSoundsModel';
import { DESKTOP_EXTRA_SOUNDS_PANEL, type ExtraSoundsPanelRules } from '../extra-sounds/slotRules';
import { DESKTOP_AUTO_PLAY_RULES, type AutoPlayRules } from '../playback/autoPlay';
import type { PlayerBarRules } from '../playback/PlayerBar';
import { DESKTOP_EQ_PREVIEW, type EqPreviewRules } from '../playback/playbackRules';
import type { PanelName } from './commands';

export interface LayoutPolicy {
  // Which message table the layout reads.
  messages: 'desktop' | 'tablet';
  // Transposition goes from −range to +range semitones.
  transposeRange: number;
  // When a song's stored equaliser values are copied into the working values: on every volume
  // or file-info change, or only when another song is loaded.
  eqCopy: 'everyChange' | 'newSongOnly';
  // The right-hand panel after a toggle of `panel` while `open` is open.
  panelAfterToggle(open: PanelName | null, panel: PanelName): PanelName | null;
  // Whether opening the volume adjuster closes the open right-hand panel.
  adjusterClosesPanel: boolean;
  // Where the library roots are kept.
  rootStorage: 'mirrorAndLocalStorage' | 'localStorageOnly';
  // Whether the mirror files are written at all (the adjuster's list save always writes them).
  writesMirror: boolean;
  // The volume adjuster's pause before each song it measures, and where its target is kept
  // (null: not kept, it starts at its default each time).
  adjusterPauseMs: number;
  adjusterTargetKey: string | null;
  // How the adjuster reads its target, keeps its results and saves in song mode.
  adjusterRules: Readonly<AdjusterRules>;
  // How the adjuster's row equaliser is heard while that row plays.
  adjusterPreview: Readonly<EqPreviewRules>;
  // How sets load, slots clear and an item without any set shows; whose set the slots follow:
  // the item whose lyrics are shown, or the selection (the locked item only without one).
  extraSoundRules: Readonly<ExtraSoundRules>;
  extraSoundItem: 'lyricsSource' | 'selectionFirst';
  // How the extra-sounds panel looks and which of its parts play a slot.
  extraSoundsPanel: Readonly<ExtraSoundsPanelRules>;
  // The equaliser panel's scale for the transposed level: 10·log10 or 20·log10 of the factor
  // (the sound editor keeps 10·log10 in both layouts).
  transposedLevelScale: 10 | 20;
  // The settings in force before the start-up load overlays the stored ones.
  defaultSettings: Readonly<Settings>;
  // One left-panel flag for each library mode, or one for both.
  leftPanelFlag: 'perMode' | 'shared';
  // The player bar: the seek slider's step, and what disables its buttons.
  playerBar: Readonly<PlayerBarRules>;
  // Every speed change shows the speed indicator (the equaliser panel's slider too).
  rateChangeShowsIndicator: boolean;
  // A play request while a song plays fades into the new song even with the volume adjuster open.
  crossfadeWithAdjusterOpen: boolean;
  // The time constant in seconds of the equaliser filters while the panel moves them.
  liveEqTimeConstant: number;
  // Each play request and selection first starts and stops the decks that hold no song, and a
  // manual or transposed crossfade its incoming deck: a touch screen's engine lets an element
  // play later, from a timer, only once it was started inside a touch.
  primeDecks: boolean;
  // Auto-play's queue source and what the end of the queue leaves loaded.
  autoPlay: Readonly<AutoPlayRules>;
  // Whether a library folder without a file of the kind is listed.
  keepEmptyFolders: boolean;
  // Which library a revealed folder belongs to: always songs, or the lyrics library when it lies
  // under the lyrics root (a file goes by its extension either way).
  folderLibrary: 'songs' | 'byLyricsRoot';
}


// One right-hand panel: the same panel closes, another one takes its place.
export const oneRightPanel = (open: PanelName | null, panel: PanelName): PanelName | null => (open === panel ? null : panel);

export const DESKTOP_POLICY: Readonly<LayoutPolicy> = Object.freeze({
  messages: 'desktop',
  transposeRange: 6,
  eqCopy: 'everyChange',
  panelAfterToggle: oneRightPanel,
  adjusterClosesPanel: true,
  rootStorage: 'mirrorAndLocalStorage',
  writesMirror: true,
  adjusterPauseMs: 10,
  adjusterTargetKey: null,
  adjusterRules: DESKTOP_ADJUSTER_RULES,
  adjusterPreview: DESKTOP_EQ_PREVIEW,
  extraSoundRules: DESKTOP_EXTRA_SOUND_RULES,
  extraSoundItem: 'lyricsSource',
  extraSoundsPanel: DESKTOP_EXTRA_SOUNDS_PANEL,
  transposedLevelScale: 10,
  defaultSettings: DEFAULT_SETTINGS,
  leftPanelFlag: 'perMode',
  playerBar: Object.freeze({ seekStep: 0.1, seekNeedsDuration: true, playNeedsItem: true, transposeBounded: true }),
  rateChangeShowsIndicator: false,
  crossfadeWithAdjusterOpen: true,
  liveEqTimeConstant: 0.05,
  primeDecks: false,
  autoPlay: DESKTOP_AUTO_PLAY_RULES,
  keepEmptyFolders: false,
  folderLibrary: 'songs',
});

export const layoutPolicy = (differences: Partial<LayoutPolicy> = {}): Readonly<LayoutPolicy> =>
  Object.freeze({ ...DESKTOP_POLICY, ...differences });
