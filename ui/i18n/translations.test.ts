import { describe, expect, it } from 'vitest';

import { DESKTOP_ONLY_KEYS, KEYS_IN_NO_TABLE, PER_LAYOUT_KEYS, SUPPLEMENT_KEYS, TABLET_PICKER_KEYS } from './keys';
import { LANGUAGE_CODES } from './languages';
import { en } from './messages/en';
import { tr } from './messages/tr';
import {
  buildTranslationMap,
  formatCount,
  layoutTranslationSupplement,
  patchTranslations,
  text,
  toUpperInvariant,
  translationMap,
  translationsFor,
  UNTRANSLATED_LANGUAGES,
  type TranslationMap,
} from './translations';

const TABLET_ONLY_KEYS = [
  'edit_lyrics', 'add_folder_message', 'no_lyrics_linked', 'no_lyrics_found', 'search_commit_button',
  'folder_selector_title', 'folder_selector_confirm_button', 'link_lyrics_title', 'link_lyrics_confirm_button',
  'extra_sound_set_title', 'extra_sound_set_confirm_button', 'extra_sound_single_title',
  'extra_sound_single_confirm_button', 'folder_selector_manual_nav', 'folder_selector_internal_storage',
  'folder_selector_cancel_button', 'lyrics_folder_error', 'songs_folder_error', 'extra_sounds_folder_error',
  'storage_permission_title', 'storage_permission_text', 'storage_permission_btn', 'storage_permission_hint',
  'auto_play_mode_list', 'auto_play_mode_potbori', 'eq_save_success', 'song_name_placeholder',
];

function merged(): TranslationMap {
  const map = buildTranslationMap();
  patchTranslations(map);
  return map;
}

const sorted = (keys: Iterable<string>) => [...keys].sort();

// What each language lacks compared with a complete table of its layout.
const DE_DESKTOP = ['select_lyrics_for', 'no_lyrics_linked_warning'];
const GAPS: Record<string, { desktop: string[]; tablet: string[] }> = {
  tr: { desktop: [], tablet: [] },
  en: { desktop: [], tablet: [] },
  ar: { desktop: [], tablet: [...TABLET_PICKER_KEYS] },
  zh: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing', ...TABLET_PICKER_KEYS] },
  ru: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing', ...TABLET_PICKER_KEYS] },
  hi: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing', ...TABLET_PICKER_KEYS] },
  es: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing'] },
  de: { desktop: ['auto_link_processing', ...DE_DESKTOP], tablet: ['auto_link_processing'] },
  fr: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing'] },
  nl: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing'] },
  pt: { desktop: ['auto_link_processing'], tablet: ['auto_link_processing'] },
};

describe('table structure', () => {
  it('splits the English and Turkish keys alike into 103 base, 15 desktop, 34 tablet and 26 supplement entries', () => {
    for (const source of [en, tr]) {
      expect(Object.keys(source.base)).toHaveLength(103);
      expect(sorted(Object.keys(source.desktop))).toEqual(sorted([...PER_LAYOUT_KEYS, ...DESKTOP_ONLY_KEYS]));
      expect(sorted(Object.keys(source.tablet))).toEqual(sorted([...PER_LAYOUT_KEYS, ...TABLET_ONLY_KEYS]));
      expect(sorted(Object.keys(source.supplement))).toEqual(sorted(SUPPLEMENT_KEYS));
      for (const key of [...Object.keys(source.desktop), ...Object.keys(source.tablet), ...SUPPLEMENT_KEYS]) {
        expect(Object.hasOwn(source.base, key), key).toBe(false);
      }
    }
    expect(sorted(Object.keys(tr.base))).toEqual(sorted(Object.keys(en.base)));
    expect(TABLET_ONLY_KEYS).toHaveLength(27);
  });

  it.each([
    // code, desktop and tablet before the merge, then after it
    ['tr', 118, 137, 144, 163],
    ['en', 118, 137, 144, 163],
    ['ar', 118, 121, 144, 147],
    ['zh', 117, 120, 143, 146],
    ['ru', 117, 120, 143, 146],
    ['hi', 117, 120, 143, 146],
    ['es', 117, 136, 143, 162],
    ['de', 115, 136, 141, 162],
    ['fr', 117, 136, 143, 162],
    ['nl', 117, 136, 143, 162],
    ['pt', 117, 136, 143, 162],
  ] as const)('%s holds %i/%i keys before the merge and %i/%i after it', (code, d0, t0, d1, t1) => {
    const before = buildTranslationMap()[code];
    expect([Object.keys(before.desktop).length, Object.keys(before.tablet).length]).toEqual([d0, t0]);
    const after = merged()[code];
    expect([Object.keys(after.desktop).length, Object.keys(after.tablet).length]).toEqual([d1, t1]);
  });

  it('has exactly the eleven codes, and every language lacks exactly its known keys', () => {
    const map = merged();
    expect(sorted(Object.keys(map))).toEqual(sorted(LANGUAGE_CODES));
    expect(sorted(Object.keys(layoutTranslationSupplement))).toEqual(sorted(LANGUAGE_CODES));
    for (const code of LANGUAGE_CODES) {
      for (const layout of ['desktop', 'tablet'] as const) {
        const complete = Object.keys(map.en[layout]);
        const keys = Object.keys(map[code][layout]);
        expect(keys.filter((key) => !complete.includes(key)), `${code} ${layout} extra`).toEqual([]);
        expect(sorted(complete.filter((key) => !keys.includes(key))), `${code} ${layout} missing`).toEqual(
          sorted(GAPS[code][layout]),
        );
        for (const key of KEYS_IN_NO_TABLE) expect(Object.hasOwn(map[code][layout], key)).toBe(false);
        for (const [key, value] of Object.entries(map[code][layout])) {
          expect(typeof value === 'string' && value.length > 0, `${code} ${layout} ${key}`).toBe(true);
        }
      }
    }
  });

  it('keeps the placeholder, the key letters and the examples in every language', () => {
    const map = merged();
    for (const code of LANGUAGE_CODES) {
      const d = map[code].desktop;
      for (const key of ['song_count', 'auto_link_success', 'lyrics_casing_success_upper', 'lyrics_casing_success_normal']) {
        expect(d[key]).toContain('{count}');
      }
      expect(d.lyrics_mode.startsWith('1.') && d.infra_mode.startsWith('2.')).toBe(true);
      expect(d.prompter_desc).toContain('Alt+A');
      expect(d.auto_link_tip).toContain('aaa.txt → aaa.mp3');
      expect(d.lyrics_uppercase_desc).toContain('[Am]');
      expect(d.original_bpm_prefix.endsWith(' ')).toBe(true);
      expect(d.load_sound_set).toContain('6');
    }
  });
});

