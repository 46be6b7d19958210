// Chinese (simplified) texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: '搜索',
  search_placeholder: '搜索...',
  filter_button: '筛选',
  help_title: '帮助',
  loading_folder: '正在加载文件夹...',
  // File-info and filter panels
  extra_information: '附加信息',
  filter_extra_information: '搜索附加信息',
  ton: '调性',
  ritim: '节奏型',
  tempo: '速度',
  grup: '分组',
  // Help viewer
  help_dont_show_again: '启动时不再显示',
  // Shared buttons
  save: '保存',
  cancel: '取消',
  // Lyrics panel
  linked_lyrics_not_found: '未找到关联的歌词文件。',
  save_error: '保存出错！',
  // Lyrics editor
  auto_detect_title: '自动识别全部和弦',
  // Notices over the read-only editor
  editor_unreadable_warning: '无法读取此歌词文件，因此无法编辑。',
  editor_not_text_warning: '此文件不是可以安全保存的纯文本，因此无法编辑。',
  // Data reset
  reset_failed: '数据未重置：无法删除设置文件夹。没有删除任何内容。',
  // Trimming
  bulk_trim_lyrics: '清除首尾空白',
  bulk_trim_button: '清除',
  bulk_trim_confirm: '将清除所有歌词文件开头和结尾的空白。确定吗？',
  bulk_trim_success: '清理已成功完成',
  files_processed: '个文件已处理',
  files_modified: '个文件已修改',
  files_skipped: '个文件已跳过',
  files_failed: '个文件失败',
  bulk_trim_error: '清理过程中出错。',
  // Casing busy label
  processing_label: '正在处理...',
  // Library-wide tasks
  library_task_busy: '另一项针对整个曲库的操作正在进行，请等待其完成。',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: '此歌词文件大于 4 MB，因此不予打开。',
  tool_files_left_one: '{count} 个文件保持原样：',
  tool_files_left_other: '{count} 个文件保持原样：',
  tool_folders_left_one: '{count} 个文件夹无法读取：',
  tool_folders_left_other: '{count} 个文件夹无法读取：',
  skip_reason_changed: '读取后已被修改',
  skip_reason_outside: '链接指向歌词文件夹之外',
  skip_reason_encoding: '编码无法确定',
  skip_reason_unreadable: '无法读取',
  skip_reason_write_failed: '无法写入',
  skip_more_names: '等另外 {count} 个',
  // Player bar and indicators
  play_pause: '播放/暂停',
  transpose_down: '向下移调',
  transpose_up: '向上移调',
  playback_speed_label: '播放速度',
  song_play_failed: '无法播放这首歌曲。',
  // Equaliser panel
  eq_panel_title: '3 段均衡器',
  bass: '低音',
  mid: '中音',
  tiz: '高音',
  transpose_volume_gain: '音量',
  // Auto-play
  auto_play: '自动播放',
  song_count: '{count} 首歌曲',
  song_count_one: '{count} 首歌曲',
  // Volume adjuster
  volume_adjuster_title: '音量均衡',
  volume_adjuster_mode_list: '列表',
  volume_adjuster_mode_song: '歌曲',
  analyze_button: '分析',
  analyzing: '正在分析...',
  target_db_label: '目标 dB',
  apply_button: '应用',
  // Extra-sounds panel
  extra_sounds: '附加音效',
  load_sound_set: '加载 6 个音效的音效组',
  save_to_song: '仅保存到此歌曲/歌词文件',
  save_global: '保存到所有歌曲/歌词文件（全局默认）',
  extra_sound_prefix: '附加音效',
  load_sound: '加载音频文件',
  clear_sound: '移除音频',
  bpm_settings: 'BPM 分析与设置',
  // Sound editor
  bpm_analysis_title: 'BPM 分析与微调',
  unknown_sound: '未知音效',
  original_bpm_prefix: '原始 BPM: ',
  play_preview: '试听',
  stop_preview: '停止',
  bpm_label: 'BPM 设置（3 位数）',
  gain_label: '增益（音量增益）',
  transpose_label: '移调',
  transpose_volume_label: '移调音量',
  // Window and sections
  settings_title: '设置',
  // General section
  keyboard_key: '您的键盘设定在哪个调上？',
  keyboard_key_all: '所有调',
  countdown_timer_label: '播放倒计时',
  auto_play_fade: '自动播放淡出/淡入',
  manual_crossfade: '手动交叉淡化',
  reset_data: '重置数据',
  reset_data_desc: '您的所有数据将被重置，并恢复为初始安装设置。',
  // List section
  list_view_mode: '视图模式',
  list_view_standard: '标准',
  list_view_smart: '智能',
  left_panel_width: '左侧面板宽度',
  list_font_size: '字体大小',
  list_row_height: '列表行高',
  list_icon_size: '图标大小',
  list_text_color: '文字颜色',
  highlight_color: '行高亮颜色',
  lyrics_icon_color: '歌词图标颜色',
  infra_icon_color: '歌曲图标颜色',
  // Lyrics section
  lyrics_font_size: '字体大小',
  lyrics_text_color: '文字颜色',
  chord_color: '和弦颜色',
  chord_font_weight: '和弦字体粗细',
  font_weight_normal: '常规',
  font_weight_bold: '粗体',
  // Auto-link section
  auto_link_btn: '匹配',
  auto_link_success: '自动匹配完成：新建了 {count} 个关联。',
  auto_link_no_match: '未找到新的匹配。',
  // Backup section
  backup: '备份',
  backup_description: '将所有设置、附加信息和歌词关联保存到一个文件中。',
  restore_backup: '恢复',
  restore_description: '从之前创建的备份文件中恢复所有数据。',
  backup_success: '备份创建成功。',
  backup_error: '备份过程中出错。',
  restore_success: '备份已成功恢复。程序正在重新启动...',
  restore_error: '恢复备份时出错。文件可能已损坏。',
  restore_mirror_error: '无法将备份写入程序的数据文件夹，因此未恢复任何内容。',
  reset_partly_failed: '数据仅部分重置：无法完整删除设置文件夹。已从中删除：{names}。其余内容均已保留。',
  // Footer and reset confirmation
  apply_defaults: '默认',
  reset_backup_warn: '请先备份您的数据。',
  reset_backup_btn: '备份',
  reset_confirm_desc: '** 警告 ** 如果重置数据，所有已保存的数据都将被删除，并恢复为初始安装设置。确定吗？',
  reset_cancel_btn: '取消',
  reset_yes_btn: '是',
};

