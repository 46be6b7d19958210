// Hindi texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'खोज',
  search_placeholder: 'खोजें...',
  filter_button: 'फ़िल्टर',
  help_title: 'सहायता',
  loading_folder: 'फ़ोल्डर लोड हो रहा है...',
  // File-info and filter panels
  extra_information: 'अतिरिक्त जानकारी',
  filter_extra_information: 'अतिरिक्त जानकारी खोजें',
  ton: 'स्केल',
  ritim: 'ताल',
  tempo: 'टेम्पो',
  grup: 'समूह',
  // Help viewer
  help_dont_show_again: 'शुरू होने पर न दिखाएँ',
  // Shared buttons
  save: 'सहेजें',
  cancel: 'रद्द करें',
  // Lyrics panel
  linked_lyrics_not_found: 'जुड़ी हुई बोल फ़ाइल नहीं मिली।',
  save_error: 'सहेजने में त्रुटि!',
  // Lyrics editor
  auto_detect_title: 'सभी कॉर्ड अपने-आप पहचानें',
  // Notices over the read-only editor
  editor_unreadable_warning: 'यह बोल फ़ाइल पढ़ी नहीं जा सकी, इसलिए इसे संपादित नहीं किया जा सकता।',
  editor_not_text_warning: 'यह फ़ाइल ऐसा सादा टेक्स्ट नहीं है जिसे सुरक्षित रूप से सहेजा जा सके, इसलिए इसे संपादित नहीं किया जा सकता।',
  // Data reset
  reset_failed: 'डेटा रीसेट नहीं हुआ: सेटिंग्स फ़ोल्डर हटाया नहीं जा सका। कुछ भी नहीं मिटाया गया।',
  // Trimming
  bulk_trim_lyrics: 'ऊपर और नीचे की खाली जगह हटाएँ',
  bulk_trim_button: 'साफ़ करें',
  bulk_trim_confirm: 'सभी बोल फ़ाइलों के शुरू और अंत की खाली जगह हटा दी जाएगी। क्या आप निश्चित हैं?',
  bulk_trim_success: 'सफ़ाई सफलतापूर्वक पूरी हुई',
  files_processed: 'फ़ाइलें जाँची गईं',
  files_modified: 'फ़ाइलें बदली गईं',
  files_skipped: 'फ़ाइलें छोड़ी गईं',
  files_failed: 'फ़ाइलें विफल रहीं',
  bulk_trim_error: 'सफ़ाई के दौरान एक त्रुटि हुई।',
  // Casing busy label
  processing_label: 'प्रोसेस हो रहा है...',
  // Library-wide tasks
  library_task_busy: 'पूरी लाइब्रेरी पर एक और कार्य चल रहा है। कृपया उसके पूरा होने तक प्रतीक्षा करें।',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'यह बोल फ़ाइल 4 MB से बड़ी है, इसलिए इसे खोला नहीं गया।',
  tool_files_left_one: '{count} फ़ाइल जैसी थी वैसी छोड़ी गई:',
  tool_files_left_other: '{count} फ़ाइलें जैसी थीं वैसी छोड़ी गईं:',
  tool_folders_left_one: '{count} फ़ोल्डर पढ़ा नहीं जा सका:',
  tool_folders_left_other: '{count} फ़ोल्डर पढ़े नहीं जा सके:',
  skip_reason_changed: 'पढ़ने के बाद बदल गई',
  skip_reason_outside: 'लिंक बोल फ़ोल्डर से बाहर जाता है',
  skip_reason_encoding: 'एन्कोडिंग निश्चित नहीं',
  skip_reason_unreadable: 'पढ़ी नहीं जा सकी',
  skip_reason_write_failed: 'लिखी नहीं जा सकी',
  skip_more_names: 'और {count} अन्य',
  // Player bar and indicators
  play_pause: 'चलाएँ/रोकें',
  transpose_down: 'ट्रांसपोज़ नीचे',
  transpose_up: 'ट्रांसपोज़ ऊपर',
  playback_speed_label: 'प्लेबैक गति',
  song_play_failed: 'गाना चलाया नहीं जा सका।',
  // Equaliser panel
  eq_panel_title: '3 बैंड EQ',
  bass: 'बेस',
  mid: 'मिड',
  tiz: 'ट्रेबल',
  transpose_volume_gain: 'वॉल्यूम',
  // Auto-play
  auto_play: 'ऑटो प्ले',
  song_count: '{count} गाने',
  song_count_one: '{count} गाना',
  // Volume adjuster
  volume_adjuster_title: 'वॉल्यूम लेवलर',
  volume_adjuster_mode_list: 'सूची',
  volume_adjuster_mode_song: 'गाना',
  analyze_button: 'विश्लेषण',
  analyzing: 'विश्लेषण हो रहा है...',
  target_db_label: 'लक्ष्य dB',
  apply_button: 'लागू करें',
  // Extra-sounds panel
  extra_sounds: 'अतिरिक्त ध्वनियाँ',
  load_sound_set: '6 ध्वनियों का सेट लोड करें',
  save_to_song: 'केवल इस गाने/बोल फ़ाइल में सहेजें',
  save_global: 'सभी गानों/बोल फ़ाइलों में सहेजें (वैश्विक डिफ़ॉल्ट)',
  extra_sound_prefix: 'अतिरिक्त ध्वनि',
  load_sound: 'ऑडियो फ़ाइल लोड करें',
  clear_sound: 'ऑडियो हटाएँ',
  bpm_settings: 'BPM विश्लेषण और सेटिंग्स',
  // Sound editor
  bpm_analysis_title: 'BPM विश्लेषण और बारीक समायोजन',
  unknown_sound: 'अज्ञात ध्वनि',
  original_bpm_prefix: 'मूल BPM: ',
  play_preview: 'प्रीव्यू',
  stop_preview: 'रोकें',
  bpm_label: 'BPM सेटिंग (3 अंक)',
  gain_label: 'गेन (वॉल्यूम गेन)',
  transpose_label: 'ट्रांसपोज़',
  transpose_volume_label: 'ट्रांसपोज़ वॉल्यूम',
  // Window and sections
  settings_title: 'सेटिंग्स',
  // General section
  keyboard_key: 'आपका कीबोर्ड किस स्केल पर सेट है?',
  keyboard_key_all: 'सभी स्केल',
  countdown_timer_label: 'प्लेबैक उलटी गिनती',
  auto_play_fade: 'ऑटो प्ले फ़ेड-आउट / फ़ेड-इन',
  manual_crossfade: 'मैनुअल क्रॉसफ़ेड',
  reset_data: 'डेटा रीसेट करें',
  reset_data_desc: 'आपका सारा डेटा रीसेट होकर शुरुआती इंस्टॉलेशन सेटिंग्स पर लौट जाएगा।',
  // List section
  list_view_mode: 'व्यू मोड',
  list_view_standard: 'मानक',
  list_view_smart: 'स्मार्ट',
  left_panel_width: 'बाएँ पैनल की चौड़ाई',
  list_font_size: 'फ़ॉन्ट आकार',
  list_row_height: 'सूची पंक्ति की ऊँचाई',
  list_icon_size: 'आइकन आकार',
  list_text_color: 'टेक्स्ट रंग',
  highlight_color: 'पंक्ति हाइलाइट रंग',
  lyrics_icon_color: 'बोल आइकन रंग',
  infra_icon_color: 'गाने आइकन रंग',
  // Lyrics section
  lyrics_font_size: 'फ़ॉन्ट आकार',
  lyrics_text_color: 'टेक्स्ट रंग',
  chord_color: 'कॉर्ड रंग',
  chord_font_weight: 'कॉर्ड फ़ॉन्ट मोटाई',
  font_weight_normal: 'सामान्य',
  font_weight_bold: 'बोल्ड',
  // Auto-link section
  auto_link_btn: 'मिलान करें',
  auto_link_success: 'ऑटो-मिलान पूरा हुआ: {count} नए लिंक बने।',
  auto_link_no_match: 'कोई नया मिलान नहीं मिला।',
  // Backup section
  backup: 'बैकअप',
  backup_description: 'सभी सेटिंग्स, अतिरिक्त जानकारी और बोल लिंक एक फ़ाइल में सहेजता है।',
  restore_backup: 'पुनर्स्थापित करें',
  restore_description: 'पहले बनाई गई बैकअप फ़ाइल से सारा डेटा पुनर्स्थापित करता है।',
  backup_success: 'बैकअप सफलतापूर्वक बन गया।',
  backup_error: 'बैकअप के दौरान एक त्रुटि हुई।',
  restore_success: 'बैकअप सफलतापूर्वक पुनर्स्थापित हुआ। ऐप्लिकेशन फिर से शुरू हो रहा है...',
  restore_error: 'बैकअप पुनर्स्थापित करते समय एक त्रुटि हुई। फ़ाइल खराब हो सकती है।',
  restore_mirror_error: 'बैकअप को प्रोग्राम के डेटा फ़ोल्डर में नहीं लिखा जा सका, इसलिए कुछ भी पुनर्स्थापित नहीं हुआ।',
  reset_partly_failed: 'डेटा केवल आंशिक रूप से रीसेट हुआ: सेटिंग्स फ़ोल्डर पूरा नहीं हटाया जा सका। उसमें से हटाया गया: {names}। बाकी सब कुछ रखा गया।',
  // Footer and reset confirmation
  apply_defaults: 'डिफ़ॉल्ट',
  reset_backup_warn: 'कृपया पहले अपने डेटा का बैकअप लें।',
  reset_backup_btn: 'बैकअप',
  reset_confirm_desc: '** चेतावनी ** डेटा रीसेट करने पर सारा सहेजा गया डेटा मिट जाएगा और शुरुआती इंस्टॉलेशन सेटिंग्स लौट आएँगी। क्या आप निश्चित हैं?',
  reset_cancel_btn: 'रद्द करें',
  reset_yes_btn: 'हाँ',
};

