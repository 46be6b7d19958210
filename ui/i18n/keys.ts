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

// Read by call sites but held by no table: the call site's fallback (or nothing) shows.
export const KEYS_IN_NO_TABLE = [
  'app_name',
  'loop',
  'toggle_sidebar',
  'find_playing_song',
  'go_to_top',
  'go_to_song_folder_tooltip',
] as const;

// The tablet's picker and folder-check keys, not yet worded in some languages.
export const TABLET_PICKER_KEYS = [
  'add_folder_message',
  'lyrics_folder_error',
  'songs_folder_error',
  'extra_sounds_folder_error',
  'search_commit_button',
  'folder_selector_title',
  'folder_selector_manual_nav',
  'folder_selector_internal_storage',
  'folder_selector_confirm_button',
  'folder_selector_cancel_button',
  'link_lyrics_title',
  'link_lyrics_confirm_button',
  'extra_sound_set_title',
  'extra_sound_set_confirm_button',
  'extra_sound_single_title',
  'extra_sound_single_confirm_button',
] as const;

// The only placeholder any text carries.
export const COUNT_PLACEHOLDER = '{count}';
