// The settings window: a working copy of the settings in force, edited section by section and
// committed whole by the save (or replaced by the defaults); every other way out drops it.
// Both layouts use it: the touch layout passes its variant, its defaults and its colour control.
// Tools of other subsystems (auto-link, casing and trimming, backup and restore) are handed in
// by the layout as slots, since they sit above the settings in the page's layers.
import './settingsWindow.css';

import { useCallback, useEffect, useRef, useState, type ChangeEvent, type CSSProperties, type ReactNode } from 'react';

import { text, type MessageTable } from '../i18n/translations';
import { CustomSelect } from '../widgets/CustomSelect';
import { NumericInput, type NumericChange } from '../widgets/NumericInput';
import type { Settings } from './settingsRecord';
import {
  backdropCloses, chooserColour, displayMaps, draftFrom, FIRST_SECTION, FONT_WEIGHT_OPTIONS, KEYBOARD_KEY_OPTIONS,
  LIST_VIEW_MODE_OPTIONS, PROMPTER_SPEED_RANGE, sectionAfter, sectionKeyAction, sectionLabel, SETTINGS_SECTIONS,
  withControlInput, type SettingsSectionId,
} from './settingsWindow';

// A slot's content may follow the working copy (the tip icons preview the songs icon colour).
export type SectionSlot = ReactNode | ((draft: Readonly<Settings>) => ReactNode);

export type ColourField = 'listTextColor' | 'highlightColor' | 'lyricsIconColor' | 'infraIconColor' | 'lyricsTextColor' | 'chordColor';

export interface ColourControlProps {
  field: ColourField;
  label: string;
  value: string;
  onChange(value: string): void;
}

export interface SettingsModalProps {
  // The record in force; the working copy is made from it when the window opens.
  settings: Readonly<Settings>;
  translations: Readonly<MessageTable>;
  // The layout's defaults, for apply-defaults and for fields of the wrong type.
  defaults: Readonly<Settings>;
  // Commits the whole copy; the caller closes the window when the save is done.
  onSave(draft: Settings): void;
  // Commits the defaults; the window stays open showing them.
  onApplyDefaults(): void;
  onResetData(): void;
  onClose(): void;
  isSaving?: boolean;
  isResetting?: boolean;
  autoLinkSection?: SectionSlot;
  // The trimming and casing rows of the lyrics section, and the backup section's content.
  lyricsTools?: SectionSlot;
  backupTools?: SectionSlot;
  // The reset overlay's backup button.
  onBackup?: () => void;
  variant?: 'desktop' | 'tablet';
  // In place of the native colour chooser (the touch layout's swatch).
  renderColourControl?: (props: ColourControlProps) => ReactNode;
  // Further layers inside the window (the touch layout's colour picker).
  children?: ReactNode;
}

const fill = (slot: SectionSlot | undefined, draft: Readonly<Settings>) => (typeof slot === 'function' ? slot(draft) : slot);

function Row({ label, children, htmlFor }: { label: ReactNode; children?: ReactNode; htmlFor?: string }) {
  return (
    <div className="settings-row">
      <label className="settings-label" htmlFor={htmlFor}>{label}</label>
      <div className="settings-control">{children}</div>
    </div>
  );
}

