// Russian texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'ПОИСК',
  search_placeholder: 'Поиск...',
  filter_button: 'ФИЛЬТР',
  help_title: 'СПРАВКА',
  loading_folder: 'Загрузка папки...',
  // File-info and filter panels
  extra_information: 'ДОП. ИНФОРМАЦИЯ',
  filter_extra_information: 'ПОИСК ПО ДОП. ИНФОРМАЦИИ',
  ton: 'ТОНАЛЬНОСТЬ',
  ritim: 'РИТМ',
  tempo: 'ТЕМП',
  grup: 'ГРУППА',
  // Help viewer
  help_dont_show_again: 'Не показывать при запуске',
  // Shared buttons
  save: 'СОХРАНИТЬ',
  cancel: 'Отмена',
  // Lyrics panel
  linked_lyrics_not_found: 'Связанный файл текста не найден.',
  save_error: 'Ошибка сохранения!',
  // Lyrics editor
  auto_detect_title: 'Автоматически распознать все аккорды',
  // Notices over the read-only editor
  editor_unreadable_warning: 'Не удалось прочитать этот файл текста, поэтому его нельзя редактировать.',
  editor_not_text_warning: 'Этот файл не является обычным текстом, который можно безопасно сохранить, поэтому его нельзя редактировать.',
  // Data reset
  reset_failed: 'Данные не сброшены: не удалось удалить папку настроек. Ничего не удалено.',
  // Trimming
  bulk_trim_lyrics: 'Удалить пустые строки и пробелы в начале и конце',
  bulk_trim_button: 'ОЧИСТИТЬ',
  bulk_trim_confirm: 'Пустые строки и пробелы в начале и конце всех файлов текстов будут удалены. Вы уверены?',
  bulk_trim_success: 'Очистка успешно завершена',
  files_processed: 'файлов обработано',
  files_modified: 'файлов изменено',
  files_skipped: 'файлов пропущено',
  files_failed: 'файлов с ошибкой',
  bulk_trim_error: 'Во время очистки произошла ошибка.',
  // Casing busy label
  processing_label: 'Обработка...',
  // Library-wide tasks
  library_task_busy: 'Уже выполняется другая операция над всей библиотекой. Дождитесь её завершения.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'Этот файл текста больше 4 МБ, поэтому он не открывается.',
  tool_files_left_one: '{count} файл оставлен без изменений:',
  tool_files_left_other: 'Оставлено без изменений файлов — {count}:',
  tool_folders_left_one: 'Не удалось прочитать {count} папку:',
  tool_folders_left_other: 'Не удалось прочитать папок — {count}:',
  skip_reason_changed: 'изменён после чтения',
  skip_reason_outside: 'ссылка ведёт за пределы папки текстов',
  skip_reason_encoding: 'кодировка не определена надёжно',
  skip_reason_unreadable: 'не удалось прочитать',
  skip_reason_write_failed: 'не удалось записать',
  skip_more_names: 'и ещё {count}',
  // Player bar and indicators
  play_pause: 'Воспроизвести/Пауза',
  transpose_down: 'Транспонировать вниз',
  transpose_up: 'Транспонировать вверх',
  playback_speed_label: 'СКОРОСТЬ ВОСПРОИЗВЕДЕНИЯ',
  song_play_failed: 'Не удалось воспроизвести песню.',
  // Equaliser panel
  eq_panel_title: '3-ПОЛОСНЫЙ ЭКВАЛАЙЗЕР',
  bass: 'Низкие',
  mid: 'Средние',
  tiz: 'Высокие',
  transpose_volume_gain: 'Громкость',
  // Auto-play
  auto_play: 'АВТОВОСПРОИЗВЕДЕНИЕ',
  song_count: 'Песен: {count}',
  song_count_one: 'Песен: {count}',
  // Volume adjuster
  volume_adjuster_title: 'ВЫРАВНИВАНИЕ ГРОМКОСТИ',
  volume_adjuster_mode_list: 'СПИСОК',
  volume_adjuster_mode_song: 'ПЕСНЯ',
  analyze_button: 'АНАЛИЗ',
  analyzing: 'Анализ...',
  target_db_label: 'Целевой уровень, dB',
  apply_button: 'ПРИМЕНИТЬ',
  // Extra-sounds panel
  extra_sounds: 'ДОП. ЗВУКИ',
  load_sound_set: 'Загрузить набор из 6 звуков',
  save_to_song: 'Сохранить только для этой песни/этого текста',
  save_global: 'Сохранить для всех песен и текстов (по умолчанию)',
  extra_sound_prefix: 'Доп. звук',
  load_sound: 'Загрузить аудиофайл',
  clear_sound: 'Удалить звук',
  bpm_settings: 'Анализ и настройка BPM',
  // Sound editor
  bpm_analysis_title: 'Анализ и точная настройка BPM',
  unknown_sound: 'Неизвестный звук',
  original_bpm_prefix: 'Исходный BPM: ',
  play_preview: 'Прослушать',
  stop_preview: 'Стоп',
  bpm_label: 'Настройка BPM (3 цифры)',
  gain_label: 'Усиление (громкость)',
  transpose_label: 'Транспонирование',
  transpose_volume_label: 'Громкость при транспонировании',
  // Window and sections
  settings_title: 'НАСТРОЙКИ',
  // General section
  keyboard_key: 'В какой тональности настроена ваша клавиатура?',
  keyboard_key_all: 'Все тональности',
  countdown_timer_label: 'Обратный отсчёт воспроизведения',
  auto_play_fade: 'Затухание / нарастание при автовоспроизведении',
  manual_crossfade: 'Кроссфейд при ручном запуске',
  reset_data: 'СБРОСИТЬ ДАННЫЕ',
  reset_data_desc: 'Все ваши данные будут сброшены, и программа вернётся к начальным настройкам.',
  // List section
  list_view_mode: 'Режим просмотра',
  list_view_standard: 'Стандартный',
  list_view_smart: 'Умный',
  left_panel_width: 'Ширина левой панели',
  list_font_size: 'Размер шрифта',
  list_row_height: 'Высота строки списка',
  list_icon_size: 'Размер значков',
  list_text_color: 'Цвет текста',
  highlight_color: 'Цвет выделения строки',
  lyrics_icon_color: 'Цвет значка текстов',
  infra_icon_color: 'Цвет значка песен',
  // Lyrics section
  lyrics_font_size: 'Размер шрифта',
  lyrics_text_color: 'Цвет текста',
  chord_color: 'Цвет аккордов',
  chord_font_weight: 'Насыщенность шрифта аккордов',
  font_weight_normal: 'Обычный',
  font_weight_bold: 'Жирный',
  // Auto-link section
  auto_link_btn: 'СОПОСТАВИТЬ',
  auto_link_success: 'Автосопоставление завершено: создано новых связей: {count}.',
  auto_link_no_match: 'Новых совпадений не найдено.',
  // Backup section
  backup: 'РЕЗЕРВНАЯ КОПИЯ',
  backup_description: 'Сохраняет все настройки, доп. информацию и связи текстов в файл.',
  restore_backup: 'ВОССТАНОВИТЬ',
  restore_description: 'Восстанавливает все данные из ранее созданной резервной копии.',
  backup_success: 'Резервная копия успешно создана.',
  backup_error: 'При создании резервной копии произошла ошибка.',
  restore_success: 'Резервная копия успешно восстановлена. Программа перезапускается...',
  restore_error: 'При восстановлении резервной копии произошла ошибка. Возможно, файл повреждён.',
  restore_mirror_error: 'Не удалось записать резервную копию в папку данных программы, поэтому ничего не восстановлено.',
  reset_partly_failed: 'Данные сброшены лишь частично: папку настроек не удалось удалить целиком. Из неё удалено: {names}. Всё остальное сохранено.',
  // Footer and reset confirmation
  apply_defaults: 'ПО УМОЛЧАНИЮ',
  reset_backup_warn: 'Сначала сделайте резервную копию данных.',
  reset_backup_btn: 'РЕЗЕРВНАЯ КОПИЯ',
  reset_confirm_desc: '** ВНИМАНИЕ ** При сбросе все сохранённые данные будут удалены, и программа вернётся к начальным настройкам. Вы уверены?',
  reset_cancel_btn: 'ОТМЕНА',
  reset_yes_btn: 'ДА',
};

