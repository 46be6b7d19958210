// French texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'RECHERCHE',
  search_placeholder: 'Rechercher...',
  filter_button: 'FILTRER',
  help_title: 'AIDE',
  loading_folder: 'Chargement du dossier...',
  // File-info and filter panels
  extra_information: 'INFORMATIONS SUPPLÉMENTAIRES',
  filter_extra_information: 'CHERCHER DANS LES INFOS',
  ton: 'TONALITÉ',
  ritim: 'RYTHME',
  tempo: 'TEMPO',
  grup: 'GROUPE',
  // Help viewer
  help_dont_show_again: 'Ne pas afficher au démarrage',
  // Shared buttons
  save: 'ENREGISTRER',
  cancel: 'Annuler',
  // Lyrics panel
  linked_lyrics_not_found: 'Fichier de paroles lié introuvable.',
  save_error: "Erreur d'enregistrement !",
  // Lyrics editor
  auto_detect_title: 'Détecter automatiquement tous les accords',
  // Notices over the read-only editor
  editor_unreadable_warning: "Ce fichier de paroles n'a pas pu être lu, il ne peut donc pas être modifié.",
  editor_not_text_warning: "Ce fichier n'est pas un texte brut pouvant être enregistré sans risque, il ne peut donc pas être modifié.",
  // Data reset
  reset_failed: "Les données n'ont pas été réinitialisées : le dossier des paramètres n'a pas pu être supprimé. Rien n'a été effacé.",
  // Trimming
  bulk_trim_lyrics: 'Supprimer les espaces en début et en fin',
  bulk_trim_button: 'NETTOYER',
  bulk_trim_confirm: 'Les espaces et lignes vides en début et en fin de tous les fichiers de paroles seront supprimés. Êtes-vous sûr ?',
  bulk_trim_success: 'Nettoyage terminé avec succès',
  files_processed: 'fichiers traités',
  files_modified: 'fichiers modifiés',
  files_skipped: 'fichiers ignorés',
  files_failed: 'fichiers en échec',
  bulk_trim_error: 'Une erreur est survenue pendant le nettoyage.',
  // Casing busy label
  processing_label: 'Traitement...',
  // Library-wide tasks
  library_task_busy: "Une autre opération portant sur toute la bibliothèque est en cours. Veuillez attendre qu'elle se termine.",
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: "Ce fichier de paroles dépasse 4 Mo, il n'est donc pas ouvert.",
  tool_files_left_one: '{count} fichier laissé tel quel :',
  tool_files_left_other: '{count} fichiers laissés tels quels :',
  tool_folders_left_one: "{count} dossier n'a pas pu être lu :",
  tool_folders_left_other: "{count} dossiers n'ont pas pu être lus :",
  skip_reason_changed: 'modifié depuis sa lecture',
  skip_reason_outside: 'le lien mène hors du dossier des paroles',
  skip_reason_encoding: 'encodage incertain',
  skip_reason_unreadable: 'illisible',
  skip_reason_write_failed: 'écriture impossible',
  skip_more_names: 'et {count} de plus',
  // Player bar and indicators
  play_pause: 'Lecture/Pause',
  transpose_down: 'Transposer vers le bas',
  transpose_up: 'Transposer vers le haut',
  playback_speed_label: 'VITESSE DE LECTURE',
  song_play_failed: 'Impossible de lire la chanson.',
  // Equaliser panel
  eq_panel_title: 'ÉGALISEUR 3 BANDES',
  bass: 'Graves',
  mid: 'Médiums',
  tiz: 'Aigus',
  transpose_volume_gain: 'Volume',
  // Auto-play
  auto_play: 'LECTURE AUTO',
  song_count: '{count} chansons',
  song_count_one: '{count} chanson',
  // Volume adjuster
  volume_adjuster_title: 'NIVELEUR DE VOLUME',
  volume_adjuster_mode_list: 'LISTE',
  volume_adjuster_mode_song: 'CHANSON',
  analyze_button: 'ANALYSER',
  analyzing: 'Analyse...',
  target_db_label: 'dB cible',
  apply_button: 'APPLIQUER',
  // Extra-sounds panel
  extra_sounds: 'SONS SUPPLÉMENTAIRES',
  load_sound_set: 'Charger un jeu de 6 sons',
  save_to_song: 'Enregistrer pour cette chanson/ce fichier de paroles uniquement',
  save_global: 'Enregistrer pour toutes les chansons/tous les fichiers de paroles (par défaut global)',
  extra_sound_prefix: 'Son suppl.',
  load_sound: 'Charger un fichier audio',
  clear_sound: "Retirer l'audio",
  bpm_settings: 'Analyse et réglages BPM',
  // Sound editor
  bpm_analysis_title: 'Analyse BPM et réglage fin',
  unknown_sound: 'Son inconnu',
  original_bpm_prefix: "BPM d'origine : ",
  play_preview: 'Écouter',
  stop_preview: 'Arrêter',
  bpm_label: 'Réglage BPM (3 chiffres)',
  gain_label: 'Gain (volume)',
  transpose_label: 'Transposition',
  transpose_volume_label: 'Volume en transposition',
  // Window and sections
  settings_title: 'PARAMÈTRES',
  // General section
  keyboard_key: 'Dans quelle tonalité votre clavier est-il réglé ?',
  keyboard_key_all: 'Toutes les tonalités',
  countdown_timer_label: 'Compte à rebours de lecture',
  auto_play_fade: 'Fondu de sortie / d\'entrée en lecture auto',
  manual_crossfade: 'Fondu enchaîné manuel',
  reset_data: 'RÉINITIALISER LES DONNÉES',
  reset_data_desc: "Toutes vos données seront réinitialisées et les paramètres d'installation d'origine rétablis.",
  // List section
  list_view_mode: "Mode d'affichage",
  list_view_standard: 'Standard',
  list_view_smart: 'Intelligent',
  left_panel_width: 'Largeur du panneau gauche',
  list_font_size: 'Taille de police',
  list_row_height: 'Hauteur des lignes',
  list_icon_size: 'Taille des icônes',
  list_text_color: 'Couleur du texte',
  highlight_color: 'Couleur de surlignage',
  lyrics_icon_color: "Couleur de l'icône des paroles",
  infra_icon_color: "Couleur de l'icône des chansons",
  // Lyrics section
  lyrics_font_size: 'Taille de police',
  lyrics_text_color: 'Couleur du texte',
  chord_color: 'Couleur des accords',
  chord_font_weight: 'Graisse des accords',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Gras',
  // Auto-link section
  auto_link_btn: 'ASSOCIER',
  auto_link_success: 'Association automatique terminée : {count} nouveaux liens créés.',
  auto_link_no_match: 'Aucune nouvelle correspondance trouvée.',
  // Backup section
  backup: 'SAUVEGARDER',
  backup_description: 'Enregistre tous les paramètres, les informations supplémentaires et les liens de paroles dans un fichier.',
  restore_backup: 'RESTAURER',
  restore_description: 'Restaure toutes les données à partir d\'un fichier de sauvegarde créé auparavant.',
  backup_success: 'Sauvegarde créée avec succès.',
  backup_error: 'Une erreur est survenue pendant la sauvegarde.',
  restore_success: "Sauvegarde restaurée avec succès. L'application redémarre...",
  restore_error: 'Une erreur est survenue lors de la restauration. Le fichier est peut-être endommagé.',
  restore_mirror_error: "La sauvegarde n'a pas pu être écrite dans le dossier de données du programme, rien n'a donc été restauré.",
  reset_partly_failed: "Les données n'ont été réinitialisées qu'en partie : le dossier des paramètres n'a pas pu être supprimé entièrement. Effacé de ce dossier : {names}. Tout le reste a été conservé.",
  // Footer and reset confirmation
  apply_defaults: 'PAR DÉFAUT',
  reset_backup_warn: "Veuillez d'abord sauvegarder vos données.",
  reset_backup_btn: 'SAUVEGARDER',
  reset_confirm_desc: "** ATTENTION ** Si vous réinitialisez les données, toutes les données enregistrées seront supprimées et les paramètres d'installation d'origine rétablis. Êtes-vous sûr ?",
  reset_cancel_btn: 'ANNULER',
  reset_yes_btn: 'OUI',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.PAROLES',
  infra_mode: '2.CHANSONS',
  mark_chord: 'Choisir accord',
  remove_chord: "Retirer l'accord",
  bulk_chord: 'Accords en bloc',
  no_lyrics_linked_warning: 'Aucun fichier lié, modification impossible',
  no_lyrics_folder_selected: "Veuillez d'abord choisir un dossier de paroles.",
  // Read only by the desktop layout.
  change_language: 'Changer de langue',
  minimize_window: 'RÉDUIRE',
  close_window: 'FERMER',
  select_lyrics_for: 'Choisir les paroles de',
  no_lyrics_linked_simple: 'Paroles non liées',
  no_song_selected: 'Aucune chanson choisie',
  original_db: 'dB orig.',
  new_db: 'Nouv. dB',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'PAROLES',
  infra_mode: 'CHANSONS',
  mark_chord: "Marquer l'accord",
  remove_chord: "Retirer l'accord",
  bulk_chord: 'ACCORDS',
  no_lyrics_linked_warning: "Aucun fichier de paroles n'est encore lié à cette chanson. Liez un fichier de paroles avant de modifier.",
  no_lyrics_folder_selected: "Veuillez d'abord choisir un dossier de paroles dans Paramètres (panneau gauche).",
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Modifier les paroles',
  add_folder_message: "Ajoutez un dossier à la liste avec l'icône Ajouter un dossier.",
  no_lyrics_linked: 'Paroles non liées',
  no_lyrics_found: 'Aucune parole trouvée.',
  search_commit_button: 'RECHERCHER',
  // Folder and file picker and folder checks
  folder_selector_title: 'Choisir un dossier',
  folder_selector_confirm_button: 'Choisir ce dossier',
  link_lyrics_title: 'Lier des paroles à la chanson',
  link_lyrics_confirm_button: 'Lier les paroles',
  extra_sound_set_title: 'Choisir un jeu de sons supplémentaires',
  extra_sound_set_confirm_button: 'Choisir ce jeu',
  extra_sound_single_title: 'Choisir un son supplémentaire',
  extra_sound_single_confirm_button: 'Choisir ce son',
  folder_selector_manual_nav: 'Navigation manuelle',
  folder_selector_internal_storage: 'Stockage interne',
  folder_selector_cancel_button: 'Annuler',
  lyrics_folder_error: 'Seuls les dossiers contenant des fichiers txt peuvent être ajoutés au mode paroles.',
  songs_folder_error: 'Seuls les dossiers contenant des fichiers ‘mp3, wav, flac, m4a, aac, ogg’ peuvent être ajoutés au mode chansons.',
  extra_sounds_folder_error: 'Seuls les dossiers contenant des fichiers ‘mp3, wav, flac, m4a, aac, ogg’ peuvent être ajoutés comme sons supplémentaires.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Accès complet aux fichiers requis',
  storage_permission_text: "Pour analyser vos dossiers de chansons et charger les listes, vous devez accorder l'autorisation 'Accès à tous les fichiers' dans les paramètres système d'Android.",
  storage_permission_btn: 'Ouvrir les paramètres et autoriser',
  storage_permission_hint: 'Remarque : sans cette autorisation, les dossiers de chansons sur disques ou cartes mémoire externes sont inaccessibles.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LISTE',
  auto_play_mode_potbori: 'POT-POURRI',
  eq_save_success: 'Réglages enregistrés.',
  song_name_placeholder: 'Nom de la chanson',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Prompteur (défilement de page)',
  prompter_enabled: 'Défilement de page',
  prompter_speed: 'Vitesse de défilement',
  prompter_desc: 'Fait défiler les paroles automatiquement. Appuyez sur A pour démarrer/arrêter, Alt+A pour revenir en haut.',
  prompter_tip: 'Astuce : vous pouvez changer la vitesse de défilement avec A + (+/-).',
  // Auto-link
  auto_link_desc: 'Analyse toute la bibliothèque et lie automatiquement les chansons et les paroles qui ont le même nom de fichier.',
  auto_link_tip: 'Les chansons et paroles de même nom, comme aaa.txt → aaa.mp3, sont associées automatiquement.',
  // Settings sections
  general: 'Général',
  list_menu: 'Menu de liste (panneau gauche)',
  lyrics_right_panel: 'Paroles (panneau droit)',
  song_lyrics_matching: 'Association chansons-paroles',
  backup_restore: 'Sauvegarde',
  // Library-wide casing
  lyrics_uppercase_label: 'Toutes les paroles en majuscules',
  lyrics_uppercase_btn: 'MAJUSCULES',
  lyrics_normal_label: 'Toutes les paroles en casse normale',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Convertit définitivement toutes les paroles de votre bibliothèque en MAJUSCULES. Les lignes d\'accords et les accords entre crochets ([Am] etc.) sont conservés.',
  lyrics_normal_desc: 'Convertit définitivement toutes les paroles de votre bibliothèque en casse de phrase. Les lignes d\'accords et les accords entre crochets ([Am] etc.) sont conservés.',
  lyrics_casing_confirm_upper: 'Tous les fichiers de paroles de votre bibliothèque seront convertis en MAJUSCULES. Cette action est permanente et ne peut être annulée. Voulez-vous continuer ?',
  lyrics_casing_confirm_normal: 'Tous les fichiers de paroles de votre bibliothèque seront convertis en casse NORMALE (casse de phrase). Cette action est permanente et ne peut être annulée. Voulez-vous continuer ?',
  lyrics_casing_success_upper: '{count} fichiers de paroles ont été convertis en MAJUSCULES.',
  lyrics_casing_success_normal: '{count} fichiers de paroles ont été convertis en casse NORMALE.',
  lyrics_casing_error: 'Une erreur est survenue pendant la conversion.',
  // Casing dialogs
  dialog_yes: 'Oui',
  dialog_no: 'Non',
  dialog_ok: 'OK',
};

export const fr: LanguageMessages = { base, desktop, tablet, supplement };
