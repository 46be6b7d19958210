// Dutch texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'ZOEKEN',
  search_placeholder: 'Zoeken...',
  filter_button: 'FILTEREN',
  help_title: 'HULP',
  loading_folder: 'Map wordt geladen...',
  // File-info and filter panels
  extra_information: 'EXTRA INFORMATIE',
  filter_extra_information: 'EXTRA INFO DOORZOEKEN',
  ton: 'TOONSOORT',
  ritim: 'RITME',
  tempo: 'TEMPO',
  grup: 'GROEP',
  // Help viewer
  help_dont_show_again: 'Niet tonen bij opstarten',
  // Shared buttons
  save: 'OPSLAAN',
  cancel: 'Annuleren',
  // Lyrics panel
  linked_lyrics_not_found: 'Gekoppeld tekstbestand niet gevonden.',
  save_error: 'Fout bij opslaan!',
  // Lyrics editor
  auto_detect_title: 'Alle akkoorden automatisch herkennen',
  // Notices over the read-only editor
  editor_unreadable_warning: 'Dit tekstbestand kon niet worden gelezen en kan daarom niet worden bewerkt.',
  editor_not_text_warning: 'Dit bestand is geen platte tekst die veilig kan worden opgeslagen en kan daarom niet worden bewerkt.',
  // Data reset
  reset_failed: 'De gegevens zijn niet teruggezet: de map met instellingen kon niet worden verwijderd. Er is niets gewist.',
  // Trimming
  bulk_trim_lyrics: 'Witruimte boven en onder verwijderen',
  bulk_trim_button: 'OPSCHONEN',
  bulk_trim_confirm: 'Witruimte aan het begin en einde van alle tekstbestanden wordt verwijderd. Weet u het zeker?',
  bulk_trim_success: 'Opschonen is voltooid',
  files_processed: 'bestanden verwerkt',
  files_modified: 'bestanden gewijzigd',
  files_skipped: 'bestanden overgeslagen',
  files_failed: 'bestanden mislukt',
  bulk_trim_error: 'Er is een fout opgetreden tijdens het opschonen.',
  // Casing busy label
  processing_label: 'Bezig...',
  // Library-wide tasks
  library_task_busy: 'Er loopt al een andere bewerking op de hele bibliotheek. Wacht tot deze klaar is.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'Dit tekstbestand is groter dan 4 MB en wordt daarom niet geopend.',
  tool_files_left_one: '{count} bestand is ongewijzigd gelaten:',
  tool_files_left_other: '{count} bestanden zijn ongewijzigd gelaten:',
  tool_folders_left_one: '{count} map kon niet worden gelezen:',
  tool_folders_left_other: '{count} mappen konden niet worden gelezen:',
  skip_reason_changed: 'gewijzigd sinds het lezen',
  skip_reason_outside: 'koppeling wijst buiten de tekstmap',
  skip_reason_encoding: 'codering niet zeker',
  skip_reason_unreadable: 'kon niet worden gelezen',
  skip_reason_write_failed: 'kon niet worden geschreven',
  skip_more_names: 'en nog {count}',
  // Player bar and indicators
  play_pause: 'Afspelen/Pauze',
  transpose_down: 'Omlaag transponeren',
  transpose_up: 'Omhoog transponeren',
  playback_speed_label: 'AFSPEELSNELHEID',
  song_play_failed: 'Het nummer kon niet worden afgespeeld.',
  // Equaliser panel
  eq_panel_title: '3-BANDS EQ',
  bass: 'Laag',
  mid: 'Midden',
  tiz: 'Hoog',
  transpose_volume_gain: 'Volume',
  // Auto-play
  auto_play: 'AUTOMATISCH AFSPELEN',
  song_count: '{count} nummers',
  song_count_one: '{count} nummer',
  // Volume adjuster
  volume_adjuster_title: 'VOLUMEBALANS',
  volume_adjuster_mode_list: 'LIJST',
  volume_adjuster_mode_song: 'NUMMER',
  analyze_button: 'ANALYSEREN',
  analyzing: 'Analyseren...',
  target_db_label: 'Doel-dB',
  apply_button: 'TOEPASSEN',
  // Extra-sounds panel
  extra_sounds: 'EXTRA GELUIDEN',
  load_sound_set: 'Set van 6 geluiden laden',
  save_to_song: 'Alleen voor dit nummer/tekstbestand opslaan',
  save_global: 'Voor alle nummers/tekstbestanden opslaan (algemene standaard)',
  extra_sound_prefix: 'Extra geluid',
  load_sound: 'Audiobestand laden',
  clear_sound: 'Audio verwijderen',
  bpm_settings: 'BPM-analyse en -instellingen',
  // Sound editor
  bpm_analysis_title: 'BPM-analyse en fijnafstemming',
  unknown_sound: 'Onbekend geluid',
  original_bpm_prefix: 'Oorspronkelijke BPM: ',
  play_preview: 'Voorbeluisteren',
  stop_preview: 'Stoppen',
  bpm_label: 'BPM-instelling (3 cijfers)',
  gain_label: 'Gain (volumeversterking)',
  transpose_label: 'Transponeren',
  transpose_volume_label: 'Volume bij transponeren',
  // Window and sections
  settings_title: 'INSTELLINGEN',
  // General section
  keyboard_key: 'Op welke toonsoort staat uw keyboard ingesteld?',
  keyboard_key_all: 'Alle toonsoorten',
  countdown_timer_label: 'Aftellen tijdens afspelen',
  auto_play_fade: 'Uit- / infaden bij automatisch afspelen',
  manual_crossfade: 'Handmatige crossfade',
  reset_data: 'GEGEVENS WISSEN',
  reset_data_desc: 'Al uw gegevens worden gewist en de instellingen van de eerste installatie worden hersteld.',
  // List section
  list_view_mode: 'Weergave',
  list_view_standard: 'Standaard',
  list_view_smart: 'Slim',
  left_panel_width: 'Breedte linkerpaneel',
  list_font_size: 'Lettergrootte',
  list_row_height: 'Rijhoogte lijst',
  list_icon_size: 'Pictogramgrootte',
  list_text_color: 'Tekstkleur',
  highlight_color: 'Markeerkleur regel',
  lyrics_icon_color: 'Pictogramkleur teksten',
  infra_icon_color: 'Pictogramkleur nummers',
  // Lyrics section
  lyrics_font_size: 'Lettergrootte',
  lyrics_text_color: 'Tekstkleur',
  chord_color: 'Akkoordkleur',
  chord_font_weight: 'Letterdikte akkoorden',
  font_weight_normal: 'Normaal',
  font_weight_bold: 'Vet',
  // Auto-link section
  auto_link_btn: 'KOPPELEN',
  auto_link_success: 'Automatisch koppelen voltooid: {count} nieuwe koppelingen gemaakt.',
  auto_link_no_match: 'Geen nieuwe overeenkomsten gevonden.',
  // Backup section
  backup: 'BACK-UP MAKEN',
  backup_description: 'Slaat alle instellingen, extra informatie en tekstkoppelingen op in een bestand.',
  restore_backup: 'HERSTELLEN',
  restore_description: 'Herstelt alle gegevens uit een eerder gemaakt back-upbestand.',
  backup_success: 'Back-up gemaakt.',
  backup_error: 'Er is een fout opgetreden tijdens de back-up.',
  restore_success: 'Back-up hersteld. De toepassing wordt opnieuw gestart...',
  restore_error: 'Er is een fout opgetreden bij het herstellen van de back-up. Het bestand is mogelijk beschadigd.',
  restore_mirror_error: 'De back-up kon niet naar de gegevensmap van het programma worden geschreven, dus er is niets hersteld.',
  reset_partly_failed: 'De gegevens zijn maar voor een deel gewist: de instellingenmap kon niet helemaal worden verwijderd. Eruit verwijderd: {names}. Al het andere is bewaard.',
  // Footer and reset confirmation
  apply_defaults: 'STANDAARD',
  reset_backup_warn: 'Maak eerst een back-up van uw gegevens.',
  reset_backup_btn: 'BACK-UP',
  reset_confirm_desc: '** WAARSCHUWING ** Als u de gegevens wist, worden alle opgeslagen gegevens verwijderd en worden de instellingen van de eerste installatie hersteld. Weet u het zeker?',
  reset_cancel_btn: 'ANNULEREN',
  reset_yes_btn: 'JA',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.TEKSTEN',
  infra_mode: '2.NUMMERS',
  mark_chord: 'Akkoord kiezen',
  remove_chord: 'Akkoord verwijderen',
  bulk_chord: 'Alle akkoorden',
  no_lyrics_linked_warning: 'Geen bestand gekoppeld, bewerken niet mogelijk',
  no_lyrics_folder_selected: 'Kies eerst een tekstmap.',
  // Read only by the desktop layout.
  change_language: 'Taal wijzigen',
  minimize_window: 'MINIMALISEREN',
  close_window: 'SLUITEN',
  select_lyrics_for: 'Tekst kiezen voor',
  no_lyrics_linked_simple: 'Geen tekst gekoppeld',
  no_song_selected: 'Geen nummer gekozen',
  original_db: 'Oorspr. dB',
  new_db: 'Nieuw dB',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'TEKSTEN',
  infra_mode: 'NUMMERS',
  mark_chord: 'Akkoord markeren',
  remove_chord: 'Akkoord verwijderen',
  bulk_chord: 'AKKOORDEN',
  no_lyrics_linked_warning: 'Er is nog geen tekstbestand aan dit nummer gekoppeld. Koppel eerst een tekstbestand voordat u gaat bewerken.',
  no_lyrics_folder_selected: 'Kies eerst een tekstmap onder Instellingen (linkerpaneel).',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Tekst bewerken',
  add_folder_message: 'Voeg met het pictogram Map toevoegen een map aan de lijst toe.',
  no_lyrics_linked: 'Geen tekst gekoppeld',
  no_lyrics_found: 'Geen tekst gevonden.',
  search_commit_button: 'ZOEKEN',
  // Folder and file picker and folder checks
  folder_selector_title: 'Map kiezen',
  folder_selector_confirm_button: 'Map kiezen',
  link_lyrics_title: 'Tekst aan nummer koppelen',
  link_lyrics_confirm_button: 'Tekst koppelen',
  extra_sound_set_title: 'Set extra geluiden kiezen',
  extra_sound_set_confirm_button: 'Set kiezen',
  extra_sound_single_title: 'Extra geluid kiezen',
  extra_sound_single_confirm_button: 'Geluid kiezen',
  folder_selector_manual_nav: 'Handmatig bladeren',
  folder_selector_internal_storage: 'Interne opslag',
  folder_selector_cancel_button: 'Annuleren',
  lyrics_folder_error: 'Aan de tekstmodus kunt u alleen mappen met txt-bestanden toevoegen.',
  songs_folder_error: 'Aan de nummermodus kunt u alleen mappen met ‘mp3, wav, flac, m4a, aac, ogg’-bestanden toevoegen.',
  extra_sounds_folder_error: 'Als extra geluiden kunt u alleen mappen met ‘mp3, wav, flac, m4a, aac, ogg’-bestanden toevoegen.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Volledige bestandstoegang vereist',
  storage_permission_text: "Om uw nummermappen te scannen en lijsten te laden, moet u in de Android-systeeminstellingen de toestemming 'Toegang tot alle bestanden' geven.",
  storage_permission_btn: 'Naar instellingen en toestaan',
  storage_permission_hint: 'Let op: zonder deze toestemming zijn nummermappen op externe schijven of geheugenkaarten niet bereikbaar.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LIJST',
  auto_play_mode_potbori: 'MEDLEY',
  eq_save_success: 'Instellingen opgeslagen.',
  song_name_placeholder: 'Naam van het nummer',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Prompter (pagina scrollen)',
  prompter_enabled: 'Pagina scrollen',
  prompter_speed: 'Scrollsnelheid',
  prompter_desc: 'Laat de tekst automatisch scrollen. Druk op A om te starten/stoppen, Alt+A om naar boven te gaan.',
  prompter_tip: 'Tip: u kunt de scrollsnelheid wijzigen met A + (+/-).',
  // Auto-link
  auto_link_desc: 'Doorzoekt de hele bibliotheek en koppelt nummers en teksten met dezelfde bestandsnaam automatisch.',
  auto_link_tip: 'Nummers en teksten met dezelfde naam, zoals aaa.txt → aaa.mp3, worden automatisch gekoppeld.',
  // Settings sections
  general: 'Algemeen',
  list_menu: 'Lijstmenu (linkerpaneel)',
  lyrics_right_panel: 'Teksten (rechterpaneel)',
  song_lyrics_matching: 'Nummers en teksten koppelen',
  backup_restore: 'Back-up',
  // Library-wide casing
  lyrics_uppercase_label: 'Alle teksten in hoofdletters',
  lyrics_uppercase_btn: 'HOOFDLETTERS',
  lyrics_normal_label: 'Alle teksten normaal',
  lyrics_normal_btn: 'NORMAAL',
  lyrics_uppercase_desc: 'Zet alle teksten in uw bibliotheek blijvend om naar HOOFDLETTERS. Akkoordregels en akkoorden tussen haken ([Am] enz.) blijven behouden.',
  lyrics_normal_desc: 'Zet alle teksten in uw bibliotheek blijvend om naar zinsopbouw (hoofdletter aan het begin). Akkoordregels en akkoorden tussen haken ([Am] enz.) blijven behouden.',
  lyrics_casing_confirm_upper: 'Alle tekstbestanden in uw bibliotheek worden omgezet naar HOOFDLETTERS. Deze actie is blijvend en kan niet ongedaan worden gemaakt. Wilt u doorgaan?',
  lyrics_casing_confirm_normal: 'Alle tekstbestanden in uw bibliotheek worden omgezet naar NORMAAL (hoofdletter aan het begin van de zin). Deze actie is blijvend en kan niet ongedaan worden gemaakt. Wilt u doorgaan?',
  lyrics_casing_success_upper: '{count} tekstbestanden zijn omgezet naar HOOFDLETTERS.',
  lyrics_casing_success_normal: '{count} tekstbestanden zijn omgezet naar NORMAAL.',
  lyrics_casing_error: 'Er is een fout opgetreden tijdens het conversieproces.',
  // Casing dialogs
  dialog_yes: 'Ja',
  dialog_no: 'Nee',
  dialog_ok: 'OK',
};

export const nl: LanguageMessages = { base, desktop, tablet, supplement };
