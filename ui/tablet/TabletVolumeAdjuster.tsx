// The touch layout's volume adjuster: the shared adjuster and its view in the touch variant.
import './tabletTools.css';

import { useSelected, useStore } from '../core/store';
import type { MessageTable } from '../i18n/translations';
import type { Model } from '../model/model';
import { VolumeAdjusterView } from '../playback/VolumeAdjusterView';

export function TabletVolumeAdjuster({ model, translations }: { model: Model; translations: Readonly<MessageTable> }) {
  const { stores, adjuster, dispatch } = model;
  useStore(stores.adjuster);
  useStore(stores.fileInfos);
  const nowPlayingItem = useSelected(stores.transport, (s) => s.nowPlayingItem);
  const isPlaying = useSelected(stores.transport, (s) => s.isPlaying);
  const playbackRate = useSelected(stores.transport, (s) => s.playbackRate);
  return (
    <VolumeAdjusterView variant="tablet" translations={translations} state={adjuster.shown()} nowPlayingItem={nowPlayingItem}
      isPlaying={isPlaying} playbackRate={playbackRate} run={(action) => dispatch({ type: 'volumeAdjuster', action })} />
  );
}
