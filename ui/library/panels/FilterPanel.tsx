// The right-hand panel that picks tag criteria for filtering both libraries.
import '../../widgets/panel.css';

import { useEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';

import { text, type MessageTable } from '../../i18n/translations';
import { turkishUpper } from '../../core/helpers';
import { CustomSelect } from '../../widgets/CustomSelect';
import type { FilterCriteria, UniqueOptions } from '../searchFilter';
import { KEY_CHOICES, PLACEHOLDER, type TagField } from './FileInfoPanel';
import { usePanelFocus } from './panelFocus';

export interface FilterPanelProps {
  onFilter: (criteria: FilterCriteria) => void;
  onClose: () => void;
  // The touch layout's panel has no close button.
  variant?: 'desktop' | 'tablet';
  translations: Readonly<MessageTable>;
  uniqueOptions: UniqueOptions;
}

// Alt+F by physical key too, since Alt changes the key value on some layouts.
export function isApplyShortcut(e: { altKey: boolean; key: string; code?: string }): boolean {
  return e.altKey && (e.code === 'KeyF' || e.key.toLowerCase() === 'f');
}

export function FilterPanel({ onFilter, onClose, translations, uniqueOptions, variant = 'desktop' }: FilterPanelProps) {
  // Mounted on each opening, so every opening starts empty.
  const [criteria, setCriteria] = useState<FilterCriteria>({});

  const keyRef = useRef<HTMLDivElement>(null);
  const rhythmRef = useRef<HTMLDivElement>(null);
  const tempoRef = useRef<HTMLDivElement>(null);
  const groupRef = useRef<HTMLDivElement>(null);
  const applyRef = useRef<HTMLButtonElement>(null);

  const { focusField, onTabKey } = usePanelFocus(() => [
    keyRef.current, rhythmRef.current, tempoRef.current, groupRef.current, applyRef.current,
  ]);

  useEffect(() => {
    focusField(keyRef.current, false);
  }, [focusField]);

  const apply = () => onFilter({ ...criteria });

  const onPanelKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (onTabKey(e)) return;
    if (!isApplyShortcut(e)) return;
    e.preventDefault();
    e.stopPropagation();
    apply();
  };

  const onApplyKeyDown = (e: KeyboardEvent<HTMLButtonElement>) => {
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    apply();
  };

  const field = (name: TagField, ref: RefObject<HTMLDivElement | null>, options: readonly string[]) => (
    <div className="info-row">
      <label htmlFor={`filter-panel-${name}`}>{text(translations, name)}</label>
      <CustomSelect
        ref={ref}
        id={`filter-panel-${name}`}
        options={options}
        value={criteria[name] ?? ''}
        onChange={(value) => setCriteria((prev) => ({ ...prev, [name]: turkishUpper(value) }))}
        placeholder={PLACEHOLDER}
      />
    </div>
  );

  return (
    <div className="info-panel" onKeyDownCapture={onPanelKeyDown}>
      <div className="info-panel-header">
        <h3>{text(translations, 'filter_extra_information')}</h3>
        {variant === 'desktop' && (
          <button type="button" className="close-btn" tabIndex={-1} onClick={onClose}>
            ×
          </button>
        )}
      </div>
      <div className="info-panel-body">
        {field('ton', keyRef, KEY_CHOICES)}
        {field('ritim', rhythmRef, ['', ...uniqueOptions.ritim])}
        {field('tempo', tempoRef, ['', ...uniqueOptions.tempo])}
        {field('grup', groupRef, ['', ...uniqueOptions.grup])}
        <button
          ref={applyRef}
          type="button"
          className="info-panel-save-btn"
          onClick={apply}
          onKeyDown={onApplyKeyDown}
          onKeyUp={(e) => e.key === ' ' && e.preventDefault()}
        >
          {text(translations, 'filter_button')}
        </button>
      </div>
    </div>
  );
}