// The touch layout shows these in their desktop wording too.
const desktopWorded: MessageTable = {
  lyrics_mode: '1.बोल',
  infra_mode: '2.गाने',
  mark_chord: 'कॉर्ड चुनें',
  remove_chord: 'कॉर्ड हटाएँ',
  bulk_chord: 'सभी कॉर्ड',
  no_lyrics_linked_warning: 'कोई फ़ाइल जुड़ी नहीं है, इसलिए संपादन नहीं कर सकते',
  no_lyrics_folder_selected: 'कृपया पहले बोल फ़ोल्डर चुनें।',
};

const desktop: MessageTable = {
  ...desktopWorded,
  // Read only by the desktop layout.
  change_language: 'भाषा बदलें',
  minimize_window: 'छोटा करें',
  close_window: 'बंद करें',
  select_lyrics_for: 'इसके लिए बोल चुनें:',
  no_lyrics_linked_simple: 'बोल जुड़े नहीं',
  no_song_selected: 'कोई गाना नहीं चुना गया',
  original_db: 'मूल dB',
  new_db: 'नया dB',
};

const tablet: MessageTable = {
  ...desktopWorded,
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'बोल संपादित करें',
  add_folder_message: '"फ़ोल्डर जोड़ें" आइकन से सूची में फ़ोल्डर जोड़ें।',
  no_lyrics_linked: "बोल जुड़े नहीं 'T'",
  no_lyrics_found: 'कोई बोल नहीं मिले।',
  search_commit_button: 'खोजें',
  // Folder and file picker and folder checks
  folder_selector_title: 'फ़ोल्डर चुनें',
  folder_selector_confirm_button: 'फ़ोल्डर चुनें',
  link_lyrics_title: 'गाने से बोल जोड़ें',
  link_lyrics_confirm_button: 'बोल जोड़ें',
  extra_sound_set_title: 'अतिरिक्त ध्वनि सेट चुनें',
  extra_sound_set_confirm_button: 'सेट चुनें',
  extra_sound_single_title: 'अतिरिक्त ध्वनि चुनें',
  extra_sound_single_confirm_button: 'ध्वनि चुनें',
  folder_selector_manual_nav: 'मैनुअल नेविगेशन',
  folder_selector_internal_storage: 'आंतरिक स्टोरेज',
  folder_selector_cancel_button: 'रद्द करें',
  lyrics_folder_error: 'बोल मोड में केवल txt फ़ाइलों वाले फ़ोल्डर जोड़े जा सकते हैं।',
  songs_folder_error: 'गाने मोड में केवल ‘mp3, wav, flac, m4a, aac, ogg’ फ़ाइलों वाले फ़ोल्डर जोड़े जा सकते हैं।',
  extra_sounds_folder_error: 'अतिरिक्त ध्वनियों के रूप में केवल ‘mp3, wav, flac, m4a, aac, ogg’ फ़ाइलों वाले फ़ोल्डर जोड़े जा सकते हैं।',
  // Storage-permission dialog (Android)
  storage_permission_title: 'पूरी फ़ाइल एक्सेस ज़रूरी है',
  storage_permission_text: "आपके गानों के फ़ोल्डर स्कैन करने और सूचियाँ लोड करने के लिए आपको Android सिस्टम सेटिंग्स में 'सभी फ़ाइलों का एक्सेस' अनुमति देनी होगी।",
  storage_permission_btn: 'सेटिंग्स पर जाएँ और अनुमति दें',
  storage_permission_hint: 'नोट: इस अनुमति के बिना बाहरी डिस्क या मेमोरी कार्ड पर रखे गानों के फ़ोल्डर नहीं खुल सकते।',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'सूची',
  auto_play_mode_potbori: 'मेडली',
  eq_save_success: 'सेटिंग्स सहेजी गईं।',
  song_name_placeholder: 'गाने का नाम',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'प्रॉम्प्टर (पेज स्क्रॉलिंग)',
  prompter_enabled: 'पेज स्क्रॉलिंग',
  prompter_speed: 'पेज स्क्रॉलिंग गति',
  prompter_desc: 'बोल अपने-आप स्क्रॉल होते हैं। शुरू/रोकने के लिए A दबाएँ, सबसे ऊपर जाने के लिए Alt+A।',
  prompter_tip: 'सुझाव: A + (+/-) से पेज स्क्रॉलिंग की गति बदल सकते हैं।',
  // Auto-link
  auto_link_desc: 'पूरी लाइब्रेरी स्कैन करके एक जैसे फ़ाइल नाम वाले गानों और बोलों को अपने-आप जोड़ता है।',
  auto_link_tip: 'एक जैसे नाम वाले गाने और बोल, जैसे aaa.txt → aaa.mp3, अपने-आप मिलाए जाते हैं।',
  // Settings sections
  general: 'सामान्य',
  list_menu: 'सूची मेनू (बायाँ पैनल)',
  lyrics_right_panel: 'बोल (दायाँ पैनल)',
  song_lyrics_matching: 'गाने और बोल का मिलान',
  backup_restore: 'बैकअप',
  // Library-wide casing
  lyrics_uppercase_label: 'सभी बोल बड़े अक्षरों में करें',
  lyrics_uppercase_btn: 'बड़े अक्षर',
  lyrics_normal_label: 'सभी बोल सामान्य अक्षरों में करें',
  lyrics_normal_btn: 'सामान्य',
  lyrics_uppercase_desc: 'आपकी लाइब्रेरी के सभी बोल हमेशा के लिए बड़े अक्षरों (UPPERCASE) में बदल देता है। कॉर्ड पंक्तियाँ और ब्रैकेट वाले कॉर्ड ([Am] आदि) वैसे ही रहते हैं।',
  lyrics_normal_desc: 'आपकी लाइब्रेरी के सभी बोल हमेशा के लिए वाक्य-शैली (Sentence Case) में बदल देता है। कॉर्ड पंक्तियाँ और ब्रैकेट वाले कॉर्ड ([Am] आदि) वैसे ही रहते हैं।',
  lyrics_casing_confirm_upper: 'आपकी लाइब्रेरी की सभी बोल फ़ाइलें बड़े अक्षरों (UPPERCASE) में बदल दी जाएँगी। यह बदलाव स्थायी है और पूर्ववत नहीं किया जा सकता। क्या आप जारी रखना चाहते हैं?',
  lyrics_casing_confirm_normal: 'आपकी लाइब्रेरी की सभी बोल फ़ाइलें सामान्य (Sentence Case) शैली में बदल दी जाएँगी। यह बदलाव स्थायी है और पूर्ववत नहीं किया जा सकता। क्या आप जारी रखना चाहते हैं?',
  lyrics_casing_success_upper: '{count} बोल फ़ाइलें बड़े अक्षरों में बदल दी गईं।',
  lyrics_casing_success_normal: '{count} बोल फ़ाइलें सामान्य शैली में बदल दी गईं।',
  lyrics_casing_error: 'बदलाव के दौरान एक त्रुटि हुई।',
  // Casing dialogs
  dialog_yes: 'हाँ',
  dialog_no: 'नहीं',
  dialog_ok: 'ठीक है',
};

export const hi: LanguageMessages = { base, desktop, tablet, supplement };