describe('texts', () => {
  it.each([
    ['en', 'desktop', 'original_bpm_prefix', 'Original BPM: '],
    ['tr', 'tablet', 'original_bpm_prefix', 'Orijinal BPM: '],
    ['en', 'desktop', 'song_count', '{count} Songs'],
    ['tr', 'tablet', 'lyrics_casing_success_upper', '{count} adet söz dosyası Büyük harfe çevrilmiştir.'],
    ['en', 'desktop', 'lyrics_mode', '1.LYRICS'],
    ['en', 'tablet', 'lyrics_mode', 'LYRICS'],
    ['tr', 'desktop', 'infra_mode', '2.ŞARKILAR'],
    ['tr', 'tablet', 'remove_chord', 'Akoru Kaldır'],
    ['en', 'tablet', 'remove_chord', 'Remove Chord'],
    ['tr', 'desktop', 'select_lyrics_for', 'için söz seç'],
    ['tr', 'desktop', 'reset_confirm_desc', '** DİKKAT ** Verileri sıfırlamanız durumunda kayıtlı tüm verileriniz silinecek ve ilk kurulum ayarlarına dönülecektir. Emin misiniz ?'],
    ['en', 'tablet', 'songs_folder_error', 'You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files to songs mode.'],
    ['en', 'desktop', 'help_dont_show_again', "Don't show on startup"],
    ['tr', 'tablet', 'no_lyrics_folder_selected', 'Lütfen önce Ayarlar (Sol Panel) altından bir söz klasörü seçin.'],
    ['zh', 'tablet', 'lyrics_mode', '1.歌词'],
    ['zh', 'desktop', 'infra_mode', '2.歌曲'],
    ['zh', 'tablet', 'no_lyrics_linked', "未关联歌词 'T'"],
    ['ru', 'tablet', 'bulk_chord', 'Bulk Chord'],
    ['ar', 'tablet', 'no_lyrics_linked_warning', 'No file linked, so you cannot edit'],
    ['es', 'tablet', 'bulk_chord', 'CHORD'],
    ['pt', 'tablet', 'prompter_desc', 'Permite que as letras rolem automaticamente. Pressione A para iniciar/parar, Alt+A para voltar ao topo.'],
    ['de', 'desktop', 'lyrics_uppercase_desc', 'Konvertiert alle Songtexte in Ihrer Bibliothek dauerhaft in GROSSBUCHSTABEN. Akkordzeilen und Akkorde in Klammern ([Am] etc.) bleiben erhalten.'],
    ['fr', 'tablet', 'lyrics_casing_confirm_upper', 'Tous les fichiers de paroles de votre bibliothèque seront convertis en MAJUSCULES. Cette action est permanente et ne peut être annulée. Voulez-vous continuer ?'],
    ['nl', 'desktop', 'lyrics_casing_error', 'Er is een fout opgetreden tijdens het conversieproces.'],
    ['hi', 'desktop', 'lyrics_uppercase_label', 'सभी बोल बड़े अक्षरों में करें'],
  ] as const)('%s %s %s', (code, layout, key, expected) => {
    expect(merged()[code][layout][key]).toBe(expected);
  });

  it('gives the tablets of zh, ru, hi and ar the desktop wording, with the link note ending in \'T\'', () => {
    const map = merged();
    for (const code of ['zh', 'ru', 'hi', 'ar'] as const) {
      for (const key of PER_LAYOUT_KEYS) expect(map[code].tablet[key], key).toBe(map[code].desktop[key]);
      expect(map[code].tablet.no_lyrics_linked.endsWith(" 'T'")).toBe(true);
    }
    expect(map.es.tablet.no_lyrics_linked).toBe('Lyrics Not Linked');
  });

  it('marks the nine languages without their own translations', () => {
    expect(sorted(UNTRANSLATED_LANGUAGES)).toEqual(sorted(['zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt', 'ar']));
  });
});

