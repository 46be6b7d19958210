import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

import * as fixed from './fixedTexts';

describe('fixed texts', () => {
  it('keep their exact wording, blanks included', () => {
    expect(fixed.SELECT_MAIN_FOLDER_TITLE_PREFIX + '2.SONGS').toBe('Select Main Folder for 2.SONGS');
    expect(fixed.LINKED_LYRICS_MARK).toBe(' (T)');
    expect(fixed.MIGRATION_CLOSING_SUFFIX).toBe(' saniye içinde kapatılacak...');
    expect(fixed.TABLET_ORIGINAL_LEVEL_PREFIX).toBe('Orj : ');
    expect(fixed.AUTO_PLAY_BADGE_LIST + fixed.AUTO_PLAY_BADGE_POTPOURRI).toBe('LİSTEPOTBORİ');
    expect(fixed.EQ_SCALE_MARKS).toEqual(['+15', '0', '-15']);
  });

  it('separates the paragraphs of the Android messages by one empty line', () => {
    expect(fixed.FOLDER_LOOKS_EMPTY_MESSAGE.split('\n\n')).toHaveLength(3);
    expect(fixed.FOLDER_PERMISSION_FILE_ADDED_MESSAGE.startsWith('Klasör içeriği okunamadı (İzin Hatası).\n\nAncak')).toBe(true);
    expect(fixed.folderReadErrorMessage('EACCES')).toBe(
      "Klasör okuma hatası:\nEACCES\n\nLütfen Android Ayarları'ndan uygulamanın 'Tüm Dosyalara Erişim' iznini verin.",
    );
  });
});

// The playback views show these texts from the table, so a change of wording is made in one place.
describe('the playback views', () => {
  const dir = join(__dirname, '../playback');
  const views = readdirSync(dir).filter((f) => f.endsWith('.tsx') && !f.includes('.test.'));
  // The scale's bare "0" is left out: it is every padding and count in the sources.
  const texts = [fixed.EQ_RESET_LABEL, fixed.EQ_TRANSPOSE_HEADING, ...fixed.EQ_SCALE_MARKS.filter((m) => m !== '0'), fixed.AUTO_PLAY_BADGE_LIST,
    fixed.AUTO_PLAY_BADGE_POTPOURRI, fixed.VOLUME_ROW_ERROR];
  it.each(views)('%s types none of the fixed texts again', (file) => {
    const source = readFileSync(join(dir, file), 'utf8');
    const typed = texts.filter((t) => [`'${t}'`, `"${t}"`, `>${t}<`].some((form) => source.includes(form)));
    expect(typed).toEqual([]);
  });
});
