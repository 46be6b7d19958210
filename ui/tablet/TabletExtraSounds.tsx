// The touch layout's extra sounds: the shared panel and sound editor. Sounds and sets come from
// the layout's own picker, which hands a file or a folder to the shared loaders.
import { useStore } from '../core/store';
import { ExtraSoundsPanel } from '../extra-sounds/ExtraSoundsPanel';
import { SoundEditorModal } from '../extra-sounds/SoundEditorModal';
import type { MessageTable } from '../i18n/translations';
import type { Model } from '../model/model';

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
  return (
    <>
      {showPanel && (
        <ExtraSoundsPanel translations={t} sounds={sounds.sounds} playingExtraSounds={sounds.playing}
          unreadable={sounds.unreadable} showGlobalSaveSuccess={sounds.showGlobalSaveSuccess}
          isSongSpecific={!!shown && fileInfos[shown]?.extraSounds !== undefined}
          onToggleSound={(slot) => dispatch({ type: 'toggleExtraSound', slot })}
          onLoadSound={onPickSound} onLoadSet={onPickSet}
          onIndividualVolumeChange={(slot, volume) => run({ type: 'setVolume', slot, volume })}
          onIndividualTransposeChange={(slot, delta) => run({ type: 'transpose', slot, delta })}
          onClearSound={(slot) => run({ type: 'clear', slot })}
          onLoopToggle={(slot, loop) => run({ type: 'setLoop', slot, loop })}
          onSaveToSong={() => run({ type: 'saveToSong' })}
          onSaveGlobal={() => run({ type: 'saveGlobal' })}
          onOpenBpmModal={(slot) => dispatch({ type: 'openSoundEditor', slot })} />
      )}
      {editorSlot !== null && sounds.sounds[editorSlot]?.path && (
        <SoundEditorModal key={editorSlot} sound={sounds.sounds[editorSlot]} translations={t}
          onClose={() => dispatch({ type: 'closeSoundEditor' })}
          onSave={(values) => run({ type: 'saveEditor', slot: editorSlot, values })} />
      )}
    </>
  );
}
