// The touch layout's player bar and speed indicator: the shared connected views with the touch
// policy's rules. The song name and the volume slider's width follow the left panel (tablet.css).
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { text, type MessageTable } from '../i18n/translations';
import type { Command } from '../model/commands';
import type { LayoutPolicy } from '../model/policy';
import { ConnectedPlayerBar } from '../model/PlaybackViews';
import { formatSpeed } from '../playback/playbackRules';
import type { Transport } from '../playback/transport';

// The bar has content in songs mode, or in lyrics mode while a search or filter shows a loaded song.
export const playerBarHasContent = (p: { songsMode: boolean; searchOrFilter: boolean; nowPlaying: boolean }) =>
  p.songsMode || (p.searchOrFilter && p.nowPlaying);

export function TabletPlayerBar(p: {
  transport: Transport; translations: MessageTable; policy: Readonly<LayoutPolicy>; selectedItem: LibraryNode | null;
  fileInfos: Readonly<Record<string, FileInfo>>; dispatch: (command: Command) => void; hasContent: boolean; leftPanelShown: boolean;
}) {
  return (
    <div className={`main-panel-player-wrapper tablet-player${p.leftPanelShown ? '' : ' left-panel-hidden'}`}>
      {p.hasContent ? (
        <ConnectedPlayerBar transport={p.transport} translations={p.translations} selectedItem={p.selectedItem}
          fileInfos={p.fileInfos} dispatch={p.dispatch} transposeRange={p.policy.transposeRange} rules={p.policy.playerBar} />
      ) : <div className="main-panel-player" />}
    </div>
  );
}

export function SpeedIndicator(p: { translations: MessageTable; playbackRate: number }) {
  return (
    <div className="playback-speed-indicator">
      <i className="bi bi-speedometer2" style={{ color: '#00FF66' }} /> {text(p.translations, 'playback_speed_label')}{' '}
      <span className="speed-value">{formatSpeed(p.playbackRate)}</span>
    </div>
  );
}
