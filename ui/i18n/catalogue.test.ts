// Every language and layout against the message catalogue: which keys each table holds, that no
// text is empty, the marks that no translation may lose, and the texts fixed for a language.
// The key lists here are written out from the catalogue on purpose, not taken from the code.
// The program's own messages (OWN) come on top of the catalogue: every table holds them, in both layouts.
import { describe, expect, it } from 'vitest';

import { en } from './messages/en';
import { buildTranslationMap, patchTranslations, type TranslationMap } from './translations';

// Every key the layouts read, in catalogue order (header and library first, tablet-only last).
const CATALOGUE = `
lyrics_mode infra_mode search_tooltip search_placeholder filter_button change_language help_title
minimize_window close_window loading_folder extra_information filter_extra_information ton ritim tempo grup
select_lyrics_for help_dont_show_again save cancel linked_lyrics_not_found no_lyrics_linked_simple save_error
mark_chord remove_chord bulk_chord auto_detect_title lyrics_uppercase_btn lyrics_normal_btn
no_lyrics_linked_warning prompter_title prompter_enabled prompter_speed prompter_desc prompter_tip
bulk_trim_lyrics bulk_trim_button bulk_trim_confirm bulk_trim_success files_processed files_modified
bulk_trim_error no_lyrics_folder_selected lyrics_uppercase_label lyrics_uppercase_desc lyrics_normal_label
lyrics_normal_desc processing_label lyrics_casing_confirm_upper lyrics_casing_confirm_normal
lyrics_casing_success_upper lyrics_casing_success_normal lyrics_casing_error dialog_yes dialog_no dialog_ok
app_name play_pause transpose_down transpose_up playback_speed_label eq_panel_title bass mid tiz
transpose_volume_gain auto_play song_count no_song_selected volume_adjuster_title volume_adjuster_mode_list
volume_adjuster_mode_song analyze_button analyzing target_db_label apply_button original_db new_db
extra_sounds load_sound_set save_to_song save_global extra_sound_prefix load_sound clear_sound loop
bpm_settings bpm_analysis_title unknown_sound original_bpm_prefix play_preview stop_preview bpm_label
gain_label transpose_label transpose_volume_label settings_title general list_menu lyrics_right_panel
song_lyrics_matching backup_restore keyboard_key keyboard_key_all countdown_timer_label auto_play_fade
manual_crossfade reset_data reset_data_desc list_view_mode list_view_standard list_view_smart
left_panel_width list_font_size list_row_height list_icon_size list_text_color highlight_color
lyrics_icon_color infra_icon_color lyrics_font_size lyrics_text_color chord_color chord_font_weight
font_weight_normal font_weight_bold auto_link_btn auto_link_desc auto_link_processing auto_link_tip
auto_link_success auto_link_no_match backup backup_description restore_backup restore_description
backup_success backup_error restore_success restore_error apply_defaults reset_backup_warn reset_backup_btn
reset_confirm_desc reset_cancel_btn reset_yes_btn
edit_lyrics toggle_sidebar find_playing_song go_to_song_folder_tooltip go_to_top add_folder_message
no_lyrics_linked no_lyrics_found search_commit_button folder_selector_title folder_selector_confirm_button
link_lyrics_title link_lyrics_confirm_button extra_sound_set_title extra_sound_set_confirm_button
extra_sound_single_title extra_sound_single_confirm_button folder_selector_manual_nav
folder_selector_internal_storage folder_selector_cancel_button lyrics_folder_error songs_folder_error
extra_sounds_folder_error storage_permission_title storage_permission_text storage_permission_btn
storage_permission_hint auto_play_mode_list auto_play_mode_potbori eq_save_success song_name_placeholder
`.split(/\s+/).filter(Boolean);

const words = (list: string) => list.split(/\s+/).filter(Boolean);

// This program's messages beyond the catalogue: a busy notice, the rewrite problem counts, a restore failure,
// the read-only editor's notices, the two failures of a data reset, a song that would not play,
// the too-large lyrics notice and what the library-wide tools left as it was.
const OWN = words(
  `editor_unreadable_warning editor_not_text_warning files_skipped files_failed library_task_busy restore_mirror_error
  reset_failed reset_partly_failed song_play_failed
  lyrics_file_too_large tool_files_left_one tool_files_left_other tool_folders_left_one tool_folders_left_other
  skip_reason_changed skip_reason_outside skip_reason_encoding skip_reason_unreadable skip_reason_write_failed skip_more_names song_count_one`,
);

