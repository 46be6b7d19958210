// Turkish texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'ARAMA',
  search_placeholder: 'Ara...',
  filter_button: 'FİLTRELE',
  help_title: 'YARDIM',
  loading_folder: 'Klasör Yükleniyor...',
  // File-info and filter panels
  extra_information: 'EK BİLGİLER',
  filter_extra_information: 'EK BİLGİLER ARA',
  ton: 'TON',
  ritim: 'RİTİM',
  tempo: 'TEMPO',
  grup: 'GRUP',
  // Help viewer
  help_dont_show_again: 'Başlangıçta gösterme',
  // Shared buttons
  save: 'KAYDET',
  cancel: 'İptal',
  // Lyrics panel
  linked_lyrics_not_found: 'Bağlı söz dosyası bulunamadı.',
  save_error: 'Kaydetme hatası!',
  // Lyrics editor
  auto_detect_title: 'Tüm akorları otomatik tespit et',
  // Notices over the read-only editor
  editor_unreadable_warning: 'Bu söz dosyası okunamadı, bu yüzden düzenlenemez.',
  editor_not_text_warning: 'Bu dosya güvenle kaydedilebilecek düz metin değil, bu yüzden düzenlenemez.',
  // Data reset
  reset_failed: 'Veriler sıfırlanmadı: ayarlar klasörü kaldırılamadı. Hiçbir şey silinmedi.',
  // Trimming
  bulk_trim_lyrics: 'Sözler Üst ve Alt Boşluklar',
  bulk_trim_button: 'TEMİZLE',
  bulk_trim_confirm: 'Tüm söz dosyalarındaki üst ve alt boşluklar temizlenecektir. Emin misiniz?',
  bulk_trim_success: 'Temizleme işlemi başarıyla tamamlandı',
  files_processed: 'dosya tarandı',
  files_modified: 'dosya güncellendi',
  files_skipped: 'dosya atlandı',
  files_failed: 'dosya işlenemedi',
  bulk_trim_error: 'Temizleme işlemi sırasında bir hata oluştu.',
  // Casing busy label
  processing_label: 'İşleniyor...',
  // Library-wide tasks
  library_task_busy: 'Kütüphane genelinde başka bir işlem sürüyor. Lütfen bitmesini bekleyin.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: "Bu söz dosyası 4 MB'tan büyük olduğu için açılmadı.",
  tool_files_left_one: '{count} dosya olduğu gibi bırakıldı:',
  tool_files_left_other: '{count} dosya olduğu gibi bırakıldı:',
  tool_folders_left_one: '{count} klasör okunamadı:',
  tool_folders_left_other: '{count} klasör okunamadı:',
  skip_reason_changed: 'okunduktan sonra değişti',
  skip_reason_outside: 'bağlantı söz klasörünün dışına gidiyor',
  skip_reason_encoding: 'kodlaması kesin değil',
  skip_reason_unreadable: 'okunamadı',
  skip_reason_write_failed: 'yazılamadı',
  skip_more_names: 've {count} tane daha',
  // Player bar and indicators
  play_pause: 'Çal/Durdur',
  transpose_down: 'Yarım ton pesleştir',
  transpose_up: 'Yarım ton tizleştir',
  playback_speed_label: 'ÇALMA HIZI',
  song_play_failed: 'Şarkı çalınamadı.',
  // Equaliser panel
  eq_panel_title: '3 BAND EQ',
  bass: 'Bass',
  mid: 'Mid',
  tiz: 'Tiz',
  transpose_volume_gain: 'Ses Yüksekliği',
  // Auto-play
  auto_play: 'OTOMATİK ÇAL',
  song_count: '{count} Şarkı',
  song_count_one: '{count} Şarkı',
  // Volume adjuster
  volume_adjuster_title: 'SES SEVİYESİ',
  volume_adjuster_mode_list: 'LİSTE',
  volume_adjuster_mode_song: 'ŞARKI',
  analyze_button: 'ANALİZ',
  analyzing: 'Analiz ediliyor...',
  target_db_label: 'Hedef dB',
  apply_button: 'UYGULA',
  // Extra-sounds panel
  extra_sounds: 'EK SESLER',
  load_sound_set: "6'lı ses seti yükle",
  save_to_song: 'Sadece bu şarkı/söz dosyasına kaydet',
  save_global: 'Tüm şarkı/söz dosyalarına kaydet (Genel Varsayılan)',
  extra_sound_prefix: 'Ek Ses',
  load_sound: 'Ses Dosyası Yükle',
  clear_sound: 'Sesi Kaldır',
  bpm_settings: 'BPM Analiz ve Ayarları',
  // Sound editor
  bpm_analysis_title: 'BPM Analiz ve İnce Ayar',
  unknown_sound: 'Bilinmeyen Ses',
  original_bpm_prefix: 'Orijinal BPM: ',
  play_preview: 'Ön Dinleme',
  stop_preview: 'Durdur',
  bpm_label: 'BPM Ayarı (3 Basamak)',
  gain_label: 'Gain (Ses Yüksekliği Kazancı)',
  transpose_label: 'Transpoze',
  transpose_volume_label: 'Transpoze Ses Yüksekliği',
  // Window and sections
  settings_title: 'AYARLAR',
  // General section
  keyboard_key: 'Klavyeyi hangi ton üzeri çalıyorsunuz',
  keyboard_key_all: 'Tüm Tonlarda',
  countdown_timer_label: 'Çalma Süresi Geri Sayım',
  auto_play_fade: 'Otomatik Çalma Fade-Out / Fade-In',
  manual_crossfade: 'Şarkı Çalma Fade-Out / Fade-In',
  reset_data: 'VERİLERİ SIFIRLA',
  reset_data_desc: 'Tüm verileriniz sıfırlanarak ilk kurulum ayarlarına döndürülür.',
  // List section
  list_view_mode: 'Görünüm Modu',
  list_view_standard: 'Standart',
  list_view_smart: 'Smart',
  left_panel_width: 'Sol Panel Genişliği',
  list_font_size: 'Yazı Boyutu',
  list_row_height: 'Liste Satır Yüksekliği',
  list_icon_size: 'İkon Boyutu',
  list_text_color: 'Yazı Rengi',
  highlight_color: 'Satır Vurgu Rengi',
  lyrics_icon_color: 'Sözler İkon Rengi',
  infra_icon_color: 'Şarkılar İkon Rengi',
  // Lyrics section
  lyrics_font_size: 'Yazı Boyutu',
  lyrics_text_color: 'Yazı Rengi',
  chord_color: 'Akor Rengi',
  chord_font_weight: 'Akor Yazı Kalınlığı',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Kalın',
  // Auto-link section
  auto_link_btn: 'EŞLEŞTİR',
  auto_link_processing: 'Şarkı ve sözler eşleştiriliyor...',
  auto_link_success: 'Otomatik eşleştirme tamamlandı: {count} yeni bağ kuruldu.',
  auto_link_no_match: 'Yeni bir eşleşme bulunamadı.',
  // Backup section
  backup: 'YEDEK AL',
  backup_description: 'Tüm ayarları, ek bilgileri ve şarkı sözü bağlantılarını bir dosyaya kaydeder.',
  restore_backup: 'YEDEK YÜKLE',
  restore_description: 'Daha önce oluşturulmuş bir yedekleme dosyasından tüm verileri geri yükler.',
  backup_success: 'Yedekleme başarıyla oluşturuldu.',
  backup_error: 'Yedekleme sırasında bir hata oluştu.',
  restore_success: 'Yedek başarıyla geri yüklendi. Uygulama yeniden başlatılıyor...',
  restore_error: 'Yedek geri yüklenirken bir hata oluştu. Dosya bozuk olabilir.',
  restore_mirror_error: 'Yedek, programın veri klasörüne yazılamadığı için hiçbir şey geri yüklenmedi.',
  reset_partly_failed: 'Veriler yalnızca kısmen sıfırlandı: ayarlar klasörü tamamen kaldırılamadı. Ondan silinenler: {names}. Geri kalan her şey korundu.',
  // Footer and reset confirmation
  apply_defaults: 'VARSAYILAN',
  reset_backup_warn: 'Lütfen önce verilerinizi yedekleyin.',
  reset_backup_btn: 'YEDEKLE',
  reset_confirm_desc: '** DİKKAT ** Verileri sıfırlamanız durumunda kayıtlı tüm verileriniz silinecek ve ilk kurulum ayarlarına dönülecektir. Emin misiniz ?',
  reset_cancel_btn: 'VAZGEÇ',
  reset_yes_btn: 'EVET',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.SÖZLER',
  infra_mode: '2.ŞARKILAR',
  mark_chord: 'Akor Seç',
  remove_chord: 'Akor Kaldır',
  bulk_chord: 'Toplu Akor',
  no_lyrics_linked_warning: 'Bağlı bir dosya yok, bu yüzden düzenleme yapamazsınız',
  no_lyrics_folder_selected: 'Lütfen önce ana panelden bir söz klasörü seçin.',
  // Read only by the desktop layout.
  change_language: 'Dili Değiştir',
  minimize_window: 'KÜÇÜLT',
  close_window: 'KAPAT',
  select_lyrics_for: 'için söz seç',
  no_lyrics_linked_simple: 'Söz Bağlanmamış',
  no_song_selected: 'Şarkı Seçilmedi',
  original_db: 'Orj. dB',
  new_db: 'Yeni dB',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'SÖZLER',
  infra_mode: 'ŞARKILAR',
  mark_chord: 'Akoru İşaretle',
  remove_chord: 'Akoru Kaldır',
  bulk_chord: 'AKOR',
  no_lyrics_linked_warning: 'Bu şarkıya henüz bir söz dosyası bağlanmamış. Düzenleme yapmak için önce bir söz dosyası bağlamalısınız.',
  no_lyrics_folder_selected: 'Lütfen önce Ayarlar (Sol Panel) altından bir söz klasörü seçin.',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Sözü Düzenle',
  add_folder_message: 'Klasör Ekle ikonu ile listeye klasör ekleyin.',
  no_lyrics_linked: 'Söz Bağlanmamış',
  no_lyrics_found: 'Şarkı sözü bulunamadı.',
  search_commit_button: 'ARA',
  // Folder and file picker and folder checks
  folder_selector_title: 'Klasör Seç',
  folder_selector_confirm_button: 'Klasör Seç',
  link_lyrics_title: 'Şarkıya Söz Bağla',
  link_lyrics_confirm_button: 'Şarkıya Söz Bağla',
  extra_sound_set_title: 'Ek Ses Seç',
  extra_sound_set_confirm_button: 'Ek Ses Seç',
  extra_sound_single_title: 'Ek Ses Seç',
  extra_sound_single_confirm_button: 'Ek Ses Seç',
  folder_selector_manual_nav: 'Manuel Gezgin',
  folder_selector_internal_storage: 'Dahili Depolama',
  folder_selector_cancel_button: 'İptal',
  lyrics_folder_error: 'Sözler moduna sadece içinde txt olan klasörler ekleyebilirsiniz.',
  songs_folder_error: 'Şarkılar moduna sadece içinde ‘mp3, wav, flac, m4a, aac, ogg’ olan klasörler ekleyebilirsiniz.',
  extra_sounds_folder_error: 'Ek Ses olarak sadece içinde ‘mp3, wav, flac, m4a, aac, ogg’ olan klasörler ekleyebilirsiniz.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Tam Dosya Erişimi Gerekli',
  storage_permission_text: "Şarkı klasörlerinizi tarayabilmemiz ve listeleri yükleyebilmemiz için Android sistem ayarlarından 'Tüm dosyalara erişim' izni vermeniz gerekmektedir.",
  storage_permission_btn: 'Ayarlara Git ve İzin Ver',
  storage_permission_hint: 'Not: Bu izin olmadan harici disk veya belleklerdeki şarkı klasörlerine erişilemez.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LİSTE',
  auto_play_mode_potbori: 'POTBORİ',
  eq_save_success: 'Ayarlar kaydedildi.',
  song_name_placeholder: 'Şarkı Adı',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Prompter (Sayfa Kaydırma)',
  prompter_enabled: 'Sayfa Kaydırma',
  prompter_speed: 'Sayfa Kaydırma Hızı',
  prompter_desc: 'Sözlerin otomatik olarak kaymasını sağlar. A tuşu ile durdurup başlatabilir, Alt+A ile en başa dönebilirsiniz.',
  prompter_tip: 'İpucu: A tuşu basılıyken (+/-) tuşları ile sayfa kaydırma hızını değiştirebilirsiniz.',
  // Auto-link
  auto_link_desc: 'Tüm kütüphaneyi tarayarak aynı dosya adına sahip şarkı ve sözleri otomatik olarak eşleştirir.',
  auto_link_tip: 'Örn: aaa.txt → aaa.mp3 gibi aynı isimdeki şarkı ve sözler otomatik olarak eşleşir.',
  // Settings sections
  general: 'Genel',
  list_menu: 'Liste Menü (Sol Panel)',
  lyrics_right_panel: 'Sözler (Sağ Panel)',
  song_lyrics_matching: 'Şarkı Söz Eşleştirme',
  backup_restore: 'Yedekleme',
  // Library-wide casing
  lyrics_uppercase_label: 'Tümü Büyük Harf',
  lyrics_uppercase_btn: 'BÜYÜK',
  lyrics_normal_label: 'Tümü Normal Cümle',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Kütüphanenizdeki tüm söz dosyalarını kalıcı olarak BÜYÜK HARFE dönüştürür. Akor satırları ve parantez içindeki akorlar ([Am] vb.) korunur.',
  lyrics_normal_desc: 'Kütüphanenizdeki tüm söz dosyalarını kalıcı olarak Normal Cümle düzenine (cümle başı büyük) dönüştürür. Akor satırları ve parantez içindeki akorlar ([Am] vb.) korunur.',
  lyrics_casing_confirm_upper: 'Kütüphanenizdeki tüm söz dosyaları BÜYÜK HARFE dönüştürülecektir. Bu işlem kalıcıdır ve geri alınamaz. Devam etmek istiyor musunuz?',
  lyrics_casing_confirm_normal: 'Kütüphanenizdeki tüm söz dosyaları NORMAL (satır başı büyük) yazım düzenine dönüştürülecektir. Bu işlem kalıcıdır ve geri alınamaz. Devam etmek istiyor musunuz?',
  lyrics_casing_success_upper: '{count} adet söz dosyası Büyük harfe çevrilmiştir.',
  lyrics_casing_success_normal: '{count} adet söz dosyası Normal cümle düzenine çevrilmiştir.',
  lyrics_casing_error: 'Dönüşüm işlemi sırasında hata oluştu.',
  // Casing dialogs
  dialog_yes: 'Evet',
  dialog_no: 'Hayır',
  dialog_ok: 'Tamam',
};

export const tr: LanguageMessages = { base, desktop, tablet, supplement };
