// The in-app folder and file picker: it browses the device's storage from its root, never above
// it, and hands back the folder shown (and in the file modes the chosen file).
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import { text, type MessageTable } from '../i18n/translations';
import { readDir } from '../platform/host';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { isFileMode, parentPath, pickerEntries, shownPath, type PickerEntry, type PickerMode } from './pickerPaths';

export const PICKER_READ_ERROR = 'Klasör okunamadı. Manuel olarak gezinmeyi deneyin.';
export const PICKER_LOADING = 'Yükleniyor...';
export const PICKER_EMPTY = 'Klasör boş';
export const CONFIRM_FOCUS_DELAY_MS = 150;

const MODE_TEXTS: Readonly<Record<PickerMode, { title: string; confirm: string; icon: string | null }>> = Object.freeze({
  main: { title: 'folder_selector_title', confirm: 'folder_selector_confirm_button', icon: 'bi-folder2-open' },
  lyrics: { title: 'link_lyrics_title', confirm: 'link_lyrics_confirm_button', icon: 'bi-fonts' },
  'extra-set': { title: 'extra_sound_set_title', confirm: 'extra_sound_set_confirm_button', icon: 'bi-folder2-open' },
  'extra-single': { title: 'extra_sound_single_title', confirm: 'extra_sound_single_confirm_button', icon: null },
});

export interface FolderPickerProps {
  storageRoot: string;
  onSelect(folder: string, fileName?: string): void;
  onCancel(): void;
  highlightColor: string;
  mode: PickerMode;
  translations: MessageTable;
  list?: (path: string) => Promise<{ name: string; isDirectory: boolean; isFile: boolean; isSymlink: boolean }[]>;
}

export function FolderPicker({ storageRoot, onSelect, onCancel, highlightColor, mode, translations: t, list = readDir }: FolderPickerProps) {
  const [current, setCurrent] = useState(storageRoot);
  const [entries, setEntries] = useState<PickerEntry[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const fileMode = isFileMode(mode);
  const texts = MODE_TEXTS[mode];

  useEffect(() => {
    // Only the answer for the folder still shown fills the list.
    let live = true;
    setLoading(true);
    setError(null);
    list(current).then((answer) => {
      if (live) setEntries(pickerEntries(current, answer));
    }, (e: unknown) => {
      if (!live) return;
      console.warn('Failed to read dir:', e);
      setError(PICKER_READ_ERROR);
    }).finally(() => { if (live) setLoading(false); });
    return () => { live = false; };
  }, [current, list]);

  useEffect(() => {
    const timer = setTimeout(() => confirmRef.current?.focus(), CONFIRM_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const go = (path: string) => { setCurrent(path); setChosen(null); };
  const up = parentPath(current, storageRoot);
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Escape') { e.preventDefault(); onCancel(); return; }
    if (e.key === 'ArrowLeft') { e.preventDefault(); cancelRef.current?.focus(); }
    if (e.key === 'ArrowRight') { e.preventDefault(); confirmRef.current?.focus(); }
  };
  const icon = (size: number) => <NoteIcon size={size} color={mode === 'extra-single' ? highlightColor : undefined} />;

  return (
    <div className="settings-backdrop folder-picker-backdrop" onKeyDown={onKey}>
      <div className="folder-selection-modal" role="dialog" aria-modal="true">
        <div className="folder-selection-header">
          {texts.icon ? <i className={`bi ${texts.icon}`} style={{ color: highlightColor }} /> : icon(18)}
          <span>{text(t, texts.title)}</span>
        </div>
        <div className="folder-selection-divider"><span>{text(t, 'folder_selector_manual_nav')}</span></div>
        <div className="folder-browser-path">
          <button type="button" className="folder-browser-up" disabled={up === null} onClick={() => { if (up !== null) go(up); }}>
            <i className="bi bi-arrow-up" />
          </button>
          <span className="folder-browser-current">{shownPath(current, storageRoot, text(t, 'folder_selector_internal_storage'))}</span>
        </div>
        <div className="folder-browser-list">
          {loading ? <div className="folder-browser-note">{PICKER_LOADING}</div>
            : error ? <div className="folder-browser-note folder-browser-error">{error}</div>
              : entries.length === 0 ? <div className="folder-browser-note">{PICKER_EMPTY}</div>
                : entries.map((entry) => (entry.isDirectory ? (
                  <button type="button" key={entry.path} className="folder-browser-row folder-row" onClick={() => go(entry.path)}>
                    <i className="bi bi-folder" style={{ color: highlightColor }} /> {entry.name}
                  </button>
                ) : (
                  <button type="button" key={entry.path}
                    className={`folder-browser-row file-row${fileMode ? ' choosable' : ''}${chosen === entry.name ? ' chosen' : ''}`}
                    style={chosen === entry.name ? { color: highlightColor, fontWeight: 'bold' } : undefined}
                    onClick={() => { if (fileMode) setChosen(entry.name); }}>
                    {mode === 'extra-single' ? icon(14) : <i className="bi bi-file-earmark" />} {entry.name}
                  </button>
                )))}
        </div>
        <div className="folder-selection-footer">
          <button type="button" ref={cancelRef} className="folder-selection-cancel" onClick={onCancel}>
            {text(t, 'folder_selector_cancel_button')}
          </button>
          <button type="button" ref={confirmRef} className="folder-selection-confirm" style={{ background: highlightColor }}
            disabled={fileMode && chosen === null}
            onClick={() => { if (fileMode) { if (chosen !== null) onSelect(current, chosen); } else onSelect(current); }}>
            {text(t, texts.confirm)}
          </button>
        </div>
      </div>
    </div>
  );
}