const IN_NO_TABLE = words('app_name loop toggle_sidebar find_playing_song go_to_top go_to_song_folder_tooltip');
const PER_LAYOUT = words(
  'lyrics_mode infra_mode no_lyrics_linked_warning mark_chord remove_chord bulk_chord no_lyrics_folder_selected',
);
const DESKTOP_ONLY = words(
  'change_language minimize_window close_window select_lyrics_for no_lyrics_linked_simple no_song_selected original_db new_db',
);
const TABLET_SECTION_START = CATALOGUE.indexOf('edit_lyrics');
const TABLET_ONLY = CATALOGUE.slice(TABLET_SECTION_START).filter((key) => !IN_NO_TABLE.includes(key));
const SUPPLEMENT = words(`
  prompter_title prompter_enabled prompter_speed prompter_desc prompter_tip auto_link_desc auto_link_tip general
  list_menu lyrics_right_panel song_lyrics_matching backup_restore lyrics_uppercase_label lyrics_uppercase_btn
  lyrics_normal_label lyrics_normal_btn lyrics_uppercase_desc lyrics_normal_desc lyrics_casing_confirm_upper
  lyrics_casing_confirm_normal lyrics_casing_success_upper lyrics_casing_success_normal lyrics_casing_error
  dialog_yes dialog_no dialog_ok`);
const BASE = CATALOGUE.filter(
  (key) => ![...IN_NO_TABLE, ...PER_LAYOUT, ...DESKTOP_ONLY, ...TABLET_ONLY, ...SUPPLEMENT].includes(key),
);

const LANGUAGES = ['tr', 'en', 'zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt', 'ar'] as const;
type Lang = (typeof LANGUAGES)[number];
const LAYOUTS = ['desktop', 'tablet'] as const;
type LayoutName = (typeof LAYOUTS)[number];

// Only Turkish, English and Arabic word the auto-link busy text; the others show the fallback "...".
const WITHOUT_BUSY_TEXT: readonly Lang[] = ['zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt'];
// Their tablets use the desktop wording of the keys worded per layout.
const DESKTOP_WORDED_TABLET: readonly Lang[] = ['zh', 'ru', 'hi', 'ar'];

function expectedKeys(lang: Lang, layout: LayoutName): string[] {
  const own = layout === 'desktop' ? DESKTOP_ONLY : TABLET_ONLY;
  const keys = [...BASE, ...PER_LAYOUT, ...own, ...SUPPLEMENT, ...OWN];
  return WITHOUT_BUSY_TEXT.includes(lang) ? keys.filter((key) => key !== 'auto_link_processing') : keys;
}

function merged(): TranslationMap {
  const map = buildTranslationMap();
  patchTranslations(map);
  return map;
}
const MAP = merged();

// The English text a key's translation stands for: the desktop wording where a tablet shows it.
function englishFor(lang: Lang, layout: LayoutName, key: string): string {
  const wording = DESKTOP_WORDED_TABLET.includes(lang) && PER_LAYOUT.includes(key) ? 'desktop' : layout;
  return MAP.en[wording][key];
}

// Marks that stay exactly as in English, each counted per text.
const KEPT_MARKS: readonly [string, RegExp][] = [
  ['placeholder', /\{count\}/g],
  ['chord example', /\[Am\]/g],
  ['key combination', /Alt\+A/g],
  ['key letter', /(?<![\p{L}\p{N}])A(?![\p{L}\p{N}])/gu],
  ['speed keys', /\(\+\/-\)/g],
  ['file example', /aaa\.txt → aaa\.mp3/g],
  ['extension list', /‘mp3, wav, flac, m4a, aac, ogg’/g],
  ['file type', /\btxt\b/g],
  ['emphasis', /\*\*/g],
  ['number', /\d+/g],
  ['unit', /\b(?:BPM|dB)\b/g],
];

function marks(pattern: RegExp, value: string): string[] {
  return value.match(pattern) ?? [];
}

// Texts a language may share with English: words that musicians use unchanged.
const SHARED_WITH_ENGLISH: Partial<Record<Lang, readonly string[]>> = {
  es: ['TEMPO', 'NORMAL', 'Normal', 'General', 'Volume', 'No'],
  de: ['TEMPO', 'NORMAL', 'Normal', 'Standard', 'OK', 'SONG', 'POTPOURRI', '{count} Songs', '{count} Song', 'Orig. dB', '2.SONGS', 'SONGS'],
  fr: ['TEMPO', 'NORMAL', 'Normal', 'Standard', 'OK', 'Volume'],
  nl: ['TEMPO', 'OK', 'Volume', 'BACKUP'],
  pt: ['NORMAL', 'Normal', 'OK', 'Volume', 'Backup'],
};

