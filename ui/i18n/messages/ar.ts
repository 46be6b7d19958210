// Arabic texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'بحث',
  search_placeholder: 'بحث...',
  filter_button: 'تصفية',
  help_title: 'مساعدة',
  loading_folder: 'جارٍ تحميل المجلد...',
  // File-info and filter panels
  extra_information: 'معلومات إضافية',
  filter_extra_information: 'البحث في المعلومات الإضافية',
  ton: 'السلّم',
  ritim: 'الإيقاع',
  tempo: 'السرعة',
  grup: 'المجموعة',
  // Help viewer
  help_dont_show_again: 'عدم العرض عند بدء التشغيل',
  // Shared buttons
  save: 'حفظ',
  cancel: 'إلغاء',
  // Lyrics panel
  linked_lyrics_not_found: 'لم يُعثر على ملف الكلمات المرتبط.',
  save_error: 'خطأ في الحفظ!',
  // Lyrics editor
  auto_detect_title: 'اكتشاف جميع الكوردات تلقائيًا',
  // Notices over the read-only editor
  editor_unreadable_warning: 'تعذّرت قراءة ملف الكلمات هذا، لذا لا يمكن تعديله.',
  editor_not_text_warning: 'هذا الملف ليس نصًا عاديًا يمكن حفظه بأمان، لذا لا يمكن تعديله.',
  // Data reset
  reset_failed: 'لم تتم إعادة تعيين البيانات: تعذّرت إزالة مجلد الإعدادات. لم يُحذف أي شيء.',
  // Trimming
  bulk_trim_lyrics: 'إزالة الفراغات من الأعلى والأسفل',
  bulk_trim_button: 'تنظيف',
  bulk_trim_confirm: 'ستُزال الفراغات في بداية ونهاية جميع ملفات الكلمات. هل أنت متأكد؟',
  bulk_trim_success: 'اكتمل التنظيف بنجاح',
  files_processed: 'ملفًا تمت معالجته',
  files_modified: 'ملفًا تم تعديله',
  files_skipped: 'ملفًا تم تخطيه',
  files_failed: 'ملفًا تعذّرت معالجته',
  bulk_trim_error: 'حدث خطأ أثناء التنظيف.',
  // Casing busy label
  processing_label: 'جارٍ المعالجة...',
  // Library-wide tasks
  library_task_busy: 'هناك عملية أخرى جارية على المكتبة بأكملها. يُرجى الانتظار حتى تنتهي.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'ملف الكلمات هذا أكبر من 4 ميغابايت، لذلك لم يُفتح.',
  tool_files_left_one: '{count} ملف تُرك كما كان:',
  tool_files_left_other: 'ملفات تُركت كما كانت — {count}:',
  tool_folders_left_one: 'تعذّرت قراءة {count} مجلد:',
  tool_folders_left_other: 'مجلدات تعذّرت قراءتها — {count}:',
  skip_reason_changed: 'تغيّر بعد قراءته',
  skip_reason_outside: 'الرابط يشير إلى خارج مجلد الكلمات',
  skip_reason_encoding: 'الترميز غير مؤكد',
  skip_reason_unreadable: 'تعذّرت قراءته',
  skip_reason_write_failed: 'تعذّرت كتابته',
  skip_more_names: 'و{count} غيرها',
  // Player bar and indicators
  play_pause: 'تشغيل/إيقاف مؤقت',
  transpose_down: 'تحويل الطبقة للأسفل',
  transpose_up: 'تحويل الطبقة للأعلى',
  playback_speed_label: 'سرعة التشغيل',
  song_play_failed: 'تعذّر تشغيل الأغنية.',
  // Equaliser panel
  eq_panel_title: 'معادل 3 نطاقات',
  bass: 'منخفض',
  mid: 'متوسط',
  tiz: 'حاد',
  transpose_volume_gain: 'مستوى الصوت',
  // Auto-play
  auto_play: 'تشغيل تلقائي',
  song_count: '{count} أغنية',
  song_count_one: '{count} أغنية',
  // Volume adjuster
  volume_adjuster_title: 'موازنة مستوى الصوت',
  volume_adjuster_mode_list: 'قائمة',
  volume_adjuster_mode_song: 'أغنية',
  analyze_button: 'تحليل',
  analyzing: 'جارٍ التحليل...',
  target_db_label: 'المستوى المستهدف dB',
  apply_button: 'تطبيق',
  // Extra-sounds panel
  extra_sounds: 'أصوات إضافية',
  load_sound_set: 'تحميل مجموعة من 6 أصوات',
  save_to_song: 'الحفظ لهذه الأغنية/ملف الكلمات فقط',
  save_global: 'الحفظ لجميع الأغاني/ملفات الكلمات (الافتراضي العام)',
  extra_sound_prefix: 'صوت إضافي',
  load_sound: 'تحميل ملف صوتي',
  clear_sound: 'إزالة الصوت',
  bpm_settings: 'تحليل وإعدادات BPM',
  // Sound editor
  bpm_analysis_title: 'تحليل BPM والضبط الدقيق',
  unknown_sound: 'صوت غير معروف',
  original_bpm_prefix: 'BPM الأصلي: ',
  play_preview: 'استماع',
  stop_preview: 'إيقاف',
  bpm_label: 'ضبط BPM (3 أرقام)',
  gain_label: 'الكسب (رفع مستوى الصوت)',
  transpose_label: 'تحويل الطبقة',
  transpose_volume_label: 'مستوى الصوت عند تحويل الطبقة',
  // Window and sections
  settings_title: 'الإعدادات',
  // General section
  keyboard_key: 'على أي سلّم ضُبطت لوحة المفاتيح الموسيقية لديك؟',
  keyboard_key_all: 'جميع السلالم',
  countdown_timer_label: 'العد التنازلي للتشغيل',
  auto_play_fade: 'تلاشٍ للخروج / للدخول في التشغيل التلقائي',
  manual_crossfade: 'تلاشٍ متقاطع يدوي',
  reset_data: 'إعادة ضبط البيانات',
  reset_data_desc: 'سيُعاد ضبط جميع بياناتك إلى إعدادات التثبيت الأولى.',
  // List section
  list_view_mode: 'وضع العرض',
  list_view_standard: 'قياسي',
  list_view_smart: 'ذكي',
  left_panel_width: 'عرض اللوحة الجانبية',
  list_font_size: 'حجم الخط',
  list_row_height: 'ارتفاع صف القائمة',
  list_icon_size: 'حجم الأيقونات',
  list_text_color: 'لون النص',
  highlight_color: 'لون تمييز السطر',
  lyrics_icon_color: 'لون أيقونة الكلمات',
  infra_icon_color: 'لون أيقونة الأغاني',
  // Lyrics section
  lyrics_font_size: 'حجم الخط',
  lyrics_text_color: 'لون النص',
  chord_color: 'لون الكوردات',
  chord_font_weight: 'سُمك خط الكوردات',
  font_weight_normal: 'عادي',
  font_weight_bold: 'عريض',
  // Auto-link section
  auto_link_btn: 'مطابقة',
  auto_link_processing: 'جارٍ مطابقة الأغاني والكلمات...',
  auto_link_success: 'اكتملت المطابقة التلقائية: أُنشئ {count} ربطًا جديدًا.',
  auto_link_no_match: 'لم يُعثر على تطابقات جديدة.',
  // Backup section
  backup: 'نسخ احتياطي',
  backup_description: 'يحفظ جميع الإعدادات والمعلومات الإضافية وروابط الكلمات في ملف.',
  restore_backup: 'استعادة',
  restore_description: 'يستعيد جميع البيانات من ملف نسخة احتياطية أُنشئ سابقًا.',
  backup_success: 'أُنشئت النسخة الاحتياطية بنجاح.',
  backup_error: 'حدث خطأ أثناء النسخ الاحتياطي.',
  restore_success: 'استُعيدت النسخة الاحتياطية بنجاح. جارٍ إعادة تشغيل التطبيق...',
  restore_error: 'حدث خطأ أثناء استعادة النسخة الاحتياطية. قد يكون الملف تالفًا.',
  restore_mirror_error: 'تعذّرت كتابة النسخة الاحتياطية في مجلد بيانات البرنامج، لذا لم تتم استعادة أي شيء.',
  reset_partly_failed: 'تمت إعادة ضبط البيانات جزئيًا فقط: تعذّر حذف مجلد الإعدادات بالكامل. حُذف منه: {names}. وبقي كل ما عداه محفوظًا.',
  // Footer and reset confirmation
  apply_defaults: 'الافتراضي',
  reset_backup_warn: 'يُرجى أخذ نسخة احتياطية من بياناتك أولًا.',
  reset_backup_btn: 'نسخ احتياطي',
  reset_confirm_desc: '** تحذير ** إذا أعدت ضبط البيانات فستُحذف جميع البيانات المسجلة وتعود إلى إعدادات التثبيت الأولى. هل أنت متأكد؟',
  reset_cancel_btn: 'إلغاء',
  reset_yes_btn: 'نعم',
};