export function SettingsModal({
  settings, translations: t, defaults, onSave, onApplyDefaults, onResetData, onClose, isSaving = false, isResetting = false,
  autoLinkSection, lyricsTools, backupTools, onBackup, variant = 'desktop', renderColourControl, children,
}: SettingsModalProps) {
  const [draftSettings, setDraftSettings] = useState<Settings>(() => draftFrom(settings, defaults));
  const [activeSection, setActiveSection] = useState<SettingsSectionId>(FIRST_SECTION);
  const [showResetConfirm, setShowResetConfirm] = useState(false);
  const backdropRef = useRef<HTMLDivElement>(null);
  const windowRef = useRef<HTMLDivElement>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const pressedOnBackdrop = useRef(false);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => { windowRef.current?.focus({ preventScroll: true }); }, []);
  // A section shows from its top.
  useEffect(() => { if (scrollRef.current) scrollRef.current.scrollTop = 0; }, [activeSection]);

  // After the keyboard map, which leaves every key but Escape to the window.
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      const target = e.target instanceof Element ? e.target : null;
      const action = sectionKeyAction(e.key, Boolean(target?.closest('.custom-select-container')));
      if (action === 'close') { closeRef.current(); return; }
      if (!action) return;
      e.preventDefault();
      setActiveSection((s) => sectionAfter(s, action === 'next' ? 1 : -1));
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  const handleSettingChange = useCallback((e: ChangeEvent<HTMLInputElement> | NumericChange) => {
    const { name, type, value } = e.target;
    const checked = 'checked' in e.target ? (e.target as HTMLInputElement).checked : undefined;
    setDraftSettings((d) => withControlInput(d, { name, type, value, checked }, defaults));
  }, [defaults]);

  const setDraftValue = useCallback(<K extends keyof Settings>(field: K, value: Settings[K]) => {
    setDraftSettings((d) => ({ ...d, [field]: value }));
  }, []);

  const handleSaveSettings = () => { if (!isSaving) onSave({ ...draftSettings }); };
  const handleApplyDefaults = () => { onApplyDefaults(); setDraftSettings({ ...defaults }); };

  const d = draftSettings;
  const maps = displayMaps(t);
  const id = (field: string) => `settings-${field}`;

  const checkbox = (field: 'countdown' | 'autoPlayFade' | 'manualCrossfade' | 'prompterEnabled', labelKey: string) => (
    <Row label={text(t, labelKey)} htmlFor={id(field)}>
      <input id={id(field)} type="checkbox" className="settings-checkbox green" name={field} checked={d[field]} onChange={handleSettingChange} />
    </Row>
  );
  const size = (field: 'leftPanelWidth' | 'listFontSize' | 'listRowHeight' | 'listIconSize' | 'lyricsFontSize', labelKey: string) => (
    <Row label={text(t, labelKey)} htmlFor={id(field)}>
      <NumericInput id={id(field)} sizeClass="standard" className="settings-input" name={field} value={d[field]} step={1}
        onChange={handleSettingChange} />
      <span className="settings-unit">px</span>
    </Row>
  );
  const colour = (field: ColourField, labelKey: string) => {
    const label = text(t, labelKey);
    return (
      <Row label={label}>
        <div className="settings-colour-pair">
          {renderColourControl
            ? renderColourControl({ field, label, value: d[field], onChange: (value) => setDraftValue(field, value) })
            : <input type="color" className="settings-color-input" name={field} aria-label={label}
                value={chooserColour(d[field])} onChange={handleSettingChange} />}
          <input type="text" className="settings-hex-input" dir="ltr" name={field} aria-label={label} value={d[field]}
            onChange={handleSettingChange} spellCheck={false} />
        </div>
      </Row>
    );
  };
  const select = (field: 'keyboardKey' | 'listViewMode' | 'chordFontWeight', labelKey: string, options: readonly string[], placeholder?: string) => (
    <Row label={text(t, labelKey)}>
      <CustomSelect id={id(field)} options={options} value={d[field]} displayMap={maps[field]} placeholder={placeholder}
        onChange={(value) => setDraftValue(field, value)} />
    </Row>
  );
  const tip = (key: string) => (
    <div className="help-pro-tip">
      <i className="bi bi-lightbulb" style={{ color: d.infraIconColor }} />
      <span>{text(t, key)}</span>
    </div>
  );

  const sections: Record<SettingsSectionId, () => ReactNode> = {
    general: () => (
      <>
        {select('keyboardKey', 'keyboard_key', KEYBOARD_KEY_OPTIONS, text(t, 'keyboard_key_all'))}
        {checkbox('countdown', 'countdown_timer_label')}
        {checkbox('autoPlayFade', 'auto_play_fade')}
        {checkbox('manualCrossfade', 'manual_crossfade')}
        <div className="settings-reset-row">
          <button type="button" className="settings-btn reset-data" onClick={() => setShowResetConfirm(true)}>
            {text(t, 'reset_data').toUpperCase()}
          </button>
          <p className="settings-description">{text(t, 'reset_data_desc')}</p>
        </div>
      </>
    ),
    list: () => (
      <>
        {select('listViewMode', 'list_view_mode', LIST_VIEW_MODE_OPTIONS)}
        {size('leftPanelWidth', 'left_panel_width')}
        {size('listFontSize', 'list_font_size')}
        {size('listRowHeight', 'list_row_height')}
        {size('listIconSize', 'list_icon_size')}
        {colour('listTextColor', 'list_text_color')}
        {colour('highlightColor', 'highlight_color')}
        {colour('lyricsIconColor', 'lyrics_icon_color')}
        {colour('infraIconColor', 'infra_icon_color')}
      </>
    ),
    lyrics: () => (
      <>
        {size('lyricsFontSize', 'lyrics_font_size')}
        {colour('lyricsTextColor', 'lyrics_text_color')}
        {colour('chordColor', 'chord_color')}
        {select('chordFontWeight', 'chord_font_weight', FONT_WEIGHT_OPTIONS)}
        {lyricsTools === undefined ? <LyricsToolRows translations={t} /> : fill(lyricsTools, d)}
      </>
    ),
    prompter: () => (
      <>
        {checkbox('prompterEnabled', 'prompter_enabled')}
        <Row label={text(t, 'prompter_speed')} htmlFor={id('prompterSpeed')}>
          <NumericInput id={id('prompterSpeed')} sizeClass="standard" className="settings-input" name="prompterSpeed"
            value={d.prompterSpeed} min={PROMPTER_SPEED_RANGE.min} max={PROMPTER_SPEED_RANGE.max} step={PROMPTER_SPEED_RANGE.step}
            onChange={handleSettingChange} />
        </Row>
        <p className="settings-description">{text(t, 'prompter_desc')}</p>
        {tip('prompter_tip')}
      </>
    ),
    autolink: () => fill(autoLinkSection, d),
    backup: () => (backupTools === undefined ? <BackupRows translations={t} /> : fill(backupTools, d)),
  };

  const active = SETTINGS_SECTIONS.find((s) => s.id === activeSection) ?? SETTINGS_SECTIONS[0];
  const title = text(t, 'settings_title');
  // The two colours the window previews from the copy before it is saved.
  const preview = { '--settings-preview-highlight': d.highlightColor, '--settings-preview-infra': d.infraIconColor } as CSSProperties;

  return (
    <div
      ref={backdropRef}
      className={`help-book-backdrop settings-window settings-window--${variant}`}
      onMouseDown={(e) => { pressedOnBackdrop.current = e.target === e.currentTarget; }}
      onClick={(e) => {
        const closes = backdropCloses(pressedOnBackdrop.current, e.target, e.currentTarget);
        pressedOnBackdrop.current = false;
        if (closes) onClose();
      }}
    >
      <div ref={windowRef} className="help-book-window" role="dialog" aria-modal="true" aria-label={title} tabIndex={-1} style={preview}>
        <div className="help-book-header">
          <div className="help-book-header-left">
            <i className="bi bi-sliders" />
            <span className="settings-window-title">{title}</span>
          </div>
          <button type="button" className="help-book-close-btn" aria-label={title} onClick={onClose}>×</button>
        </div>
        <div className="help-book-body">
          <nav className="help-book-sidebar">
            {SETTINGS_SECTIONS.map((s) => (
              <button key={s.id} type="button" data-section={s.id}
                className={`help-sidebar-item${s.id === activeSection ? ' active' : ''}`}
                onClick={() => setActiveSection(s.id)}>
                <i className={`bi ${s.icon}`} />
                <span>{sectionLabel(t, s)}</span>
              </button>
            ))}
          </nav>
          <div className="help-book-content">
            <div className="settings-content-header">
              <i className={`bi ${active.icon}`} style={{ color: d.infraIconColor }} />
              <span>{sectionLabel(t, active)}</span>
            </div>
            <div className="help-content-scroll-area" ref={scrollRef}>
              {/* Every section stays mounted, so a tool running in one keeps its state while another is shown. */}
              {SETTINGS_SECTIONS.map((s) => (
                <div key={s.id} className="settings-section" data-section={s.id} hidden={s.id !== active.id}>{sections[s.id]()}</div>
              ))}
            </div>
            <div className="help-book-footer settings-footer">
              <button type="button" className="settings-btn default" onClick={handleApplyDefaults}>
                {text(t, 'apply_defaults').toUpperCase()}
              </button>
              <button type="button" className="settings-btn save" disabled={isSaving} onClick={handleSaveSettings}>
                {text(t, 'save').toUpperCase()}
              </button>
            </div>
          </div>
        </div>
        {showResetConfirm && (
          <div className="settings-reset-overlay">
            <div className="settings-reset-box" role="alertdialog" aria-label={text(t, 'reset_data')}>
              <div className="settings-reset-top">
                <span>{text(t, 'reset_backup_warn')}</span>
                <button type="button" className="settings-btn backup" disabled={!onBackup} onClick={() => onBackup?.()}>
                  {text(t, 'reset_backup_btn')}
                </button>
              </div>
              <p className="settings-reset-warning">{text(t, 'reset_confirm_desc')}</p>
              <div className="settings-reset-bottom">
                <button type="button" className="settings-btn default" disabled={isResetting} onClick={() => setShowResetConfirm(false)}>
                  {text(t, 'reset_cancel_btn')}
                </button>
                <button type="button" className="settings-btn reset-yes" disabled={isResetting} onClick={onResetData}>
                  {text(t, 'reset_yes_btn')}
                </button>
              </div>
            </div>
          </div>
        )}
        {children}
      </div>
    </div>
  );
}

