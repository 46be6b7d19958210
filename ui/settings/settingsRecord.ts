// The settings record, its two layouts' defaults, and its stored form under `lyrova-settings`.

export interface Settings {
  // "smart" or "standard"; any other text shows the tree.
  listViewMode: string;
  prompterEnabled: boolean;
  prompterSpeed: number;
  listFontSize: number;
  lyricsFontSize: number;
  highlightColor: string;
  highlightTextColor: string;
  listTextColor: string;
  lyricsTextColor: string;
  countdown: boolean;
  leftPanelWidth: number;
  listRowHeight: number;
  // Empty, or one of SOLFEGE_NOTES.
  keyboardKey: string;
  autoPlayFade: boolean;
  manualCrossfade: boolean;
  listIconSize: number;
  lyricsIconColor: string;
  infraIconColor: string;
  chordColor: string;
  // "normal" or "bold".
  chordFontWeight: string;
}

export const SETTINGS_STORAGE_KEY = 'lyrova-settings';

// Declared in stored order.
export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  listViewMode: 'smart',
  prompterEnabled: true,
  prompterSpeed: 1.5,
  listFontSize: 16,
  lyricsFontSize: 17,
  highlightColor: '#a3009e',
  highlightTextColor: '#FFFFFF',
  listTextColor: '#a9aac7',
  lyricsTextColor: '#b3b4d0',
  countdown: true,
  leftPanelWidth: 325,
  listRowHeight: 38,
  keyboardKey: '',
  autoPlayFade: true,
  manualCrossfade: false,
  listIconSize: 18,
  lyricsIconColor: '#9798b5',
  infraIconColor: '#09A7F3',
  chordColor: '#00FF66',
  chordFontWeight: 'bold',
});

export const TABLET_DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  ...DEFAULT_SETTINGS,
  lyricsFontSize: 18,
  leftPanelWidth: 375,
  listRowHeight: 50,
  chordFontWeight: 'normal',
});

export const SETTINGS_FIELDS = Object.freeze(Object.keys(DEFAULT_SETTINGS) as (keyof Settings)[]);

const FIELD_SET: ReadonlySet<string> = new Set(SETTINGS_FIELDS);

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Own data property even for a member named __proto__, which plain assignment would swallow.
function put(target: Record<string, unknown>, key: string, value: unknown): void {
  Object.defineProperty(target, key, { value, enumerable: true, writable: true, configurable: true });
}

// The defaults overlaid with the stored record. A field of the wrong JSON type, or a number that
// is not finite, keeps its default; a right-typed value out of range is used as stored. Members
// beyond the twenty ride along. Missing text, text that does not parse (reported through
// onParseError) and JSON that is no object all give the defaults.
export function loadSettings(
  storedText: string | null | undefined,
  defaults: Readonly<Settings>,
  onParseError?: (error: unknown) => void,
): Settings {
  const result: Settings = { ...defaults };
  if (storedText === null || storedText === undefined) return result;
  let parsed: unknown;
  try {
    parsed = JSON.parse(storedText);
  } catch (error) {
    onParseError?.(error);
    return result;
  }
  if (!isPlainObject(parsed)) return result;

  const record = result as unknown as Record<string, unknown>;
  for (const key of Object.keys(parsed)) {
    const value = parsed[key];
    if (!FIELD_SET.has(key)) {
      put(record, key, value);
      continue;
    }
    const expected = typeof defaults[key as keyof Settings];
    if (typeof value !== expected || (typeof value === 'number' && !Number.isFinite(value))) {
      console.warn(`Stored setting "${key}" is not a ${expected}; using the default.`, value);
      continue;
    }
    record[key] = value;
  }
  return result;
}

// Compact JSON: the twenty fields in their order, then any further members.
export function settingsToJson(settings: Readonly<Settings>): string {
  const ordered: Record<string, unknown> = {};
  for (const key of SETTINGS_FIELDS) put(ordered, key, settings[key]);
  for (const [key, value] of Object.entries(settings)) {
    if (!FIELD_SET.has(key)) put(ordered, key, value);
  }
  return JSON.stringify(ordered);
}

export function saveSettings(settings: Readonly<Settings>): void {
  localStorage.setItem(SETTINGS_STORAGE_KEY, settingsToJson(settings));
}
