// German texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'SUCHE',
  search_placeholder: 'Suchen...',
  filter_button: 'FILTERN',
  help_title: 'HILFE',
  loading_folder: 'Ordner wird geladen...',
  // File-info and filter panels
  extra_information: 'ZUSATZINFORMATIONEN',
  filter_extra_information: 'ZUSATZINFOS DURCHSUCHEN',
  ton: 'TONART',
  ritim: 'RHYTHMUS',
  tempo: 'TEMPO',
  grup: 'GRUPPE',
  // Help viewer
  help_dont_show_again: 'Beim Start nicht anzeigen',
  // Shared buttons
  save: 'SPEICHERN',
  cancel: 'Abbrechen',
  // Lyrics panel
  linked_lyrics_not_found: 'Verknüpfte Songtextdatei nicht gefunden.',
  save_error: 'Fehler beim Speichern!',
  // Lyrics editor
  auto_detect_title: 'Alle Akkorde automatisch erkennen',
  // Notices over the read-only editor
  editor_unreadable_warning: 'Diese Songtextdatei konnte nicht gelesen werden und kann daher nicht bearbeitet werden.',
  editor_not_text_warning: 'Diese Datei ist kein reiner Text, der sicher gespeichert werden kann, und kann daher nicht bearbeitet werden.',
  // Data reset
  reset_failed: 'Die Daten wurden nicht zurückgesetzt: Der Einstellungsordner konnte nicht entfernt werden. Es wurde nichts gelöscht.',
  // Trimming
  bulk_trim_lyrics: 'Leerraum oben und unten entfernen',
  bulk_trim_button: 'BEREINIGEN',
  bulk_trim_confirm: 'Leerzeilen und Leerzeichen am Anfang und Ende aller Songtextdateien werden entfernt. Sind Sie sicher?',
  bulk_trim_success: 'Bereinigung erfolgreich abgeschlossen',
  files_processed: 'Dateien geprüft',
  files_modified: 'Dateien geändert',
  files_skipped: 'Dateien übersprungen',
  files_failed: 'Dateien fehlgeschlagen',
  bulk_trim_error: 'Bei der Bereinigung ist ein Fehler aufgetreten.',
  // Casing busy label
  processing_label: 'Wird verarbeitet...',
  // Library-wide tasks
  library_task_busy: 'Es läuft bereits ein Vorgang für die gesamte Bibliothek. Bitte warten Sie, bis er abgeschlossen ist.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'Diese Songtextdatei ist größer als 4 MB und wird daher nicht geöffnet.',
  tool_files_left_one: '{count} Datei blieb unverändert:',
  tool_files_left_other: '{count} Dateien blieben unverändert:',
  tool_folders_left_one: '{count} Ordner konnte nicht gelesen werden:',
  tool_folders_left_other: '{count} Ordner konnten nicht gelesen werden:',
  skip_reason_changed: 'seit dem Lesen geändert',
  skip_reason_outside: 'Verknüpfung führt aus dem Songtext-Ordner hinaus',
  skip_reason_encoding: 'Kodierung nicht sicher',
  skip_reason_unreadable: 'konnte nicht gelesen werden',
  skip_reason_write_failed: 'konnte nicht geschrieben werden',
  skip_more_names: 'und {count} weitere',
  // Player bar and indicators
  play_pause: 'Wiedergabe/Pause',
  transpose_down: 'Nach unten transponieren',
  transpose_up: 'Nach oben transponieren',
  playback_speed_label: 'WIEDERGABETEMPO',
  song_play_failed: 'Der Song konnte nicht abgespielt werden.',
  // Equaliser panel
  eq_panel_title: '3-BAND-EQ',
  bass: 'Bässe',
  mid: 'Mitten',
  tiz: 'Höhen',
  transpose_volume_gain: 'Lautstärke',
  // Auto-play
  auto_play: 'AUTO-WIEDERGABE',
  song_count: '{count} Songs',
  song_count_one: '{count} Song',
  // Volume adjuster
  volume_adjuster_title: 'LAUTSTÄRKEAUSGLEICH',
  volume_adjuster_mode_list: 'LISTE',
  volume_adjuster_mode_song: 'SONG',
  analyze_button: 'ANALYSIEREN',
  analyzing: 'Wird analysiert...',
  target_db_label: 'Ziel-dB',
  apply_button: 'ANWENDEN',
  // Extra-sounds panel
  extra_sounds: 'ZUSATZKLÄNGE',
  load_sound_set: 'Set mit 6 Klängen laden',
  save_to_song: 'Nur für diesen Song/diese Textdatei speichern',
  save_global: 'Für alle Songs/Textdateien speichern (globale Vorgabe)',
  extra_sound_prefix: 'Zusatzklang',
  load_sound: 'Audiodatei laden',
  clear_sound: 'Audio entfernen',
  bpm_settings: 'BPM-Analyse und -Einstellungen',
  // Sound editor
  bpm_analysis_title: 'BPM-Analyse und Feinabstimmung',
  unknown_sound: 'Unbekannter Klang',
  original_bpm_prefix: 'Original-BPM: ',
  play_preview: 'Vorhören',
  stop_preview: 'Stopp',
  bpm_label: 'BPM-Einstellung (3 Stellen)',
  gain_label: 'Gain (Lautstärkeanhebung)',
  transpose_label: 'Transponieren',
  transpose_volume_label: 'Lautstärke beim Transponieren',
  // Window and sections
  settings_title: 'EINSTELLUNGEN',
  // General section
  keyboard_key: 'Auf welche Tonart ist Ihr Keyboard eingestellt?',
  keyboard_key_all: 'Alle Tonarten',
  countdown_timer_label: 'Countdown der Wiedergabe',
  auto_play_fade: 'Aus- / Einblenden bei Auto-Wiedergabe',
  manual_crossfade: 'Manuelles Crossfade',
  reset_data: 'DATEN ZURÜCKSETZEN',
  reset_data_desc: 'Alle Ihre Daten werden zurückgesetzt und die Einstellungen der Erstinstallation wiederhergestellt.',
  // List section
  list_view_mode: 'Ansicht',
  list_view_standard: 'Standard',
  list_view_smart: 'Intelligent',
  left_panel_width: 'Breite des linken Bereichs',
  list_font_size: 'Schriftgröße',
  list_row_height: 'Zeilenhöhe der Liste',
  list_icon_size: 'Symbolgröße',
  list_text_color: 'Textfarbe',
  highlight_color: 'Farbe der Zeilenmarkierung',
  lyrics_icon_color: 'Symbolfarbe Texte',
  infra_icon_color: 'Symbolfarbe Songs',
  // Lyrics section
  lyrics_font_size: 'Schriftgröße',
  lyrics_text_color: 'Textfarbe',
  chord_color: 'Akkordfarbe',
  chord_font_weight: 'Schriftstärke der Akkorde',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Fett',
  // Auto-link section
  auto_link_btn: 'ABGLEICHEN',
  auto_link_success: 'Automatischer Abgleich abgeschlossen: {count} neue Verknüpfungen erstellt.',
  auto_link_no_match: 'Keine neuen Übereinstimmungen gefunden.',
  // Backup section
  backup: 'SICHERN',
  backup_description: 'Speichert alle Einstellungen, Zusatzinformationen und Songtext-Verknüpfungen in einer Datei.',
  restore_backup: 'WIEDERHERSTELLEN',
  restore_description: 'Stellt alle Daten aus einer zuvor erstellten Sicherungsdatei wieder her.',
  backup_success: 'Sicherung erfolgreich erstellt.',
  backup_error: 'Beim Sichern ist ein Fehler aufgetreten.',
  restore_success: 'Sicherung erfolgreich wiederhergestellt. Die Anwendung wird neu gestartet...',
  restore_error: 'Beim Wiederherstellen der Sicherung ist ein Fehler aufgetreten. Die Datei ist möglicherweise beschädigt.',
  restore_mirror_error: 'Die Sicherung konnte nicht in den Datenordner des Programms geschrieben werden, daher wurde nichts wiederhergestellt.',
  reset_partly_failed: 'Die Daten wurden nur teilweise zurückgesetzt: Der Einstellungsordner konnte nicht vollständig entfernt werden. Daraus gelöscht: {names}. Alles andere wurde beibehalten.',
  // Footer and reset confirmation
  apply_defaults: 'STANDARD',
  reset_backup_warn: 'Bitte sichern Sie zuerst Ihre Daten.',
  reset_backup_btn: 'SICHERN',
  reset_confirm_desc: '** ACHTUNG ** Wenn Sie die Daten zurücksetzen, werden alle gespeicherten Daten gelöscht und die Einstellungen der Erstinstallation wiederhergestellt. Sind Sie sicher?',
  reset_cancel_btn: 'ABBRECHEN',
  reset_yes_btn: 'JA',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.TEXTE',
  infra_mode: '2.SONGS',
  mark_chord: 'Akkord wählen',
  remove_chord: 'Akkord entfernen',
  bulk_chord: 'Alle Akkorde',
  no_lyrics_linked_warning: 'Keine Datei verknüpft, Bearbeiten nicht möglich',
  no_lyrics_folder_selected: 'Bitte wählen Sie zuerst einen Songtext-Ordner.',
  // Read only by the desktop layout.
  change_language: 'Sprache ändern',
  minimize_window: 'MINIMIEREN',
  close_window: 'SCHLIESSEN',
  select_lyrics_for: 'Songtext wählen für',
  no_lyrics_linked_simple: 'Kein Songtext verknüpft',
  no_song_selected: 'Kein Song ausgewählt',
  original_db: 'Orig. dB',
  new_db: 'Neu dB',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'TEXTE',
  infra_mode: 'SONGS',
  mark_chord: 'Akkord markieren',
  remove_chord: 'Akkord entfernen',
  bulk_chord: 'AKKORDE',
  no_lyrics_linked_warning: 'Mit diesem Song ist noch keine Songtextdatei verknüpft. Verknüpfen Sie zuerst eine Songtextdatei, um zu bearbeiten.',
  no_lyrics_folder_selected: 'Bitte wählen Sie zuerst unter Einstellungen (linker Bereich) einen Songtext-Ordner.',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Songtext bearbeiten',
  add_folder_message: 'Fügen Sie der Liste mit dem Symbol „Ordner hinzufügen“ einen Ordner hinzu.',
  no_lyrics_linked: 'Kein Songtext verknüpft',
  no_lyrics_found: 'Kein Songtext gefunden.',
  search_commit_button: 'SUCHEN',
  // Folder and file picker and folder checks
  folder_selector_title: 'Ordner wählen',
  folder_selector_confirm_button: 'Ordner wählen',
  link_lyrics_title: 'Songtext mit Song verknüpfen',
  link_lyrics_confirm_button: 'Songtext verknüpfen',
  extra_sound_set_title: 'Zusatzklang-Set wählen',
  extra_sound_set_confirm_button: 'Set wählen',
  extra_sound_single_title: 'Zusatzklang wählen',
  extra_sound_single_confirm_button: 'Klang wählen',
  folder_selector_manual_nav: 'Manuelle Navigation',
  folder_selector_internal_storage: 'Interner Speicher',
  folder_selector_cancel_button: 'Abbrechen',
  lyrics_folder_error: 'Dem Textmodus können nur Ordner mit txt-Dateien hinzugefügt werden.',
  songs_folder_error: 'Dem Songmodus können nur Ordner mit ‘mp3, wav, flac, m4a, aac, ogg’-Dateien hinzugefügt werden.',
  extra_sounds_folder_error: 'Als Zusatzklänge können nur Ordner mit ‘mp3, wav, flac, m4a, aac, ogg’-Dateien hinzugefügt werden.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Vollständiger Dateizugriff erforderlich',
  storage_permission_text: "Damit Ihre Songordner durchsucht und Listen geladen werden können, müssen Sie in den Android-Systemeinstellungen die Berechtigung 'Zugriff auf alle Dateien' erteilen.",
  storage_permission_btn: 'Zu den Einstellungen und erlauben',
  storage_permission_hint: 'Hinweis: Ohne diese Berechtigung kann nicht auf Songordner auf externen Laufwerken oder Speicherkarten zugegriffen werden.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LISTE',
  auto_play_mode_potbori: 'POTPOURRI',
  eq_save_success: 'Einstellungen gespeichert.',
  song_name_placeholder: 'Songname',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Prompter (Seitenscrollen)',
  prompter_enabled: 'Seitenscrollen',
  prompter_speed: 'Scrollgeschwindigkeit',
  prompter_desc: 'Lässt den Songtext automatisch scrollen. Mit A starten/stoppen, mit Alt+A zum Anfang springen.',
  prompter_tip: 'Tipp: Die Scrollgeschwindigkeit ändern Sie mit A + (+/-).',
  // Auto-link
  auto_link_desc: 'Durchsucht die gesamte Bibliothek und verknüpft Songs und Songtexte mit gleichem Dateinamen automatisch.',
  auto_link_tip: 'Songs und Songtexte mit gleichem Namen, etwa aaa.txt → aaa.mp3, werden automatisch abgeglichen.',
  // Settings sections
  general: 'Allgemein',
  list_menu: 'Listenmenü (linker Bereich)',
  lyrics_right_panel: 'Songtexte (rechter Bereich)',
  song_lyrics_matching: 'Abgleich Songs und Songtexte',
  backup_restore: 'Sicherung',
  // Library-wide casing
  lyrics_uppercase_label: 'Alle Songtexte in Großbuchstaben',
  lyrics_uppercase_btn: 'GROSS',
  lyrics_normal_label: 'Alle Songtexte in normaler Schreibung',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Konvertiert alle Songtexte in Ihrer Bibliothek dauerhaft in GROSSBUCHSTABEN. Akkordzeilen und Akkorde in Klammern ([Am] etc.) bleiben erhalten.',
  lyrics_normal_desc: 'Konvertiert alle Songtexte in Ihrer Bibliothek dauerhaft in normale Satzschreibung. Akkordzeilen und Akkorde in Klammern ([Am] etc.) bleiben erhalten.',
  lyrics_casing_confirm_upper: 'Alle Songtextdateien in Ihrer Bibliothek werden in GROSSBUCHSTABEN umgewandelt. Dieser Vorgang ist dauerhaft und kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?',
  lyrics_casing_confirm_normal: 'Alle Songtextdateien in Ihrer Bibliothek werden in NORMALE Satzschreibung umgewandelt. Dieser Vorgang ist dauerhaft und kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?',
  lyrics_casing_success_upper: '{count} Songtextdateien wurden in GROSSBUCHSTABEN umgewandelt.',
  lyrics_casing_success_normal: '{count} Songtextdateien wurden in NORMALE Schreibung umgewandelt.',
  lyrics_casing_error: 'Bei der Umwandlung ist ein Fehler aufgetreten.',
  // Casing dialogs
  dialog_yes: 'Ja',
  dialog_no: 'Nein',
  dialog_ok: 'OK',
};

export const de: LanguageMessages = { base, desktop, tablet, supplement };
