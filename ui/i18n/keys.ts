// How the message keys are split between the tables.

// Keys with one text for the desktop and another for the touch layout.
export const PER_LAYOUT_KEYS = [
  'lyrics_mode',
  'infra_mode',
  'no_lyrics_linked_warning',
  'mark_chord',
  'remove_chord',
  'bulk_chord',
  'no_lyrics_folder_selected',
] as const;

export const DESKTOP_ONLY_KEYS = [
  'change_language',
  'minimize_window',
  'close_window',
  'select_lyrics_for',
  'no_lyrics_linked_simple',
  'no_song_selected',
  'original_db',
  'new_db',
] as const;

// Same text in both layouts of a language; every layout merges them at load.
export const SUPPLEMENT_KEYS = [
  'prompter_title',
  'prompter_enabled',
  'prompter_speed',
  'prompter_desc',
  'prompter_tip',
  'auto_link_desc',
  'auto_link_tip',
  'general',
  'list_menu',
  'lyrics_right_panel',
  'song_lyrics_matching',
  'backup_restore',
  'lyrics_uppercase_label',
  'lyrics_uppercase_btn',
  'lyrics_normal_label',
  'lyrics_normal_btn',
  'lyrics_uppercase_desc',
  'lyrics_normal_desc',
  'lyrics_casing_confirm_upper',
  'lyrics_casing_confirm_normal',
  'lyrics_casing_success_upper',
  'lyrics_casing_success_normal',
  'lyrics_casing_error',
  'dialog_yes',
  'dialog_no',
  'dialog_ok',
] as const;

// This program's own messages, beyond the catalogue: one text in the base part of every language.
export const OWN_KEYS = [
  'editor_unreadable_warning',
  'editor_not_text_warning',
  'files_skipped',
  'files_failed',
  'library_task_busy',
  'restore_mirror_error',
  'song_play_failed',
  'reset_failed',
  'reset_partly_failed',
  'lyrics_file_too_large',
  // Plural forms: _one where the language's rules say one, _other for every other count.
  'tool_files_left_one',
  'tool_files_left_other',
  'tool_folders_left_one',
  'tool_folders_left_other',
  'skip_reason_changed',
  'skip_reason_outside',
  'skip_reason_encoding',
  'skip_reason_unreadable',
  'skip_reason_write_failed',
  'skip_more_names',
  'song_count_one',
] as const;

// Read by call sites but held by no table: the call site's fallback (or nothing) shows.
export const KEYS_IN_NO_TABLE = [
  'app_name',
  'loop',
  'toggle_sidebar',
  'find_playing_song',
  'go_to_top',
  'go_to_song_folder_tooltip',
] as const;

// The only placeholder any text carries.
export const COUNT_PLACEHOLDER = '{count}';
