import { describe, expect, it } from 'vitest';

import { DESKTOP_ONLY_KEYS, OWN_KEYS, PER_LAYOUT_KEYS, SUPPLEMENT_KEYS } from './keys';
import { LANGUAGE_CODES } from './languages';
import { ar } from './messages/ar';
import { de } from './messages/de';
import { en } from './messages/en';
import { es } from './messages/es';
import { fr } from './messages/fr';
import { hi } from './messages/hi';
import { nl } from './messages/nl';
import { pt } from './messages/pt';
import { ru } from './messages/ru';
import { tr } from './messages/tr';
import { zh } from './messages/zh';
import {
  buildTranslationMap,
  formatCount,
  layoutTranslationSupplement,
  patchTranslations,
  text,
  toUpperInvariant,
  translationMap,
  translationsFor,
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

describe('table structure', () => {
  it('splits the English and Turkish keys alike into 103 base plus 21 own, 15 desktop, 34 tablet and 26 supplement entries', () => {
    for (const source of [en, tr]) {
      expect(Object.keys(source.base)).toHaveLength(103 + 21);
      for (const key of OWN_KEYS) expect(Object.hasOwn(source.base, key), key).toBe(true);
      expect(sorted(Object.keys(source.desktop))).toEqual(sorted([...PER_LAYOUT_KEYS, ...DESKTOP_ONLY_KEYS]));
      expect(sorted(Object.keys(source.tablet))).toEqual(sorted([...PER_LAYOUT_KEYS, ...TABLET_ONLY_KEYS]));
      expect(sorted(Object.keys(source.supplement))).toEqual(sorted(SUPPLEMENT_KEYS));
      for (const key of [...Object.keys(source.desktop), ...Object.keys(source.tablet), ...SUPPLEMENT_KEYS]) {
        expect(Object.hasOwn(source.base, key), key).toBe(false);
      }
    }
    expect(sorted(Object.keys(tr.base))).toEqual(sorted(Object.keys(en.base)));
    expect(TABLET_ONLY_KEYS).toHaveLength(27);
    expect(OWN_KEYS).toHaveLength(21);
  });

  it.each(Object.entries({ zh, ru, hi, es, de, fr, nl, pt, ar }))('%s sorts its texts into the same parts as English', (code, source) => {
    const busyText = code === 'ar' ? [] : ['auto_link_processing'];
    expect(sorted(Object.keys(source.base))).toEqual(sorted(Object.keys(en.base).filter((key) => !busyText.includes(key))));
    expect(sorted(Object.keys(source.desktop))).toEqual(sorted(Object.keys(en.desktop)));
    expect(sorted(Object.keys(source.tablet))).toEqual(sorted(Object.keys(en.tablet)));
    expect(sorted(Object.keys(source.supplement))).toEqual(sorted(SUPPLEMENT_KEYS));
  });

  it.each([
    // code, desktop and tablet before the merge, then after it
    ['tr', 139, 158, 165, 184],
    ['en', 139, 158, 165, 184],
    ['ar', 139, 158, 165, 184],
    ['zh', 138, 157, 164, 183],
    ['ru', 138, 157, 164, 183],
    ['hi', 138, 157, 164, 183],
    ['es', 138, 157, 164, 183],
    ['de', 138, 157, 164, 183],
    ['fr', 138, 157, 164, 183],
    ['nl', 138, 157, 164, 183],
    ['pt', 138, 157, 164, 183],
  ] as const)('%s holds %i/%i keys before the merge and %i/%i after it', (code, d0, t0, d1, t1) => {
    const before = buildTranslationMap()[code];
    expect([Object.keys(before.desktop).length, Object.keys(before.tablet).length]).toEqual([d0, t0]);
    const after = merged()[code];
    expect([Object.keys(after.desktop).length, Object.keys(after.tablet).length]).toEqual([d1, t1]);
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
  ] as const)('%s %s %s', (code, layout, key, expected) => {
    expect(merged()[code][layout][key]).toBe(expected);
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
    expect(Object.keys(desktop)).toHaveLength(164);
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
    expect(`${text(german, 'select_lyrics_for')} "Song"`).toBe('Songtext wählen für "Song"');
    expect(text(german, 'no_lyrics_linked_warning')).not.toBe('');
    expect(text(translationsFor('es', 'desktop', map), 'auto_link_processing', '...')).toBe('...');
    expect(text(translationsFor('ar', 'desktop', map), 'auto_link_processing', '...')).not.toBe('...');
    expect(text(translationsFor('zh', 'tablet', map), 'folder_selector_title')).toBe('选择文件夹');
    expect(text(german, 'go_to_song_folder_tooltip')).toBe('');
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
