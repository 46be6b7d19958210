// The touch layout's auto-play view: in songs mode while auto-play runs, in either mode, the
// header, then the mode chooser while the queue is empty, the lyrics in potpourri, or the queue.
import type { ReactNode } from 'react';

import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { text, type MessageTable } from '../i18n/translations';
import type { Command } from '../model/commands';
import { ConnectedAutoPlayHeader } from '../model/PlaybackViews';
import type { AutoPlayMode, AutoPlayQueueView, AutoPlayState } from '../playback/autoPlay';
import { AutoPlayQueue } from '../playback/AutoPlayViews';
import type { Transport } from '../playback/transport';
import type { Settings } from '../settings/settingsRecord';

export const autoPlayViewShown = (mode: LibraryMode, autoPlay: boolean) => mode === 'infra' && autoPlay;

export type AutoPlayBody = 'chooser' | 'lyrics' | 'queue';
export const autoPlayBody = (queue: readonly LibraryNode[], autoPlayMode: AutoPlayMode): AutoPlayBody =>
  queue.length === 0 ? 'chooser' : autoPlayMode === 'potbori' ? 'lyrics' : 'queue';

const CHOICES: readonly { mode: AutoPlayMode; label: string }[] = [
  { mode: 'list', label: 'auto_play_mode_list' }, { mode: 'potbori', label: 'auto_play_mode_potbori' },
];

export function TabletAutoPlayView(p: {
  transport: Transport; translations: MessageTable; ap: AutoPlayState; queue: AutoPlayQueueView; settings: Settings;
  nowPlayingItem: LibraryNode | null;
  dispatch: (command: Command) => void; lyrics: ReactNode;
}) {
  const { ap, queue, settings, dispatch } = p;
  const t = p.translations;
  const body = autoPlayBody(queue.queue, ap.autoPlayMode);
  return (
    <div className="autoplay-view">
      <ConnectedAutoPlayHeader transport={p.transport} translations={t} queueInfo={queue.queueInfo}
        countdown={settings.countdown} nowPlayingItem={p.nowPlayingItem} isPotbori={ap.autoPlayMode === 'potbori'} />
      {body === 'chooser' ? (
        <div className="no-song-selected autoplay-mode-chooser">
          {CHOICES.map((c) => {
            const current = ap.autoPlayMode === c.mode;
            return (
              <button type="button" key={c.mode} data-auto-play-mode={c.mode} className={current ? 'active' : undefined}
                style={{ background: current ? settings.highlightColor : '#2A2D40', color: current ? settings.highlightTextColor : '#ffffff' }}
                onClick={() => dispatch({ type: 'setAutoPlayMode', mode: c.mode })}>
                {text(t, c.label)}
              </button>
            );
          })}
        </div>
      ) : body === 'lyrics' ? p.lyrics : (
        <AutoPlayQueue queue={queue.queue} selectedItem={p.nowPlayingItem} listIconSize={settings.listIconSize}
          focusedQueueItemPath={queue.focusedQueueItemPath} actOnTouchEnd
          onItemSelect={(item) => dispatch({ type: 'playPause', item })}
          onPlayPauseToggle={() => dispatch({ type: 'playPause' })} />
      )}
    </div>
  );
}