const CASES = LANGUAGES.flatMap((lang) => LAYOUTS.map((layout) => [lang, layout] as const));

describe('the catalogue', () => {
  it('splits into 103 base, 7 per-layout, 8 desktop-only, 27 tablet-only and 26 supplement keys, and 6 in no table', () => {
    expect(CATALOGUE).toHaveLength(177);
    expect(new Set(CATALOGUE).size).toBe(177);
    expect([BASE.length, PER_LAYOUT.length, DESKTOP_ONLY.length, TABLET_ONLY.length, SUPPLEMENT.length]).toEqual([
      103, 7, 8, 27, 26,
    ]);
    for (const key of [...PER_LAYOUT, ...DESKTOP_ONLY, ...SUPPLEMENT, ...IN_NO_TABLE]) expect(CATALOGUE).toContain(key);
    // The program's own keys never reuse a catalogue name.
    expect(OWN).toHaveLength(21);
    for (const key of OWN) expect(CATALOGUE).not.toContain(key);
  });
});

describe.each(CASES)('%s %s', (lang, layout) => {
  const table = MAP[lang][layout];
  const english = (key: string) => englishFor(lang, layout, key);

  it('holds exactly the keys its layout reads and the program\'s own, less the catalogue\'s gaps', () => {
    const expected = expectedKeys(lang, layout);
    expect(Object.keys(table).sort()).toEqual([...expected].sort());
    const complete = (layout === 'desktop' ? 144 : 163) + OWN.length;
    expect(Object.keys(table)).toHaveLength(WITHOUT_BUSY_TEXT.includes(lang) ? complete - 1 : complete);
    for (const key of IN_NO_TABLE) expect(Object.hasOwn(table, key), key).toBe(false);
  });

  it('has no empty text and no stray blanks', () => {
    for (const [key, value] of Object.entries(table)) {
      expect(typeof value, key).toBe('string');
      expect(value.trim(), key).not.toBe('');
      expect(value, key).toBe(value.trimStart());
      // A trailing blank only where the English text has one.
      expect(value.endsWith(' '), key).toBe(english(key).endsWith(' '));
      expect(value.endsWith('  '), key).toBe(false);
    }
  });

  it('keeps the placeholder, key letters, examples, numbers and emphasis of the English text', () => {
    for (const [key, value] of Object.entries(table)) {
      const source = english(key);
      for (const [name, pattern] of KEPT_MARKS) {
        expect(marks(pattern, value).sort(), `${key}: ${name} in ${JSON.stringify(value)}`).toEqual(
          marks(pattern, source).sort(),
        );
      }
    }
    expect(table.reset_confirm_desc).toMatch(/^\*\* \S[^*]* \*\* \S/u);
    // Turkish words the speed keys its own way; every translation keeps the English form.
    if (lang !== 'tr') expect(table.prompter_tip).toContain('A + (+/-)');
  });

  it('keeps a quoted name in quotes', () => {
    for (const [key, value] of Object.entries(table)) {
      if (/(^|\s)'[^']+'(\s|$)/.test(english(key))) {
        expect(value, key).toMatch(/(^|\s)'[^']+'(\s|$|[.,])/u);
      }
    }
  });

  it('writes in capitals what English writes in capitals', () => {
    for (const [key, value] of Object.entries(table)) {
      const source = english(key);
      if (source.length > 2 && /\p{Lu}/u.test(source) && source === source.toUpperCase()) {
        expect(value, key).toBe(value.toUpperCase());
      }
    }
  });

  it('puts "1." and "2." before the mode names where the layout shows them', () => {
    const prefixed = layout === 'desktop' || DESKTOP_WORDED_TABLET.includes(lang);
    expect(table.lyrics_mode.startsWith('1.')).toBe(prefixed);
    expect(table.infra_mode.startsWith('2.')).toBe(prefixed);
    if (!prefixed) {
      // The same names as the desktop's buttons, without the number.
      expect(table.lyrics_mode).toBe(MAP[lang].desktop.lyrics_mode.slice(2));
      expect(table.infra_mode).toBe(MAP[lang].desktop.infra_mode.slice(2));
    }
  });
});

const TRANSLATED = CASES.filter(([lang]) => lang !== 'en' && lang !== 'tr');

