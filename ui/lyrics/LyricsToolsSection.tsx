// The library-wide lyrics tools of the settings window's lyrics section: CLEAN, UPPER, NORMAL.
// The running state is the shared library lock, so it outlives the window that started it.
import './lyricsTools.css';

import { text, type MessageTable } from '../i18n/translations';
import { useStore } from '../core/store';
import { libraryLock, type LibraryLock } from '../library/libraryLock';
import { handleBulkCasing, handleBulkTrim, type RewriteOutcome, type RewriteRun } from './libraryRewrite';
import type { CasingMode } from './casing';

export interface LyricsToolsSectionProps {
  translations: Readonly<MessageTable>;
  lock?: LibraryLock;
  // Dialogs, files and the reload, for tests and the touch layout.
  run?: Omit<RewriteRun, 'translations' | 'lock'>;
  onFinished?: (outcome: RewriteOutcome) => void;
}

export function LyricsToolsSection({ translations: t, lock = libraryLock, run, onFinished }: LyricsToolsSectionProps) {
  const { running } = useStore(lock);
  const casingInProgress = running === 'upper' || running === 'normal' ? running : null;
  const busy = running !== null;
  const start = (job: () => Promise<RewriteOutcome>) => { void job().then((o) => onFinished?.(o)); };
  const casing = (mode: CasingMode) => start(() => handleBulkCasing(mode, { ...run, translations: t, lock }));

  const casingButton = (mode: CasingMode, key: string, fallback: string) => (
    <button type="button" className={`settings-btn backup lyrics-tool-btn casing-${mode}`} disabled={busy}
      style={busy ? { opacity: 0.6 } : undefined} onClick={() => casing(mode)}>
      {casingInProgress === mode
        ? <><i className="bi bi-hourglass-split lyrics-tool-busy" aria-hidden="true" /> {text(t, 'processing_label', 'İşleniyor...')}</>
        : text(t, key, fallback)}
    </button>
  );

  return (
    <div className="lyrics-tools-section">
      <div className="settings-row lyrics-tool-row">
        <label className="settings-label">{text(t, 'bulk_trim_lyrics')}</label>
        <button type="button" className="settings-btn backup lyrics-tool-btn bulk-trim" disabled={busy}
          onClick={() => start(() => handleBulkTrim({ ...run, translations: t, lock }))}>
          {text(t, 'bulk_trim_button')}
        </button>
      </div>
      <div className="settings-row lyrics-tool-row">
        <label className="settings-label">{text(t, 'lyrics_uppercase_label')}</label>
        {casingButton('upper', 'lyrics_uppercase_btn', 'BÜYÜK')}
      </div>
      <p className="settings-description">{text(t, 'lyrics_uppercase_desc')}</p>
      <div className="settings-row lyrics-tool-row">
        <label className="settings-label">{text(t, 'lyrics_normal_label')}</label>
        {casingButton('normal', 'lyrics_normal_btn', 'NORMAL')}
      </div>
      <p className="settings-description">{text(t, 'lyrics_normal_desc')}</p>
    </div>
  );
}
