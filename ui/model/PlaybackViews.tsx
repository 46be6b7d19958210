// The playback views of either layout connected to the transport: they read the song's time
// themselves, so the time running re-renders them and not the whole layout.
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import type { MessageTable } from '../i18n/translations';
import { AutoPlayHeader, type AutoPlayHeaderProps } from '../playback/AutoPlayViews';
import { PlayerBar, type PlayerBarRules } from '../playback/PlayerBar';
import { hasUsableDuration } from '../playback/playbackRules';
import { SongTime } from '../playback/SongTime';
import type { Transport } from '../playback/transport';
import { useTransportState } from '../playback/useTransport';
import type { Command } from './commands';

export function ConnectedPlayerBar(p: {
  transport: Transport; translations: MessageTable; selectedItem: LibraryNode | null;
  fileInfos: Readonly<Record<string, FileInfo>>; dispatch: (command: Command) => void; listAutoPlayRuns?: boolean; className?: string;
  transposeRange: number; rules?: Readonly<PlayerBarRules>;
}) {
  const s = useTransportState(p.transport);
  const { dispatch } = p;
  return (
    <PlayerBar translations={p.translations} nowPlayingItem={s.nowPlayingItem} selectedItem={p.selectedItem}
      fileInfo={s.nowPlayingItem ? p.fileInfos[s.nowPlayingItem.path] : undefined} isPlaying={s.isPlaying}
      currentTime={s.currentTime} duration={s.duration} progress={s.progress}
      userVolume={s.userVolume} currentTranspose={s.currentTranspose} transposeRange={p.transposeRange} listAutoPlayRuns={p.listAutoPlayRuns ?? false}
      onPlayPause={() => dispatch({ type: 'playPause' })} onSeek={(percent) => dispatch({ type: 'seek', percent })}
      onVolumeChange={(volume) => dispatch({ type: 'setVolume', volume })}
      onTransposeChange={(delta) => dispatch({ type: 'transpose', delta })} className={p.className} rules={p.rules} />
  );
}

// The lyrics panel header's time of the loaded song, once its length is known.
export function ConnectedSongTime(p: { transport: Transport; countdown: boolean }) {
  const s = useTransportState(p.transport);
  if (!s.nowPlayingItem || !hasUsableDuration(s.duration)) return null;
  return <SongTime currentTime={s.currentTime} duration={s.duration} countdown={p.countdown} />;
}

// The auto-play header with the running song's time.
export function ConnectedAutoPlayHeader(p: Omit<AutoPlayHeaderProps, 'currentTime' | 'duration'> & { transport: Transport }) {
  const { transport, ...rest } = p;
  const s = useTransportState(transport);
  return <AutoPlayHeader {...rest} currentTime={s.currentTime} duration={s.duration} />;
}