describe.each(TRANSLATED)('%s %s', (lang, layout) => {
  const table = MAP[lang][layout];

  it('leaves no English text where a translation belongs', () => {
    const shared = SHARED_WITH_ENGLISH[lang] ?? [];
    const left = Object.entries(table).filter(
      ([key, value]) => value === englishFor(lang, layout, key) && !shared.includes(value),
    );
    expect(left).toEqual([]);
  });
});

const SCRIPTS: Partial<Record<Lang, RegExp>> = {
  zh: /\p{Script=Han}/u,
  ru: /\p{Script=Cyrillic}/u,
  hi: /\p{Script=Devanagari}/u,
  ar: /\p{Script=Arabic}/u,
};

describe.each(CASES.filter(([lang]) => SCRIPTS[lang]))('%s %s', (lang, layout) => {
  it('is written in its own script', () => {
    const latinOnly = Object.entries(MAP[lang][layout]).filter(([, value]) => !SCRIPTS[lang]!.test(value));
    expect(latinOnly).toEqual([]);
  });
});

describe('wording shared by the layouts', () => {
  it.each(LANGUAGES)('%s: the supplement reads the same in both tables', (lang) => {
    for (const key of SUPPLEMENT) expect(MAP[lang].tablet[key], key).toBe(MAP[lang].desktop[key]);
  });

  it.each(LANGUAGES)('%s: the tablet words the per-layout keys as the catalogue says', (lang) => {
    const desktopWorded = DESKTOP_WORDED_TABLET.includes(lang);
    const { desktop, tablet } = MAP[lang];
    for (const key of PER_LAYOUT) {
      if (desktopWorded) expect(tablet[key], key).toBe(desktop[key]);
    }
    if (!desktopWorded) {
      for (const key of ['lyrics_mode', 'infra_mode', 'mark_chord', 'bulk_chord', 'no_lyrics_linked_warning', 'no_lyrics_folder_selected']) {
        expect(tablet[key], key).not.toBe(desktop[key]);
      }
    }
    // The link note carries the shortcut letter in the desktop-worded tablets only.
    expect(tablet.no_lyrics_linked.endsWith(" 'T'")).toBe(desktopWorded);
  });
});

describe('rows the catalogue quotes', () => {
  it.each([
    ['zh', 'desktop', 'lyrics_mode', '1.歌词'],
    ['zh', 'desktop', 'infra_mode', '2.歌曲'],
    ['zh', 'tablet', 'lyrics_mode', '1.歌词'],
    ['zh', 'tablet', 'infra_mode', '2.歌曲'],
    ['zh', 'tablet', 'no_lyrics_linked', "未关联歌词 'T'"],
    ['pt', 'desktop', 'prompter_desc', 'Permite que as letras rolem automaticamente. Pressione A para iniciar/parar, Alt+A para voltar ao topo.'],
    ['de', 'desktop', 'lyrics_uppercase_desc', 'Konvertiert alle Songtexte in Ihrer Bibliothek dauerhaft in GROSSBUCHSTABEN. Akkordzeilen und Akkorde in Klammern ([Am] etc.) bleiben erhalten.'],
    ['fr', 'desktop', 'lyrics_casing_confirm_upper', 'Tous les fichiers de paroles de votre bibliothèque seront convertis en MAJUSCULES. Cette action est permanente et ne peut être annulée. Voulez-vous continuer ?'],
    ['nl', 'desktop', 'lyrics_casing_error', 'Er is een fout opgetreden tijdens het conversieproces.'],
    ['hi', 'desktop', 'lyrics_uppercase_label', 'सभी बोल बड़े अक्षरों में करें'],
    ['en', 'desktop', 'original_bpm_prefix', 'Original BPM: '],
    ['tr', 'desktop', 'select_lyrics_for', 'için söz seç'],
  ] as const)('%s %s %s', (lang, layout, key, expected) => {
    expect(MAP[lang][layout][key]).toBe(expected);
    const other = layout === 'desktop' ? 'tablet' : 'desktop';
    if (SUPPLEMENT.includes(key)) expect(MAP[lang][other][key]).toBe(expected);
  });

  it('the English source the invariants are measured against is the catalogue\'s', () => {
    expect(en.supplement.prompter_desc).toBe(
      'Allows lyrics to scroll automatically. Press A to start/stop, Alt+A to jump to top.',
    );
    expect(en.tablet.songs_folder_error).toBe(
      'You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files to songs mode.',
    );
  });
});
