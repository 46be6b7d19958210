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