// The touch layout shows these in their desktop wording too.
const desktopWorded: MessageTable = {
  lyrics_mode: '1.الكلمات',
  infra_mode: '2.الأغاني',
  mark_chord: 'تحديد الكورد',
  remove_chord: 'إزالة الكورد',
  bulk_chord: 'كل الكوردات',
  no_lyrics_linked_warning: 'لا يوجد ملف مرتبط، لذا لا يمكنك التعديل',
  no_lyrics_folder_selected: 'يُرجى اختيار مجلد الكلمات أولًا.',
};

const desktop: MessageTable = {
  ...desktopWorded,
  // Read only by the desktop layout.
  change_language: 'تغيير اللغة',
  minimize_window: 'تصغير',
  close_window: 'إغلاق',
  select_lyrics_for: 'اختيار الكلمات لـ',
  no_lyrics_linked_simple: 'الكلمات غير مرتبطة',
  no_song_selected: 'لم تُحدَّد أغنية',
  original_db: 'dB الأصلي',
  new_db: 'dB الجديد',
};

const tablet: MessageTable = {
  ...desktopWorded,
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'تعديل الكلمات',
  add_folder_message: 'أضف مجلدًا إلى القائمة بأيقونة إضافة مجلد.',
  no_lyrics_linked: "الكلمات غير مرتبطة 'T'",
  no_lyrics_found: 'لم يُعثر على كلمات.',
  search_commit_button: 'بحث',
  // Folder and file picker and folder checks
  folder_selector_title: 'اختيار مجلد',
  folder_selector_confirm_button: 'اختيار المجلد',
  link_lyrics_title: 'ربط الكلمات بالأغنية',
  link_lyrics_confirm_button: 'ربط الكلمات',
  extra_sound_set_title: 'اختيار مجموعة أصوات إضافية',
  extra_sound_set_confirm_button: 'اختيار المجموعة',
  extra_sound_single_title: 'اختيار صوت إضافي',
  extra_sound_single_confirm_button: 'اختيار الصوت',
  folder_selector_manual_nav: 'تصفح يدوي',
  folder_selector_internal_storage: 'وحدة التخزين الداخلية',
  folder_selector_cancel_button: 'إلغاء',
  lyrics_folder_error: 'لا يمكن إضافة إلا المجلدات التي تحتوي على ملفات txt إلى وضع الكلمات.',
  songs_folder_error: 'لا يمكن إضافة إلا المجلدات التي تحتوي على ملفات ‘mp3, wav, flac, m4a, aac, ogg’ إلى وضع الأغاني.',
  extra_sounds_folder_error: 'لا يمكن إضافة إلا المجلدات التي تحتوي على ملفات ‘mp3, wav, flac, m4a, aac, ogg’ كأصوات إضافية.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'يلزم الوصول الكامل إلى الملفات',
  storage_permission_text: "لكي نتمكن من فحص مجلدات أغانيك وتحميل القوائم، يجب أن تمنح إذن 'الوصول إلى جميع الملفات' من إعدادات نظام Android.",
  storage_permission_btn: 'الانتقال إلى الإعدادات والسماح',
  storage_permission_hint: 'ملاحظة: بدون هذا الإذن لا يمكن الوصول إلى مجلدات الأغاني على الأقراص أو بطاقات الذاكرة الخارجية.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'قائمة',
  auto_play_mode_potbori: 'ميدلي',
  eq_save_success: 'حُفظت الإعدادات.',
  song_name_placeholder: 'اسم الأغنية',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'الملقّن (تمرير الصفحة)',
  prompter_enabled: 'تمرير الصفحة',
  prompter_speed: 'سرعة تمرير الصفحة',
  prompter_desc: 'يتيح تمرير الكلمات تلقائيًا. اضغط A للبدء/الإيقاف، و Alt+A للعودة إلى الأعلى.',
  prompter_tip: 'تلميح: يمكنك تغيير سرعة تمرير الصفحة باستخدام A + (+/-).',
  // Auto-link
  auto_link_desc: 'يفحص مكتبتك بالكامل ويربط تلقائيًا الأغاني والكلمات التي تحمل أسماء الملفات نفسها.',
  auto_link_tip: 'تُطابَق تلقائيًا الأغاني والكلمات ذات الأسماء نفسها، مثل aaa.txt → aaa.mp3.',
  // Settings sections
  general: 'عام',
  list_menu: 'قائمة الملفات (اللوحة الجانبية)',
  lyrics_right_panel: 'الكلمات (اللوحة الرئيسية)',
  song_lyrics_matching: 'مطابقة الأغاني والكلمات',
  backup_restore: 'النسخ الاحتياطي',
  // Library-wide casing
  lyrics_uppercase_label: 'تحويل كل الكلمات إلى أحرف كبيرة',
  lyrics_uppercase_btn: 'أحرف كبيرة',
  lyrics_normal_label: 'تحويل كل الكلمات إلى الكتابة العادية',
  lyrics_normal_btn: 'عادي',
  lyrics_uppercase_desc: 'يحوّل جميع الكلمات في مكتبتك نهائيًا إلى أحرف كبيرة (UPPERCASE). تُحفظ أسطر الكوردات والكوردات بين الأقواس ([Am] وغيرها).',
  lyrics_normal_desc: 'يحوّل جميع الكلمات في مكتبتك نهائيًا إلى كتابة الجمل العادية (Sentence Case). تُحفظ أسطر الكوردات والكوردات بين الأقواس ([Am] وغيرها).',
  lyrics_casing_confirm_upper: 'ستُحوَّل جميع ملفات الكلمات في مكتبتك إلى أحرف كبيرة. هذا الإجراء دائم ولا يمكن التراجع عنه. هل تريد المتابعة؟',
  lyrics_casing_confirm_normal: 'ستُحوَّل جميع ملفات الكلمات في مكتبتك إلى الكتابة العادية (Sentence Case). هذا الإجراء دائم ولا يمكن التراجع عنه. هل تريد المتابعة؟',
  lyrics_casing_success_upper: 'حُوِّل {count} ملف كلمات إلى أحرف كبيرة.',
  lyrics_casing_success_normal: 'حُوِّل {count} ملف كلمات إلى الكتابة العادية.',
  lyrics_casing_error: 'حدث خطأ أثناء التحويل.',
  // Casing dialogs
  dialog_yes: 'نعم',
  dialog_no: 'لا',
  dialog_ok: 'موافق',
};

export const ar: LanguageMessages = { base, desktop, tablet, supplement };