describe('supplement merge', () => {
  it('puts every supplement text into both tables and changes nothing when run again', () => {
    const map = buildTranslationMap();
    const untouched = structuredClone(map);
    patchTranslations(map);
    const once = structuredClone(map);
    patchTranslations(map);
    expect(map).toEqual(once);
    for (const code of LANGUAGE_CODES) {
      for (const key of SUPPLEMENT_KEYS) {
        expect(map[code].desktop[key]).toBe(layoutTranslationSupplement[code][key]);
        expect(map[code].tablet[key]).toBe(map[code].desktop[key]);
      }
      for (const layout of ['desktop', 'tablet'] as const) {
        for (const [key, value] of Object.entries(untouched[code][layout])) expect(map[code][layout][key]).toBe(value);
      }
    }
  });

  it('replaces a key of the same name and skips a code without tables', () => {
    const map = buildTranslationMap();
    map.tr.desktop.dialog_ok = 'old';
    patchTranslations(map, { tr: { dialog_ok: 'Tamam' }, xx: { dialog_ok: 'X' } });
    expect(map.tr.desktop.dialog_ok).toBe('Tamam');
    expect(map.tr.tablet.dialog_ok).toBe('Tamam');
    expect(Object.hasOwn(map, 'xx')).toBe(false);
  });

  it('completes the shared instance in place', () => {
    const desktop = translationMap.de.desktop;
    patchTranslations();
    patchTranslations();
    expect(translationsFor('de', 'desktop')).toBe(desktop);
    expect(Object.keys(desktop)).toHaveLength(141);
  });
});

describe('lookup', () => {
  it('falls back to English per language, never per key', () => {
    const map = merged();
    expect(translationsFor('ar', 'tablet', map)).toBe(map.ar.tablet);
    for (const lang of ['xx', 'AR', '', 'constructor', '__proto__']) {
      expect(translationsFor(lang, 'desktop', map)).toBe(map.en.desktop);
      expect(translationsFor(lang, 'tablet', map)).toBe(map.en.tablet);
    }
    const german = translationsFor('de', 'desktop', map);
    expect(text(german, 'select_lyrics_for')).toBe('');
    expect(`${text(german, 'select_lyrics_for')} "Song"`).toBe(' "Song"');
    expect(text(translationsFor('es', 'desktop', map), 'auto_link_processing', '...')).toBe('...');
    expect(text(translationsFor('zh', 'tablet', map), 'folder_selector_title')).toBe('');
    expect(text(german, 'toString')).toBe('');
    expect(text(german, 'loop', 'Loop')).toBe('Loop');
    expect(text(map.tr.desktop, 'save', 'Kaydet')).toBe('KAYDET');
  });

  it.each([
    ['{count} Songs', 12, '12 Songs'],
    ['{count} Şarkı', 0, '0 Şarkı'],
    ['{count} of {count}', 3, '3 of {count}'],
    ['Auto-matching completed: {count} new links established.', 1234567, 'Auto-matching completed: 1234567 new links established.'],
    ['no placeholder', 5, 'no placeholder'],
    ['{count}$&', 7, '7$&'],
  ])('formatCount(%j, %i) gives %j', (message, count, expected) => {
    expect(formatCount(message, count)).toBe(expected);
  });

  it('upper-cases without the Turkish dotted capital', () => {
    expect(toUpperInvariant('Dili Değiştir')).toBe('DILI DEĞIŞTIR');
    expect(toUpperInvariant('Sayfa Kaydırma Hızı')).toBe('SAYFA KAYDIRMA HIZI');
  });
});
