// The settings window's rules, apart from its look: the sections and their order, how a
// control's input becomes a field of the working copy, the section keys, the backdrop rule.
import { SOLFEGE_NOTES } from '../core/constants';
import { text, type MessageTable } from '../i18n/translations';
import { SETTINGS_FIELDS, type Settings } from './settingsRecord';

export type SettingsSectionId = 'general' | 'list' | 'lyrics' | 'prompter' | 'autolink' | 'backup';

export interface SettingsSection {
  id: SettingsSectionId;
  icon: string;
  labelKey: string;
  // Shown when the table lacks the key.
  fallback: string;
}

export const SETTINGS_SECTIONS: readonly SettingsSection[] = Object.freeze([
  { id: 'general', icon: 'bi-gear', labelKey: 'general', fallback: 'Genel' },
  { id: 'list', icon: 'bi-layout-sidebar', labelKey: 'list_menu', fallback: 'Liste Menü (Sol Panel)' },
  { id: 'lyrics', icon: 'bi-file-earmark-text', labelKey: 'lyrics_right_panel', fallback: 'Sözler (Sağ Panel)' },
  { id: 'prompter', icon: 'bi-chevron-double-up', labelKey: 'prompter_title', fallback: 'Prompter (Sayfa Kaydırma)' },
  { id: 'autolink', icon: 'bi-bezier2', labelKey: 'song_lyrics_matching', fallback: 'Şarkı Söz Eşleştirme' },
  { id: 'backup', icon: 'bi-hdd', labelKey: 'backup_restore', fallback: 'Yedekleme' },
]);

export const FIRST_SECTION: SettingsSectionId = 'general';

export const sectionLabel = (t: Readonly<MessageTable>, s: SettingsSection) => text(t, s.labelKey, s.fallback);

// The neighbour of a section, wrapping round at both ends.
export function sectionAfter(id: SettingsSectionId, step: 1 | -1): SettingsSectionId {
  const i = SETTINGS_SECTIONS.findIndex((s) => s.id === id);
  const n = SETTINGS_SECTIONS.length;
  return SETTINGS_SECTIONS[(((i < 0 ? 0 : i) + step) % n + n) % n].id;
}

// The prompter speed's buttons stay within these; typed text is taken as typed.
export const PROMPTER_SPEED_RANGE = Object.freeze({ min: 1, max: 10, step: 0.5 });

// The empty key first ("All Keys"), then the twelve names.
export const KEYBOARD_KEY_OPTIONS: readonly string[] = Object.freeze(['', ...SOLFEGE_NOTES]);
export const LIST_VIEW_MODE_OPTIONS: readonly string[] = Object.freeze(['standard', 'smart']);
export const FONT_WEIGHT_OPTIONS: readonly string[] = Object.freeze(['normal', 'bold']);

export function displayMaps(t: Readonly<MessageTable>) {
  return {
    keyboardKey: { '': text(t, 'keyboard_key_all') },
    listViewMode: { standard: text(t, 'list_view_standard'), smart: text(t, 'list_view_smart') },
    chordFontWeight: { normal: text(t, 'font_weight_normal'), bold: text(t, 'font_weight_bold') },
  };
}

// What a control hands over: a checkbox its ticked state, any other field its text.
export interface ControlInput {
  name: string;
  type: string;
  value: string;
  checked?: boolean;
}

const FIELDS: ReadonlySet<string> = new Set(SETTINGS_FIELDS);

// The value a control's input gives its field, checked against the field's type like a stored
// record: a number field's text is a number, an empty field or text that is no finite number
// giving 0; a flag is the ticked state. A name that is no field of the record gives nothing.
export function fieldValueOf(input: ControlInput, defaults: Readonly<Settings>): { field: keyof Settings; value: Settings[keyof Settings] } | null {
  if (!FIELDS.has(input.name)) return null;
  const field = input.name as keyof Settings;
  switch (typeof defaults[field]) {
    case 'boolean':
      return { field, value: input.type === 'checkbox' ? Boolean(input.checked) : input.value === 'true' };
    case 'number': {
      const n = input.value.trim() === '' ? 0 : Number(input.value);
      return { field, value: Number.isFinite(n) ? n : 0 };
    }
    default:
      return { field, value: input.value };
  }
}

export function withControlInput(draft: Readonly<Settings>, input: ControlInput, defaults: Readonly<Settings>): Settings {
  const change = fieldValueOf(input, defaults);
  return change ? { ...draft, [change.field]: change.value } : { ...draft };
}

// The native colour chooser takes only "#" and six hexadecimal digits; any other text
// (kept in the text field beside it) shows as black there.
export function chooserColour(value: unknown): string {
  return typeof value === 'string' && /^#[0-9a-f]{6}$/i.test(value) ? value.toLowerCase() : '#000000';
}

// The working copy made when the window opens: a field of another type (from a record of the
// wrong shape) or a number that is not finite takes its default, so no control ever shows
// "[object Object]" or NaN; further members ride along.
export function draftFrom(settings: Readonly<Settings>, defaults: Readonly<Settings>): Settings {
  const draft = { ...defaults, ...settings } as Settings;
  const record = draft as unknown as Record<string, unknown>;
  for (const field of SETTINGS_FIELDS) {
    const value = record[field];
    const expected = typeof defaults[field];
    if (typeof value !== expected || (typeof value === 'number' && !Number.isFinite(value))) record[field] = defaults[field];
  }
  return draft;
}

export type SectionKeyAction = 'close' | 'next' | 'previous' | null;

// Escape closes; the arrows move through the sections wherever the focus is, number and text
// fields included, except inside a drop-down, which keeps them for its own list.
export function sectionKeyAction(key: string, insideDropDown: boolean): SectionKeyAction {
  if (key === 'Escape') return 'close';
  if (insideDropDown) return null;
  if (key === 'ArrowDown') return 'next';
  if (key === 'ArrowUp') return 'previous';
  return null;
}

// The backdrop closes the window only when the press and the release both land on it: a text
// selection that starts in a field and ends outside it must not throw away the edits.
export function backdropCloses(pressStartedOnBackdrop: boolean, clickTarget: EventTarget | null, backdrop: EventTarget): boolean {
  return pressStartedOnBackdrop && clickTarget === backdrop;
}
