// The touch layout's extra sounds: the shared panel and sound editor. Sounds and sets come from
// the layout's own picker, which hands a file or a folder to the shared loaders.
import './tabletTools.css';

import { AUDIO_EXTENSIONS } from '../core/constants';
import { useStore } from '../core/store';
import type { ExtraSoundsPanelAction } from '../extra-sounds/extraSounds';
import { ExtraSoundsPanel } from '../extra-sounds/ExtraSoundsPanel';
import { SoundEditorModal } from '../extra-sounds/SoundEditorModal';
import { text, type MessageTable } from '../i18n/translations';
import type { Model } from '../model/model';
import { message, readDir, type DirEntry } from '../platform/host';
import { hasFilesWithExtensions, type PickerMode } from './pickerPaths';

export interface PickDeps {
  readDir(path: string): Promise<DirEntry[]>;
  alert(body: string): void;
}

const PICK_DEPS: PickDeps = {
  readDir,
  alert: (body) => { message(body).catch((e: unknown) => console.error('Message box failed:', e)); },
};

// The picker's answer in its two extra-sound modes: one file into the remembered slot, or a
// folder's set, when a sound lies in it or below it.
export async function loadPickedSounds(model: Model, mode: PickerMode, slot: number | null, folder: string, fileName?: string,
  deps: PickDeps = PICK_DEPS): Promise<void> {
  if (mode === 'extra-single') {
    if (slot === null || !fileName) return;
    model.dispatch({ type: 'extraSounds', action: { type: 'loadSoundFile', slot, path: folder.endsWith('/') ? `${folder}${fileName}` : `${folder}/${fileName}` } });
    return;
  }
  if (mode !== 'extra-set') return;
  if (!(await hasFilesWithExtensions(folder, AUDIO_EXTENSIONS, deps.readDir))) {
    deps.alert(text(model.view().translations, 'extra_sounds_folder_error'));
    return;
  }
  model.dispatch({ type: 'extraSounds', action: { type: 'loadSetFolder', folder } });
}

export interface TabletExtraSoundsProps {
  model: Model;
  translations: Readonly<MessageTable>;
  showPanel: boolean;
  // The picker for one slot's sound and for a set's folder.
  onPickSound(slot: number): void;
  onPickSet(): void;
}

export function TabletExtraSounds({ model, translations: t, showPanel, onPickSound, onPickSet }: TabletExtraSoundsProps) {
  const { dispatch } = model;
  const extraSounds = model.stores.extraSounds!;
  const sounds = useStore(extraSounds.store);
  const fileInfos = useStore(model.stores.fileInfos);
  const editorSlot = useStore(model.stores.overlays).soundEditorSlot;
  const shown = model.extraSoundItemPath();
  const run = (action: Parameters<typeof extraSounds.run>[0]) => dispatch({ type: 'extraSounds', action });
  // Loading goes through the layout's own picker; everything else is the shared panel's.
  const panelRun = (action: ExtraSoundsPanelAction) => {
    if (action.type === 'loadSound') onPickSound(action.slot);
    else if (action.type === 'loadSet') onPickSet();
    else dispatch({ type: 'extraSounds', action });
  };
  return (
    <>
      {showPanel && (
        <ExtraSoundsPanel translations={t} sounds={sounds.sounds} playingExtraSounds={sounds.playing}
          unreadable={sounds.unreadable} showGlobalSaveSuccess={sounds.showGlobalSaveSuccess}
          isSongSpecific={!!shown && fileInfos[shown]?.extraSounds !== undefined} run={panelRun} rules={model.policy.extraSoundsPanel} />
      )}
      {editorSlot !== null && sounds.sounds[editorSlot]?.path && (
        <SoundEditorModal key={editorSlot} sound={sounds.sounds[editorSlot]} translations={t}
          onClose={() => dispatch({ type: 'closeSoundEditor' })}
          onSave={(values) => run({ type: 'saveEditor', slot: editorSlot, values })} />
      )}
    </>
  );
}