// The touch layout shows these in their desktop wording too.
const desktopWorded: MessageTable = {
  lyrics_mode: '1.ТЕКСТЫ',
  infra_mode: '2.ПЕСНИ',
  mark_chord: 'Выбрать аккорд',
  remove_chord: 'Убрать аккорд',
  bulk_chord: 'Все аккорды',
  no_lyrics_linked_warning: 'Файл не связан, редактирование невозможно',
  no_lyrics_folder_selected: 'Сначала выберите папку с текстами.',
};

const desktop: MessageTable = {
  ...desktopWorded,
  // Read only by the desktop layout.
  change_language: 'Сменить язык',
  minimize_window: 'СВЕРНУТЬ',
  close_window: 'ЗАКРЫТЬ',
  select_lyrics_for: 'Выберите текст для',
  no_lyrics_linked_simple: 'Текст не связан',
  no_song_selected: 'Песня не выбрана',
  original_db: 'Исх. dB',
  new_db: 'Нов. dB',
};

const tablet: MessageTable = {
  ...desktopWorded,
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Редактировать текст',
  add_folder_message: 'Добавьте папку в список значком «Добавить папку».',
  no_lyrics_linked: "Текст не связан 'T'",
  no_lyrics_found: 'Текст не найден.',
  search_commit_button: 'НАЙТИ',
  // Folder and file picker and folder checks
  folder_selector_title: 'Выбор папки',
  folder_selector_confirm_button: 'Выбрать папку',
  link_lyrics_title: 'Связать текст с песней',
  link_lyrics_confirm_button: 'Связать текст',
  extra_sound_set_title: 'Выбор набора доп. звуков',
  extra_sound_set_confirm_button: 'Выбрать набор',
  extra_sound_single_title: 'Выбор доп. звука',
  extra_sound_single_confirm_button: 'Выбрать звук',
  folder_selector_manual_nav: 'Ручная навигация',
  folder_selector_internal_storage: 'Внутренняя память',
  folder_selector_cancel_button: 'Отмена',
  lyrics_folder_error: 'В режим текстов можно добавлять только папки с файлами txt.',
  songs_folder_error: 'В режим песен можно добавлять только папки с файлами ‘mp3, wav, flac, m4a, aac, ogg’.',
  extra_sounds_folder_error: 'В качестве доп. звуков можно добавлять только папки с файлами ‘mp3, wav, flac, m4a, aac, ogg’.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Нужен полный доступ к файлам',
  storage_permission_text: "Чтобы сканировать папки с песнями и загружать списки, предоставьте разрешение 'Доступ ко всем файлам' в системных настройках Android.",
  storage_permission_btn: 'Открыть настройки и разрешить',
  storage_permission_hint: 'Примечание: без этого разрешения папки с песнями на внешних дисках и картах памяти недоступны.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'СПИСОК',
  auto_play_mode_potbori: 'ПОПУРРИ',
  eq_save_success: 'Настройки сохранены.',
  song_name_placeholder: 'Название песни',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Суфлёр (автопрокрутка)',
  prompter_enabled: 'Автопрокрутка',
  prompter_speed: 'Скорость автопрокрутки',
  prompter_desc: 'Текст прокручивается автоматически. A — старт/стоп, Alt+A — в начало.',
  prompter_tip: 'Совет: скорость автопрокрутки меняется сочетанием A + (+/-).',
  // Auto-link
  auto_link_desc: 'Сканирует всю библиотеку и автоматически связывает песни и тексты с одинаковыми именами файлов.',
  auto_link_tip: 'Песни и тексты с одинаковыми именами, например aaa.txt → aaa.mp3, сопоставляются автоматически.',
  // Settings sections
  general: 'Общие',
  list_menu: 'Меню списка (левая панель)',
  lyrics_right_panel: 'Тексты (правая панель)',
  song_lyrics_matching: 'Сопоставление песен и текстов',
  backup_restore: 'Резервная копия',
  // Library-wide casing
  lyrics_uppercase_label: 'Все тексты заглавными',
  lyrics_uppercase_btn: 'ЗАГЛАВНЫЕ',
  lyrics_normal_label: 'Все тексты в обычном регистре',
  lyrics_normal_btn: 'ОБЫЧНЫЕ',
  lyrics_uppercase_desc: 'Навсегда переводит все тексты вашей библиотеки в ЗАГЛАВНЫЕ буквы. Строки аккордов и аккорды в скобках ([Am] и т. п.) сохраняются.',
  lyrics_normal_desc: 'Навсегда переводит все тексты вашей библиотеки в обычный регистр (с заглавной в начале предложения). Строки аккордов и аккорды в скобках ([Am] и т. п.) сохраняются.',
  lyrics_casing_confirm_upper: 'Все файлы текстов вашей библиотеки будут переведены в ЗАГЛАВНЫЕ буквы. Это действие необратимо и не может быть отменено. Продолжить?',
  lyrics_casing_confirm_normal: 'Все файлы текстов вашей библиотеки будут переведены в ОБЫЧНЫЙ регистр (с заглавной в начале предложения). Это действие необратимо и не может быть отменено. Продолжить?',
  lyrics_casing_success_upper: 'Файлов текстов, переведённых в ЗАГЛАВНЫЕ буквы: {count}.',
  lyrics_casing_success_normal: 'Файлов текстов, переведённых в ОБЫЧНЫЙ регистр: {count}.',
  lyrics_casing_error: 'Во время преобразования произошла ошибка.',
  // Casing dialogs
  dialog_yes: 'Да',
  dialog_no: 'Нет',
  dialog_ok: 'ОК',
};

export const ru: LanguageMessages = { base, desktop, tablet, supplement };
