// Texts that read the same in every interface language: they are not in the message tables.

// Header, lists and dialogs of the desktop layout and of components both layouts share
export const PRODUCT_NAME = 'lyrovane';
export const SEARCH_SHORTCUT_MARK = '3.';
export const FILTER_SHORTCUT_MARK = '4.';
export const CROSSFADE_MARK = 'Fade';
export const SEARCH_RESULTS_TITLE = '3. Arama';
// After the search text on the second line of the list title.
export const SEARCH_TEXT_SUFFIX = ' ..';
export const FILTER_RESULTS_TITLE = '4. Filtreleme';
export const FILTER_CRITERIA_SEPARATOR = ', ';
// After the name of a song that has linked lyrics.
export const LINKED_LYRICS_MARK = ' (T)';
// Followed directly by the current mode's button text.
export const SELECT_MAIN_FOLDER_TITLE_PREFIX = 'Select Main Folder for ';
export const TEXT_FILTER_NAME = 'Text';
export const TEXT_FILTER_EXTENSION = 'txt';
// Followed by the slot index plus 1.
export const SELECT_SOUND_FOR_SLOT_PREFIX = 'Select sound for slot ';
export const AUDIO_FILTER_NAME = 'Audio';
export const UNKNOWN_SOUND_NAME = 'Unknown';
export const BACKUP_FILTER_NAME = 'lyrovane Backup';
export const BACKUP_FILTER_EXTENSION = 'lrv';

// Equaliser panel
export const EQ_RESET_LABEL = 'RESET';
export const EQ_TRANSPOSE_HEADING = 'TRANSPOZE';
export const EQ_SCALE_MARKS = Object.freeze(['+15', '0', '-15'] as const);

// Auto-play badge
export const AUTO_PLAY_BADGE_LIST = 'LİSTE';
export const AUTO_PLAY_BADGE_POTPOURRI = 'POTBORİ';

// Volume adjuster
export const VOLUME_ROW_ERROR = 'Error';
export const VOLUME_LEVEL_MISSING = '--';

// Extra sounds and sound editor
export const LOOP_LABEL = 'Loop';
export const BPM_UNIT = 'BPM';
export const BPM_PLACEHOLDER = '120.000';
export const GAIN_MIN_LABEL = '-10 dB';
export const GAIN_MAX_LABEL = '+10 dB';
export const DB_SUFFIX = ' dB';
export const INVALID_BPM_MESSAGE = 'Geçersiz BPM Değeri';

// Touch layout only
export const ADD_LYRICS_FOLDER_TOOLTIP = 'Sözler için klasör ekle';
export const ADD_SONGS_FOLDER_TOOLTIP = 'Şarkılar için klasör ekle';
export const PICKER_LOADING = 'Yükleniyor...';
export const PICKER_EMPTY_FOLDER = 'Klasör boş';
export const PICKER_READ_ERROR = 'Klasör okunamadı. Manuel olarak gezinmeyi deneyin.';
export const PICKER_NO_FILE_CHOSEN = 'Lütfen bir dosya seçin.';
export const SOUND_SET_FOLDER_UNREADABLE = 'Klasör okunamadı.';
export const NO_SONGS_IN_FOLDER = 'Klasörde şarkı yok.';
// Each followed by the level plus 100 without decimals and DB_SUFFIX.
export const TABLET_ORIGINAL_LEVEL_PREFIX = 'Orj : ';
export const TABLET_NEW_LEVEL_PREFIX = 'Yeni : ';
export const SPEED_RESET_LABEL = 'Reset';
export const RESTART_SONG_LABEL = 'R';
export const MIGRATION_RUNNING = 'Verileriniz ve Ayarlarınız güncelleniyor...';
export const MIGRATION_DONE = 'Güncelleme işlemi tamamlandı. Kullanıma hazır.';
// After the number of seconds left.
export const MIGRATION_CLOSING_SUFFIX = ' saniye içinde kapatılacak...';

// Android library-reading messages: paragraphs with one empty line between them.
const PARAGRAPH_BREAK = '\n\n';

export const FOLDER_PERMISSION_FILE_ADDED_MESSAGE = [
  'Klasör içeriği okunamadı (İzin Hatası).',
  'Ancak seçtiğiniz dosya başarıyla eklendi.',
  "Tüm klasörü görmek için Android Ayarları'ndan 'Tüm Dosyalara Erişim' iznini vermeniz gerekmektedir.",
].join(PARAGRAPH_BREAK);

export const FOLDER_LOOKS_EMPTY_MESSAGE = [
  'Klasör boş görünüyor.',
  "Eğer klasörde dosya olduğundan eminseniz, uygulamanın 'Tüm Dosyalara Erişim' izni olmayabilir.",
  'Lütfen Android Ayarları > Uygulamalar > lyrovane > İzinler menüsünden depolama iznini kontrol edin.',
].join(PARAGRAPH_BREAK);

export const FOLDER_READ_ERROR_HEADING = 'Klasör okuma hatası:';
export const FOLDER_READ_ERROR_ADVICE = "Lütfen Android Ayarları'ndan uygulamanın 'Tüm Dosyalara Erişim' iznini verin.";

// The error text goes on the line right under the heading.
export function folderReadErrorMessage(error: string): string {
  return `${FOLDER_READ_ERROR_HEADING}\n${error}${PARAGRAPH_BREAK}${FOLDER_READ_ERROR_ADVICE}`;
}
