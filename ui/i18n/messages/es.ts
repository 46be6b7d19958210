// Spanish texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'BUSCAR',
  search_placeholder: 'Buscar...',
  filter_button: 'FILTRAR',
  help_title: 'AYUDA',
  loading_folder: 'Cargando carpeta...',
  // File-info and filter panels
  extra_information: 'INFORMACIÓN ADICIONAL',
  filter_extra_information: 'BUSCAR INFO ADICIONAL',
  ton: 'TONALIDAD',
  ritim: 'RITMO',
  tempo: 'TEMPO',
  grup: 'GRUPO',
  // Help viewer
  help_dont_show_again: 'No mostrar al iniciar',
  // Shared buttons
  save: 'GUARDAR',
  cancel: 'Cancelar',
  // Lyrics panel
  linked_lyrics_not_found: 'No se encontró el archivo de letra vinculado.',
  save_error: '¡Error al guardar!',
  // Lyrics editor
  auto_detect_title: 'Detectar todos los acordes automáticamente',
  // Notices over the read-only editor
  editor_unreadable_warning: 'No se pudo leer este archivo de letra, por lo que no se puede editar.',
  editor_not_text_warning: 'Este archivo no es texto sin formato que pueda guardarse de forma segura, por lo que no se puede editar.',
  // Data reset
  reset_failed: 'Los datos no se restablecieron: no se pudo eliminar la carpeta de ajustes. No se borró nada.',
  // Trimming
  bulk_trim_lyrics: 'Limpiar espacios al inicio y al final',
  bulk_trim_button: 'LIMPIAR',
  bulk_trim_confirm: 'Se limpiarán los espacios y líneas vacías al inicio y al final de todos los archivos de letras. ¿Está seguro?',
  bulk_trim_success: 'Limpieza completada con éxito',
  files_processed: 'archivos procesados',
  files_modified: 'archivos modificados',
  files_skipped: 'archivos omitidos',
  files_failed: 'archivos con error',
  bulk_trim_error: 'Se produjo un error durante la limpieza.',
  // Casing busy label
  processing_label: 'Procesando...',
  // Library-wide tasks
  library_task_busy: 'Hay otra operación en curso sobre toda la biblioteca. Espere a que termine.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'Este archivo de letra pesa más de 4 MB, por eso no se abre.',
  tool_files_left_one: '{count} archivo se dejó como estaba:',
  tool_files_left_other: '{count} archivos se dejaron como estaban:',
  tool_folders_left_one: 'No se pudo leer {count} carpeta:',
  tool_folders_left_other: 'No se pudieron leer {count} carpetas:',
  skip_reason_changed: 'cambió después de leerlo',
  skip_reason_outside: 'el enlace apunta fuera de la carpeta de letras',
  skip_reason_encoding: 'codificación no segura',
  skip_reason_unreadable: 'no se pudo leer',
  skip_reason_write_failed: 'no se pudo escribir',
  skip_more_names: 'y {count} más',
  // Player bar and indicators
  play_pause: 'Reproducir/Pausa',
  transpose_down: 'Transponer hacia abajo',
  transpose_up: 'Transponer hacia arriba',
  playback_speed_label: 'VELOCIDAD DE REPRODUCCIÓN',
  song_play_failed: 'No se pudo reproducir la canción.',
  // Equaliser panel
  eq_panel_title: 'EQ DE 3 BANDAS',
  bass: 'Graves',
  mid: 'Medios',
  tiz: 'Agudos',
  transpose_volume_gain: 'Volumen',
  // Auto-play
  auto_play: 'REPRODUCCIÓN AUTOMÁTICA',
  song_count: '{count} canciones',
  song_count_one: '{count} canción',
  // Volume adjuster
  volume_adjuster_title: 'NIVELADOR DE VOLUMEN',
  volume_adjuster_mode_list: 'LISTA',
  volume_adjuster_mode_song: 'CANCIÓN',
  analyze_button: 'ANALIZAR',
  analyzing: 'Analizando...',
  target_db_label: 'dB objetivo',
  apply_button: 'APLICAR',
  // Extra-sounds panel
  extra_sounds: 'SONIDOS EXTRA',
  load_sound_set: 'Cargar un set de 6 sonidos',
  save_to_song: 'Guardar solo en esta canción/archivo de letra',
  save_global: 'Guardar en todas las canciones/archivos de letra (predeterminado global)',
  extra_sound_prefix: 'Sonido extra',
  load_sound: 'Cargar archivo de audio',
  clear_sound: 'Quitar audio',
  bpm_settings: 'Análisis y ajustes de BPM',
  // Sound editor
  bpm_analysis_title: 'Análisis y ajuste fino de BPM',
  unknown_sound: 'Sonido desconocido',
  original_bpm_prefix: 'BPM original: ',
  play_preview: 'Escuchar',
  stop_preview: 'Detener',
  bpm_label: 'Ajuste de BPM (3 dígitos)',
  gain_label: 'Ganancia (volumen)',
  transpose_label: 'Transposición',
  transpose_volume_label: 'Volumen al transponer',
  // Window and sections
  settings_title: 'AJUSTES',
  // General section
  keyboard_key: '¿En qué tonalidad está ajustado su teclado?',
  keyboard_key_all: 'Todas las tonalidades',
  countdown_timer_label: 'Cuenta atrás de reproducción',
  auto_play_fade: 'Fundido de salida / entrada en reproducción automática',
  manual_crossfade: 'Fundido cruzado manual',
  reset_data: 'RESTABLECER DATOS',
  reset_data_desc: 'Todos sus datos se restablecerán y se volverá a la configuración inicial de instalación.',
  // List section
  list_view_mode: 'Modo de vista',
  list_view_standard: 'Estándar',
  list_view_smart: 'Inteligente',
  left_panel_width: 'Ancho del panel izquierdo',
  list_font_size: 'Tamaño de fuente',
  list_row_height: 'Altura de fila de la lista',
  list_icon_size: 'Tamaño de iconos',
  list_text_color: 'Color del texto',
  highlight_color: 'Color de resaltado de fila',
  lyrics_icon_color: 'Color del icono de letras',
  infra_icon_color: 'Color del icono de canciones',
  // Lyrics section
  lyrics_font_size: 'Tamaño de fuente',
  lyrics_text_color: 'Color del texto',
  chord_color: 'Color de acordes',
  chord_font_weight: 'Grosor de fuente de acordes',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Negrita',
  // Auto-link section
  auto_link_btn: 'EMPAREJAR',
  auto_link_success: 'Emparejamiento automático completado: {count} vínculos nuevos creados.',
  auto_link_no_match: 'No se encontraron coincidencias nuevas.',
  // Backup section
  backup: 'COPIA DE SEGURIDAD',
  backup_description: 'Guarda todos los ajustes, la información adicional y los vínculos de letras en un archivo.',
  restore_backup: 'RESTAURAR',
  restore_description: 'Restaura todos los datos desde un archivo de copia de seguridad creado antes.',
  backup_success: 'Copia de seguridad creada con éxito.',
  backup_error: 'Se produjo un error al crear la copia de seguridad.',
  restore_success: 'Copia de seguridad restaurada con éxito. La aplicación se está reiniciando...',
  restore_error: 'Se produjo un error al restaurar la copia de seguridad. Puede que el archivo esté dañado.',
  restore_mirror_error: 'No se pudo escribir la copia de seguridad en la carpeta de datos del programa, por lo que no se restauró nada.',
  reset_partly_failed: 'Los datos solo se restablecieron en parte: no se pudo eliminar por completo la carpeta de configuración. Se borró de ella: {names}. Todo lo demás se conservó.',
  // Footer and reset confirmation
  apply_defaults: 'PREDETERMINADO',
  reset_backup_warn: 'Primero haga una copia de seguridad de sus datos.',
  reset_backup_btn: 'COPIA DE SEGURIDAD',
  reset_confirm_desc: '** ADVERTENCIA ** Si restablece los datos, se borrarán todos los datos guardados y se volverá a la configuración inicial de instalación. ¿Está seguro?',
  reset_cancel_btn: 'CANCELAR',
  reset_yes_btn: 'SÍ',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.LETRAS',
  infra_mode: '2.CANCIONES',
  mark_chord: 'Seleccionar acorde',
  remove_chord: 'Quitar acorde',
  bulk_chord: 'Acordes en bloque',
  no_lyrics_linked_warning: 'No hay archivo vinculado, no se puede editar',
  no_lyrics_folder_selected: 'Primero seleccione una carpeta de letras.',
  // Read only by the desktop layout.
  change_language: 'Cambiar idioma',
  minimize_window: 'MINIMIZAR',
  close_window: 'CERRAR',
  select_lyrics_for: 'Seleccionar letra para',
  no_lyrics_linked_simple: 'Letra no vinculada',
  no_song_selected: 'Ninguna canción seleccionada',
  original_db: 'dB orig.',
  new_db: 'dB nuevo',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'LETRAS',
  infra_mode: 'CANCIONES',
  mark_chord: 'Marcar acorde',
  remove_chord: 'Quitar acorde',
  bulk_chord: 'ACORDES',
  no_lyrics_linked_warning: 'Esta canción aún no tiene un archivo de letra vinculado. Vincule un archivo de letra antes de editar.',
  no_lyrics_folder_selected: 'Primero seleccione una carpeta de letras en Ajustes (panel izquierdo).',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Editar letra',
  add_folder_message: 'Añada una carpeta a la lista con el icono Añadir carpeta.',
  no_lyrics_linked: 'Letra no vinculada',
  no_lyrics_found: 'No se encontró ninguna letra.',
  search_commit_button: 'BUSCAR',
  // Folder and file picker and folder checks
  folder_selector_title: 'Seleccionar carpeta',
  folder_selector_confirm_button: 'Seleccionar carpeta',
  link_lyrics_title: 'Vincular letra a la canción',
  link_lyrics_confirm_button: 'Vincular letra',
  extra_sound_set_title: 'Seleccionar set de sonidos extra',
  extra_sound_set_confirm_button: 'Seleccionar set',
  extra_sound_single_title: 'Seleccionar sonido extra',
  extra_sound_single_confirm_button: 'Seleccionar sonido',
  folder_selector_manual_nav: 'Navegación manual',
  folder_selector_internal_storage: 'Almacenamiento interno',
  folder_selector_cancel_button: 'Cancelar',
  lyrics_folder_error: 'Al modo letras solo se pueden añadir carpetas con archivos txt.',
  songs_folder_error: 'Al modo canciones solo se pueden añadir carpetas con archivos ‘mp3, wav, flac, m4a, aac, ogg’.',
  extra_sounds_folder_error: 'Como sonidos extra solo se pueden añadir carpetas con archivos ‘mp3, wav, flac, m4a, aac, ogg’.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Se requiere acceso completo a archivos',
  storage_permission_text: "Para explorar sus carpetas de canciones y cargar las listas, debe conceder el permiso 'Acceso a todos los archivos' en los ajustes del sistema Android.",
  storage_permission_btn: 'Ir a Ajustes y permitir',
  storage_permission_hint: 'Nota: sin este permiso no se puede acceder a carpetas de canciones en discos o memorias externas.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LISTA',
  auto_play_mode_potbori: 'POPURRÍ',
  eq_save_success: 'Ajustes guardados.',
  song_name_placeholder: 'Nombre de la canción',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Teleprompter (desplazamiento de página)',
  prompter_enabled: 'Desplazamiento de página',
  prompter_speed: 'Velocidad de desplazamiento',
  prompter_desc: 'Hace que la letra se desplace automáticamente. Pulse A para iniciar/detener y Alt+A para volver al principio.',
  prompter_tip: 'Consejo: puede cambiar la velocidad de desplazamiento con A + (+/-).',
  // Auto-link
  auto_link_desc: 'Explora toda la biblioteca y vincula automáticamente canciones y letras con el mismo nombre de archivo.',
  auto_link_tip: 'Las canciones y letras con el mismo nombre, como aaa.txt → aaa.mp3, se emparejan automáticamente.',
  // Settings sections
  general: 'General',
  list_menu: 'Menú de lista (panel izquierdo)',
  lyrics_right_panel: 'Letras (panel derecho)',
  song_lyrics_matching: 'Emparejar canciones y letras',
  backup_restore: 'Copia de seguridad',
  // Library-wide casing
  lyrics_uppercase_label: 'Todas las letras en mayúsculas',
  lyrics_uppercase_btn: 'MAYÚSCULAS',
  lyrics_normal_label: 'Todas las letras en formato normal',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Convierte de forma permanente todas las letras de su biblioteca a MAYÚSCULAS. Se conservan las líneas de acordes y los acordes entre corchetes ([Am] etc.).',
  lyrics_normal_desc: 'Convierte de forma permanente todas las letras de su biblioteca a formato de oración. Se conservan las líneas de acordes y los acordes entre corchetes ([Am] etc.).',
  lyrics_casing_confirm_upper: 'Todos los archivos de letras de su biblioteca se convertirán a MAYÚSCULAS. Esta acción es permanente y no se puede deshacer. ¿Desea continuar?',
  lyrics_casing_confirm_normal: 'Todos los archivos de letras de su biblioteca se convertirán a formato NORMAL (tipo oración). Esta acción es permanente y no se puede deshacer. ¿Desea continuar?',
  lyrics_casing_success_upper: '{count} archivos de letras se han convertido a MAYÚSCULAS.',
  lyrics_casing_success_normal: '{count} archivos de letras se han convertido a formato NORMAL.',
  lyrics_casing_error: 'Se produjo un error durante la conversión.',
  // Casing dialogs
  dialog_yes: 'Sí',
  dialog_no: 'No',
  dialog_ok: 'Aceptar',
};

export const es: LanguageMessages = { base, desktop, tablet, supplement };
