// English texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'SEARCH',
  search_placeholder: 'Search...',
  filter_button: 'FILTER',
  help_title: 'HELP',
  loading_folder: 'Loading Folder...',
  // File-info and filter panels
  extra_information: 'EXTRA INFORMATION',
  filter_extra_information: 'SEARCH EXTRA INFO',
  ton: 'KEY',
  ritim: 'RHYTHM',
  tempo: 'TEMPO',
  grup: 'GROUP',
  // Help viewer
  help_dont_show_again: "Don't show on startup",
  // Shared buttons
  save: 'SAVE',
  cancel: 'Cancel',
  // Lyrics panel
  linked_lyrics_not_found: 'Linked lyrics file not found.',
  save_error: 'Save error!',
  // Lyrics editor
  auto_detect_title: 'Auto detect all chords',
  // Notices over the read-only editor
  editor_unreadable_warning: 'This lyrics file could not be read, so it cannot be edited.',
  editor_not_text_warning: 'This file is not plain text that can be saved safely, so it cannot be edited.',
  // Data reset
  reset_failed: 'The data was not reset: the settings folder could not be removed. Nothing was deleted.',
  // Trimming
  bulk_trim_lyrics: 'Clean Top and Bottom Whitespace',
  bulk_trim_button: 'CLEAN',
  bulk_trim_confirm: 'Leading and trailing whitespace in all lyrics files will be cleaned. Are you sure?',
  bulk_trim_success: 'Cleaning process completed successfully',
  files_processed: 'files processed',
  files_modified: 'files modified',
  files_skipped: 'files skipped',
  files_failed: 'files failed',
  bulk_trim_error: 'An error occurred during the cleaning process.',
  // Casing busy label
  processing_label: 'Processing...',
  // Library-wide tasks
  library_task_busy: 'Another library-wide operation is running. Please wait until it finishes.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'This lyrics file is larger than 4 MB, so it is not opened.',
  tool_files_left_one: '{count} file was left as it was:',
  tool_files_left_other: '{count} files were left as they were:',
  tool_folders_left_one: '{count} folder could not be read:',
  tool_folders_left_other: '{count} folders could not be read:',
  skip_reason_changed: 'changed since it was read',
  skip_reason_outside: 'link leads outside the lyrics folder',
  skip_reason_encoding: 'encoding not certain',
  skip_reason_unreadable: 'could not be read',
  skip_reason_write_failed: 'could not be written',
  skip_more_names: 'and {count} more',
  // Player bar and indicators
  play_pause: 'Play/Pause',
  transpose_down: 'Transpose down',
  transpose_up: 'Transpose up',
  playback_speed_label: 'PLAYBACK SPEED',
  song_play_failed: 'The song could not be played.',
  // Equaliser panel
  eq_panel_title: '3 BAND EQ',
  bass: 'Bass',
  mid: 'Mid',
  tiz: 'Treble',
  transpose_volume_gain: 'Volume',
  // Auto-play
  auto_play: 'AUTO PLAY',
  song_count: '{count} Songs',
  song_count_one: '{count} Song',
  // Volume adjuster
  volume_adjuster_title: 'VOLUME LEVELER',
  volume_adjuster_mode_list: 'LIST',
  volume_adjuster_mode_song: 'SONG',
  analyze_button: 'ANALYZE',
  analyzing: 'Analyzing...',
  target_db_label: 'Target dB',
  apply_button: 'APPLY',
  // Extra-sounds panel
  extra_sounds: 'EXTRA SOUNDS',
  load_sound_set: 'Load set of 6 sounds',
  save_to_song: 'Save to this song/lyrics file only',
  save_global: 'Save to all song/lyrics files (Global Default)',
  extra_sound_prefix: 'Extra Sound',
  load_sound: 'Load Audio File',
  clear_sound: 'Remove Audio',
  bpm_settings: 'BPM Analysis and Settings',
  // Sound editor
  bpm_analysis_title: 'BPM Analysis and Fine Tuning',
  unknown_sound: 'Unknown Sound',
  original_bpm_prefix: 'Original BPM: ',
  play_preview: 'Preview',
  stop_preview: 'Stop',
  bpm_label: 'BPM Setting (3 Digits)',
  gain_label: 'Gain (Volume Gain)',
  transpose_label: 'Transpose',
  transpose_volume_label: 'Transpose Volume',
  // Window and sections
  settings_title: 'SETTINGS',
  // General section
  keyboard_key: 'What key is your keyboard set to?',
  keyboard_key_all: 'All Keys',
  countdown_timer_label: 'Playback Countdown',
  auto_play_fade: 'Auto Play Fade-Out / Fade-In',
  manual_crossfade: 'Manual Crossfade',
  reset_data: 'RESET DATA',
  reset_data_desc: 'All your data will be reset and returned to the initial installation settings.',
  // List section
  list_view_mode: 'View Mode',
  list_view_standard: 'Standard',
  list_view_smart: 'Smart',
  left_panel_width: 'Left Panel Width',
  list_font_size: 'Font Size',
  list_row_height: 'List Row Height',
  list_icon_size: 'Icon Size',
  list_text_color: 'Text Color',
  highlight_color: 'Line Highlight Color',
  lyrics_icon_color: 'Lyrics Icon Color',
  infra_icon_color: 'Songs Icon Color',
  // Lyrics section
  lyrics_font_size: 'Font Size',
  lyrics_text_color: 'Text Color',
  chord_color: 'Chord Color',
  chord_font_weight: 'Chord Font Weight',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Bold',
  // Auto-link section
  auto_link_btn: 'MATCH',
  auto_link_processing: 'Matching songs and lyrics...',
  auto_link_success: 'Auto-matching completed: {count} new links established.',
  auto_link_no_match: 'No new matches found.',
  // Backup section
  backup: 'BACKUP',
  backup_description: 'Saves all settings, extra information, and lyrics links to a file.',
  restore_backup: 'RESTORE',
  restore_description: 'Restores all data from a previously created backup file.',
  backup_success: 'Backup created successfully.',
  backup_error: 'An error occurred during backup.',
  restore_success: 'Backup restored successfully. The application is restarting...',
  restore_error: 'An error occurred while restoring the backup. The file may be corrupt.',
  restore_mirror_error: "The backup could not be written to the program's data folder, so nothing was restored.",
  reset_partly_failed: 'The data was reset only in part: the settings folder could not be removed whole. Deleted from it: {names}. Everything else was kept.',
  // Footer and reset confirmation
  apply_defaults: 'DEFAULT',
  reset_backup_warn: 'Please backup your data first.',
  reset_backup_btn: 'BACKUP',
  reset_confirm_desc: '** WARNING ** If you reset the data, all registered data will be deleted and it will return to the initial installation settings. Are you sure?',
  reset_cancel_btn: 'CANCEL',
  reset_yes_btn: 'YES',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.LYRICS',
  infra_mode: '2.SONGS',
  mark_chord: 'Select Chord',
  remove_chord: 'Remove Chord',
  bulk_chord: 'Bulk Chord',
  no_lyrics_linked_warning: 'No file linked, so you cannot edit',
  no_lyrics_folder_selected: 'Please select a lyrics folder first.',
  // Read only by the desktop layout.
  change_language: 'Change Language',
  minimize_window: 'MINIMIZE',
  close_window: 'CLOSE',
  select_lyrics_for: 'Select lyrics for',
  no_lyrics_linked_simple: 'Lyrics Not Linked',
  no_song_selected: 'No Song Selected',
  original_db: 'Orig. dB',
  new_db: 'New dB',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'LYRICS',
  infra_mode: 'SONGS',
  mark_chord: 'Mark Chord',
  remove_chord: 'Remove Chord',
  bulk_chord: 'CHORD',
  no_lyrics_linked_warning: 'No lyrics file is linked to this song yet. You must link a lyrics file before you can edit.',
  no_lyrics_folder_selected: 'Please select a lyrics folder in Settings (Left Panel) first.',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Edit Lyrics',
  add_folder_message: 'Add a folder to the list with the Add Folder icon.',
  no_lyrics_linked: 'Lyrics Not Linked',
  no_lyrics_found: 'No lyrics found.',
  search_commit_button: 'SEARCH',
  // Folder and file picker and folder checks
  folder_selector_title: 'Select Folder',
  folder_selector_confirm_button: 'Select Folder',
  link_lyrics_title: 'Link Lyrics to Song',
  link_lyrics_confirm_button: 'Link Lyrics',
  extra_sound_set_title: 'Select Extra Sound Set',
  extra_sound_set_confirm_button: 'Select Set',
  extra_sound_single_title: 'Select Extra Sound',
  extra_sound_single_confirm_button: 'Select Sound',
  folder_selector_manual_nav: 'Manual Navigation',
  folder_selector_internal_storage: 'Internal Storage',
  folder_selector_cancel_button: 'Cancel',
  lyrics_folder_error: 'You can only add folders with txt files to lyrics mode.',
  songs_folder_error: 'You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files to songs mode.',
  extra_sounds_folder_error: 'You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files as Extra Sounds.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Full File Access Required',
  storage_permission_text: "In order to scan your song folders and load lists, you must grant 'All files access' permission from Android system settings.",
  storage_permission_btn: 'Go to Settings and Allow',
  storage_permission_hint: 'Note: Without this permission, song folders on external disks or memory cannot be accessed.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LIST',
  auto_play_mode_potbori: 'POTPOURRI',
  eq_save_success: 'Settings saved.',
  song_name_placeholder: 'Song Name',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Prompter (Page Scrolling)',
  prompter_enabled: 'Page Scrolling',
  prompter_speed: 'Page Scrolling Speed',
  prompter_desc: 'Allows lyrics to scroll automatically. Press A to start/stop, Alt+A to jump to top.',
  prompter_tip: 'Tip: You can change the page scrolling speed with A + (+/-).',
  // Auto-link
  auto_link_desc: 'Scans your entire library and automatically links songs and lyrics with the same file names.',
  auto_link_tip: 'Songs and lyrics with the same names, such as aaa.txt → aaa.mp3, are automatically matched.',
  // Settings sections
  general: 'General',
  list_menu: 'List Menu (Left Panel)',
  lyrics_right_panel: 'Lyrics (Right Panel)',
  song_lyrics_matching: 'Song Lyrics Matching',
  backup_restore: 'Backup',
  // Library-wide casing
  lyrics_uppercase_label: 'Make All Lyrics Uppercase',
  lyrics_uppercase_btn: 'UPPER',
  lyrics_normal_label: 'Make All Lyrics Normal',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Permanently converts all lyrics in your library to UPPERCASE. Chord lines and bracketed chords ([Am] etc.) are preserved.',
  lyrics_normal_desc: 'Permanently converts all lyrics in your library to Sentence Case. Chord lines and bracketed chords ([Am] etc.) are preserved.',
  lyrics_casing_confirm_upper: 'All lyric files in your library will be converted to UPPERCASE. This action is permanent and cannot be undone. Do you want to continue?',
  lyrics_casing_confirm_normal: 'All lyric files in your library will be converted to NORMAL (Sentence Case) casing. This action is permanent and cannot be undone. Do you want to continue?',
  lyrics_casing_success_upper: '{count} lyric files have been converted to UPPERCASE.',
  lyrics_casing_success_normal: '{count} lyric files have been converted to NORMAL casing.',
  lyrics_casing_error: 'An error occurred during the conversion process.',
  // Casing dialogs
  dialog_yes: 'Yes',
  dialog_no: 'No',
  dialog_ok: 'OK',
};

export const en: LanguageMessages = { base, desktop, tablet, supplement };
