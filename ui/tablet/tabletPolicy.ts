// Where the touch layout differs from the desktop in the shared model.
import { layoutPolicy } from '../model/policy';
import { TABLET_DEFAULT_SETTINGS } from '../settings/settingsRecord';

export const TARGET_DB_STORAGE_KEY = 'lyrova-target-db';

export const TABLET_POLICY = layoutPolicy({
  messages: 'tablet',
  transposeRange: 12,
  transposedLevelScale: 20,
  defaultSettings: TABLET_DEFAULT_SETTINGS,
  leftPanelFlag: 'shared',
  rootStorage: 'localStorageOnly',
  writesMirror: false,
  adjusterTargetKey: TARGET_DB_STORAGE_KEY,
  adjusterPauseMs: 50,
  adjusterRules: { target: 'wholeNumber', results: 'keptAndMerged', songSave: 'withGain' },
  adjusterPreview: { doubleCuts: false, timeConstant: 0.1, transposedFilters: true },
  extraSoundRules: { setVolume: 'fifty', clearedLevel: 'reset', withoutAnySet: 'empty', setFolder: 'told' },
  extraSoundItem: 'selectionFirst',
  extraSoundsPanel: {
    markYieldsToHover: false, numberPlays: false, emptyNameFallback: false, tooltip: 'soundName', transposeBold: true, transposeZeroColour: '#8E92B2',
  },
  playerBar: { seekStep: 1, seekNeedsDuration: false, playNeedsItem: false, transposeBounded: false },
  rateChangeShowsIndicator: true,
  crossfadeWithAdjusterOpen: false,
  eqCopy: 'newSongOnly',
  liveEqTimeConstant: 0.1,
  primeDecks: true,
  autoPlay: { queue: 'songsTreeAsRead', queueEnd: 'keepLast' },
  keepEmptyFolders: true,
  folderLibrary: 'byLyricsRoot',
});