// Stand-ins with the section's texts until the layout mounts the tools; their buttons do nothing.
export function LyricsToolRows({ translations: t }: { translations: Readonly<MessageTable> }) {
  return (
    <div className="settings-lyrics-tools">
      <Row label={text(t, 'bulk_trim_lyrics')}>
        <button type="button" className="settings-btn backup tool" disabled>{text(t, 'bulk_trim_button')}</button>
      </Row>
      {(['uppercase', 'normal'] as const).map((kind) => (
        <div key={kind} className="settings-tool-block">
          <Row label={text(t, `lyrics_${kind}_label`)}>
            <button type="button" className="settings-btn backup tool" disabled>
              {text(t, `lyrics_${kind}_btn`, kind === 'uppercase' ? 'BÜYÜK' : 'NORMAL')}
            </button>
          </Row>
          <p className="settings-description">{text(t, `lyrics_${kind}_desc`)}</p>
        </div>
      ))}
    </div>
  );
}

export function BackupRows({ translations: t }: { translations: Readonly<MessageTable> }) {
  return (
    <div className="settings-backup">
      <button type="button" className="settings-btn backup" disabled>{text(t, 'backup')}</button>
      <p className="settings-description">{text(t, 'backup_description')}</p>
      <button type="button" className="settings-btn restore" disabled>{text(t, 'restore_backup')}</button>
      <p className="settings-description">{text(t, 'restore_description')}</p>
    </div>
  );
}
