// The right-hand panel that edits the four tags of the selected file.
import '../../widgets/panel.css';

import { useEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';

import { text, type MessageTable } from '../../i18n/translations';
import { isAudioPath, SOLFEGE_NOTES } from '../../core/constants';
import { turkishUpper } from '../../core/helpers';
import type { FileInfo, LibraryNode } from '../../core/libraryTypes';
import { CustomSelect } from '../../widgets/CustomSelect';
import type { UniqueOptions } from '../searchFilter';
import { usePanelFocus } from './panelFocus';

export interface FileInfoPanelProps {
  selectedItem: LibraryNode;
  fileInfos: Readonly<Record<string, FileInfo>>;
  onSave: (path: string, info: FileInfo) => void;
  onClose: () => void;
  // The touch layout's panel: no close button (its header button and Escape close it), and an
  // entered tempo opens as a whole number.
  variant?: 'desktop' | 'tablet';
  translations: Readonly<MessageTable>;
  uniqueOptions: UniqueOptions;
  mode: 'lyrics' | 'infra';
}

export type TagField = 'ton' | 'ritim' | 'tempo' | 'grup';

export const PLACEHOLDER = '--';
export const KEY_CHOICES: readonly string[] = Object.freeze(['', ...SOLFEGE_NOTES]);

// A tempo with "." was measured, not entered: it is no tag and a save clears it.
export function workingCopyOf(info: FileInfo | undefined, roundTempo = false): FileInfo {
  const copy: FileInfo = { ...(info ?? {}) };
  if (typeof copy.tempo === 'string' && copy.tempo.includes('.')) copy.tempo = '';
  else if (roundTempo && typeof copy.tempo === 'string' && /^\s*[-+]?\d/.test(copy.tempo)) copy.tempo = String(Math.round(parseFloat(copy.tempo)));
  return copy;
}

export function FileInfoPanel({
  selectedItem, fileInfos, onSave, onClose, translations, uniqueOptions, mode, variant = 'desktop',
}: FileInfoPanelProps) {
  const roundTempo = variant === 'tablet';
  const [source, setSource] = useState({ item: selectedItem, infos: fileInfos });
  const [draft, setDraft] = useState<FileInfo>(() => workingCopyOf(fileInfos[selectedItem.path], roundTempo));
  // Reset during render, so the other file's tags never show for a frame.
  if (source.item !== selectedItem || source.infos !== fileInfos) {
    setSource({ item: selectedItem, infos: fileInfos });
    setDraft(workingCopyOf(fileInfos[selectedItem.path], roundTempo));
  }

  const keyRef = useRef<HTMLDivElement>(null);
  const rhythmRef = useRef<HTMLDivElement>(null);
  const tempoRef = useRef<HTMLDivElement>(null);
  const groupRef = useRef<HTMLDivElement>(null);
  const saveRef = useRef<HTMLButtonElement>(null);

  const songsMode = mode === 'infra';
  const rhythmTempoDisabled = !songsMode && isAudioPath(selectedItem.path);

  const { focusField, onTabKey } = usePanelFocus(() =>
    songsMode
      ? [keyRef.current, groupRef.current, saveRef.current]
      : [
          keyRef.current,
          rhythmTempoDisabled ? null : rhythmRef.current,
          rhythmTempoDisabled ? null : tempoRef.current,
          groupRef.current,
          saveRef.current,
        ],
  );

  useEffect(() => {
    focusField(keyRef.current, false);
  }, [focusField]);

  const setField = (field: TagField) => (value: string) =>
    setDraft((prev) => ({ ...prev, [field]: turkishUpper(value) }));

  const save = () => {
    onSave(selectedItem.path, { ...draft });
    onClose();
  };

  const onSaveKeyDown = (e: KeyboardEvent<HTMLButtonElement>) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    save();
  };

  const field = (
    name: TagField,
    ref: RefObject<HTMLDivElement | null>,
    options: readonly string[],
    editable: boolean,
    disabled = false,
  ) => (
    <div className="info-row">
      <label htmlFor={`info-panel-${name}`}>{text(translations, name)}</label>
      <CustomSelect
        ref={ref}
        id={`info-panel-${name}`}
        options={options}
        value={draft[name] ?? ''}
        onChange={setField(name)}
        placeholder={PLACEHOLDER}
        editable={editable}
        disabled={disabled}
      />
    </div>
  );

  return (
    <div className="info-panel" onKeyDownCapture={onTabKey}>
      <div className="info-panel-header">
        <h3>{text(translations, 'extra_information')}</h3>
        {variant === 'desktop' && (
          <button type="button" className="close-btn" tabIndex={-1} onClick={onClose}>
            ×
          </button>
        )}
      </div>
      <div className="info-panel-body">
        {field('ton', keyRef, KEY_CHOICES, false)}
        {!songsMode && field('ritim', rhythmRef, ['', ...uniqueOptions.ritim], true, rhythmTempoDisabled)}
        {!songsMode && field('tempo', tempoRef, ['', ...uniqueOptions.tempo], true, rhythmTempoDisabled)}
        {field('grup', groupRef, ['', ...uniqueOptions.grup], true)}
        <button
          ref={saveRef}
          type="button"
          className="info-panel-save-btn"
          onClick={save}
          onKeyDown={onSaveKeyDown}
          onKeyUp={(e) => e.key === ' ' && e.preventDefault()}
        >
          {text(translations, 'save')}
        </button>
      </div>
    </div>
  );
}