// The touch layout shows these in their desktop wording too.
const desktopWorded: MessageTable = {
  lyrics_mode: '1.歌词',
  infra_mode: '2.歌曲',
  mark_chord: '选择和弦',
  remove_chord: '移除和弦',
  bulk_chord: '批量和弦',
  no_lyrics_linked_warning: '未关联文件，无法编辑',
  no_lyrics_folder_selected: '请先选择歌词文件夹。',
};

const desktop: MessageTable = {
  ...desktopWorded,
  // Read only by the desktop layout.
  change_language: '切换语言',
  minimize_window: '最小化',
  close_window: '关闭',
  select_lyrics_for: '为歌曲选择歌词',
  no_lyrics_linked_simple: '未关联歌词',
  no_song_selected: '未选择歌曲',
  original_db: '原始 dB',
  new_db: '新 dB',
};

const tablet: MessageTable = {
  ...desktopWorded,
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: '编辑歌词',
  add_folder_message: '点击“添加文件夹”图标，将文件夹添加到列表。',
  no_lyrics_linked: "未关联歌词 'T'",
  no_lyrics_found: '未找到歌词。',
  search_commit_button: '搜索',
  // Folder and file picker and folder checks
  folder_selector_title: '选择文件夹',
  folder_selector_confirm_button: '选择文件夹',
  link_lyrics_title: '为歌曲关联歌词',
  link_lyrics_confirm_button: '关联歌词',
  extra_sound_set_title: '选择附加音效组',
  extra_sound_set_confirm_button: '选择音效组',
  extra_sound_single_title: '选择附加音效',
  extra_sound_single_confirm_button: '选择音效',
  folder_selector_manual_nav: '手动浏览',
  folder_selector_internal_storage: '内部存储',
  folder_selector_cancel_button: '取消',
  lyrics_folder_error: '歌词模式只能添加包含 txt 文件的文件夹。',
  songs_folder_error: '歌曲模式只能添加包含 ‘mp3, wav, flac, m4a, aac, ogg’ 文件的文件夹。',
  extra_sounds_folder_error: '附加音效只能添加包含 ‘mp3, wav, flac, m4a, aac, ogg’ 文件的文件夹。',
  // Storage-permission dialog (Android)
  storage_permission_title: '需要完整的文件访问权限',
  storage_permission_text: "为了扫描您的歌曲文件夹并加载列表，您必须在 Android 系统设置中授予 '所有文件访问' 权限。",
  storage_permission_btn: '前往设置并允许',
  storage_permission_hint: '注意：没有此权限，将无法访问外部磁盘或存储卡上的歌曲文件夹。',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: '列表',
  auto_play_mode_potbori: '串烧',
  eq_save_success: '设置已保存。',
  song_name_placeholder: '歌曲名称',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: '提词器（自动滚屏）',
  prompter_enabled: '自动滚屏',
  prompter_speed: '滚屏速度',
  prompter_desc: '让歌词自动滚动。按 A 开始/停止，按 Alt+A 回到顶部。',
  prompter_tip: '提示：可以用 A + (+/-) 调整滚屏速度。',
  // Auto-link
  auto_link_desc: '扫描整个曲库，自动关联文件名相同的歌曲和歌词。',
  auto_link_tip: '名称相同的歌曲和歌词（例如 aaa.txt → aaa.mp3）会自动匹配。',
  // Settings sections
  general: '常规',
  list_menu: '列表菜单（左侧面板）',
  lyrics_right_panel: '歌词（右侧面板）',
  song_lyrics_matching: '歌曲歌词匹配',
  backup_restore: '备份',
  // Library-wide casing
  lyrics_uppercase_label: '全部歌词转为大写',
  lyrics_uppercase_btn: '大写',
  lyrics_normal_label: '全部歌词转为常规大小写',
  lyrics_normal_btn: '常规',
  lyrics_uppercase_desc: '将曲库中的所有歌词永久转换为大写。和弦行和方括号中的和弦（[Am] 等）保持不变。',
  lyrics_normal_desc: '将曲库中的所有歌词永久转换为句首大写。和弦行和方括号中的和弦（[Am] 等）保持不变。',
  lyrics_casing_confirm_upper: '曲库中的所有歌词文件都将转换为大写。此操作是永久性的，无法撤销。是否继续？',
  lyrics_casing_confirm_normal: '曲库中的所有歌词文件都将转换为常规（句首大写）格式。此操作是永久性的，无法撤销。是否继续？',
  lyrics_casing_success_upper: '{count} 个歌词文件已转换为大写。',
  lyrics_casing_success_normal: '{count} 个歌词文件已转换为常规大小写。',
  lyrics_casing_error: '转换过程中出错。',
  // Casing dialogs
  dialog_yes: '是',
  dialog_no: '否',
  dialog_ok: '确定',
};

export const zh: LanguageMessages = { base, desktop, tablet, supplement };
