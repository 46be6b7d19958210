// Portuguese texts of both layouts.
import type { LanguageMessages, MessageTable } from '../types';

// Read by both layouts with one text.
const base: MessageTable = {
  // Header and left panel
  search_tooltip: 'PESQUISAR',
  search_placeholder: 'Pesquisar...',
  filter_button: 'FILTRAR',
  help_title: 'AJUDA',
  loading_folder: 'Carregando pasta...',
  // File-info and filter panels
  extra_information: 'INFORMAÇÕES EXTRAS',
  filter_extra_information: 'PESQUISAR INFORMAÇÕES EXTRAS',
  ton: 'TOM',
  ritim: 'RITMO',
  tempo: 'ANDAMENTO',
  grup: 'GRUPO',
  // Help viewer
  help_dont_show_again: 'Não mostrar ao iniciar',
  // Shared buttons
  save: 'SALVAR',
  cancel: 'Cancelar',
  // Lyrics panel
  linked_lyrics_not_found: 'Arquivo de letra vinculado não encontrado.',
  save_error: 'Erro ao salvar!',
  // Lyrics editor
  auto_detect_title: 'Detectar todos os acordes automaticamente',
  // Notices over the read-only editor
  editor_unreadable_warning: 'Não foi possível ler este arquivo de letra, por isso ele não pode ser editado.',
  editor_not_text_warning: 'Este arquivo não é um texto simples que possa ser salvo com segurança, por isso não pode ser editado.',
  // Data reset
  reset_failed: 'Os dados não foram redefinidos: não foi possível remover a pasta de configurações. Nada foi apagado.',
  // Trimming
  bulk_trim_lyrics: 'Limpar espaços no início e no fim',
  bulk_trim_button: 'LIMPAR',
  bulk_trim_confirm: 'Os espaços e linhas vazias no início e no fim de todos os arquivos de letras serão removidos. Tem certeza?',
  bulk_trim_success: 'Limpeza concluída com sucesso',
  files_processed: 'arquivos processados',
  files_modified: 'arquivos alterados',
  files_skipped: 'arquivos ignorados',
  files_failed: 'arquivos com falha',
  bulk_trim_error: 'Ocorreu um erro durante a limpeza.',
  // Casing busy label
  processing_label: 'Processando...',
  // Library-wide tasks
  library_task_busy: 'Outra operação em toda a biblioteca está em andamento. Aguarde até que ela termine.',
  // A lyrics file too large to open; what the library-wide tools left as it was, and why
  lyrics_file_too_large: 'Este arquivo de letra tem mais de 4 MB, por isso não é aberto.',
  tool_files_left_one: '{count} arquivo ficou como estava:',
  tool_files_left_other: '{count} arquivos ficaram como estavam:',
  tool_folders_left_one: 'Não foi possível ler {count} pasta:',
  tool_folders_left_other: 'Não foi possível ler {count} pastas:',
  skip_reason_changed: 'alterado depois de lido',
  skip_reason_outside: 'o link aponta para fora da pasta de letras',
  skip_reason_encoding: 'codificação incerta',
  skip_reason_unreadable: 'não pôde ser lido',
  skip_reason_write_failed: 'não pôde ser gravado',
  skip_more_names: 'e mais {count}',
  // Player bar and indicators
  play_pause: 'Reproduzir/Pausar',
  transpose_down: 'Transpor para baixo',
  transpose_up: 'Transpor para cima',
  playback_speed_label: 'VELOCIDADE DE REPRODUÇÃO',
  song_play_failed: 'Não foi possível reproduzir a música.',
  // Equaliser panel
  eq_panel_title: 'EQ DE 3 BANDAS',
  bass: 'Graves',
  mid: 'Médios',
  tiz: 'Agudos',
  transpose_volume_gain: 'Volume',
  // Auto-play
  auto_play: 'REPRODUÇÃO AUTOMÁTICA',
  song_count: '{count} músicas',
  song_count_one: '{count} música',
  // Volume adjuster
  volume_adjuster_title: 'NIVELADOR DE VOLUME',
  volume_adjuster_mode_list: 'LISTA',
  volume_adjuster_mode_song: 'MÚSICA',
  analyze_button: 'ANALISAR',
  analyzing: 'Analisando...',
  target_db_label: 'dB alvo',
  apply_button: 'APLICAR',
  // Extra-sounds panel
  extra_sounds: 'SONS EXTRAS',
  load_sound_set: 'Carregar conjunto de 6 sons',
  save_to_song: 'Salvar apenas nesta música/arquivo de letra',
  save_global: 'Salvar em todas as músicas/arquivos de letra (padrão global)',
  extra_sound_prefix: 'Som extra',
  load_sound: 'Carregar arquivo de áudio',
  clear_sound: 'Remover áudio',
  bpm_settings: 'Análise e ajustes de BPM',
  // Sound editor
  bpm_analysis_title: 'Análise e ajuste fino de BPM',
  unknown_sound: 'Som desconhecido',
  original_bpm_prefix: 'BPM original: ',
  play_preview: 'Ouvir',
  stop_preview: 'Parar',
  bpm_label: 'Ajuste de BPM (3 dígitos)',
  gain_label: 'Ganho (volume)',
  transpose_label: 'Transposição',
  transpose_volume_label: 'Volume na transposição',
  // Window and sections
  settings_title: 'CONFIGURAÇÕES',
  // General section
  keyboard_key: 'Em qual tom seu teclado está configurado?',
  keyboard_key_all: 'Todos os tons',
  countdown_timer_label: 'Contagem regressiva da reprodução',
  auto_play_fade: 'Fade-out / fade-in na reprodução automática',
  manual_crossfade: 'Crossfade manual',
  reset_data: 'REDEFINIR DADOS',
  reset_data_desc: 'Todos os seus dados serão redefinidos e as configurações iniciais de instalação serão restauradas.',
  // List section
  list_view_mode: 'Modo de exibição',
  list_view_standard: 'Padrão',
  list_view_smart: 'Inteligente',
  left_panel_width: 'Largura do painel esquerdo',
  list_font_size: 'Tamanho da fonte',
  list_row_height: 'Altura da linha da lista',
  list_icon_size: 'Tamanho dos ícones',
  list_text_color: 'Cor do texto',
  highlight_color: 'Cor de destaque da linha',
  lyrics_icon_color: 'Cor do ícone de letras',
  infra_icon_color: 'Cor do ícone de músicas',
  // Lyrics section
  lyrics_font_size: 'Tamanho da fonte',
  lyrics_text_color: 'Cor do texto',
  chord_color: 'Cor dos acordes',
  chord_font_weight: 'Espessura da fonte dos acordes',
  font_weight_normal: 'Normal',
  font_weight_bold: 'Negrito',
  // Auto-link section
  auto_link_btn: 'ASSOCIAR',
  auto_link_success: 'Associação automática concluída: {count} novos vínculos criados.',
  auto_link_no_match: 'Nenhuma nova correspondência encontrada.',
  // Backup section
  backup: 'FAZER BACKUP',
  backup_description: 'Salva todas as configurações, informações extras e vínculos de letras em um arquivo.',
  restore_backup: 'RESTAURAR',
  restore_description: 'Restaura todos os dados de um arquivo de backup criado anteriormente.',
  backup_success: 'Backup criado com sucesso.',
  backup_error: 'Ocorreu um erro durante o backup.',
  restore_success: 'Backup restaurado com sucesso. O aplicativo está reiniciando...',
  restore_error: 'Ocorreu um erro ao restaurar o backup. O arquivo pode estar corrompido.',
  restore_mirror_error: 'Não foi possível gravar o backup na pasta de dados do programa, por isso nada foi restaurado.',
  reset_partly_failed: 'Os dados foram redefinidos apenas em parte: não foi possível remover a pasta de configurações por completo. Excluído dela: {names}. Todo o resto foi mantido.',
  // Footer and reset confirmation
  apply_defaults: 'PADRÃO',
  reset_backup_warn: 'Faça primeiro um backup dos seus dados.',
  reset_backup_btn: 'FAZER BACKUP',
  reset_confirm_desc: '** ATENÇÃO ** Se você redefinir os dados, todos os dados salvos serão excluídos e as configurações iniciais de instalação serão restauradas. Tem certeza?',
  reset_cancel_btn: 'CANCELAR',
  reset_yes_btn: 'SIM',
};

const desktop: MessageTable = {
  // Worded for the desktop; the tablet has its own text for these keys.
  lyrics_mode: '1.LETRAS',
  infra_mode: '2.MÚSICAS',
  mark_chord: 'Selecionar acorde',
  remove_chord: 'Remover acorde',
  bulk_chord: 'Acordes em lote',
  no_lyrics_linked_warning: 'Nenhum arquivo vinculado, não é possível editar',
  no_lyrics_folder_selected: 'Selecione primeiro uma pasta de letras.',
  // Read only by the desktop layout.
  change_language: 'Mudar idioma',
  minimize_window: 'MINIMIZAR',
  close_window: 'FECHAR',
  select_lyrics_for: 'Selecionar letra para',
  no_lyrics_linked_simple: 'Letra não vinculada',
  no_song_selected: 'Nenhuma música selecionada',
  original_db: 'dB orig.',
  new_db: 'dB novo',
};

const tablet: MessageTable = {
  // Worded for the touch layout.
  lyrics_mode: 'LETRAS',
  infra_mode: 'MÚSICAS',
  mark_chord: 'Marcar acorde',
  remove_chord: 'Remover acorde',
  bulk_chord: 'ACORDES',
  no_lyrics_linked_warning: 'Ainda não há um arquivo de letra vinculado a esta música. Vincule um arquivo de letra antes de editar.',
  no_lyrics_folder_selected: 'Selecione primeiro uma pasta de letras em Configurações (painel esquerdo).',
  // Read only by the touch layout.
  // Header, list and lyrics panel
  edit_lyrics: 'Editar letra',
  add_folder_message: 'Adicione uma pasta à lista com o ícone Adicionar pasta.',
  no_lyrics_linked: 'Letra não vinculada',
  no_lyrics_found: 'Nenhuma letra encontrada.',
  search_commit_button: 'PESQUISAR',
  // Folder and file picker and folder checks
  folder_selector_title: 'Selecionar pasta',
  folder_selector_confirm_button: 'Selecionar pasta',
  link_lyrics_title: 'Vincular letra à música',
  link_lyrics_confirm_button: 'Vincular letra',
  extra_sound_set_title: 'Selecionar conjunto de sons extras',
  extra_sound_set_confirm_button: 'Selecionar conjunto',
  extra_sound_single_title: 'Selecionar som extra',
  extra_sound_single_confirm_button: 'Selecionar som',
  folder_selector_manual_nav: 'Navegação manual',
  folder_selector_internal_storage: 'Armazenamento interno',
  folder_selector_cancel_button: 'Cancelar',
  lyrics_folder_error: 'Só é possível adicionar ao modo letras pastas com arquivos txt.',
  songs_folder_error: 'Só é possível adicionar ao modo músicas pastas com arquivos ‘mp3, wav, flac, m4a, aac, ogg’.',
  extra_sounds_folder_error: 'Só é possível adicionar como sons extras pastas com arquivos ‘mp3, wav, flac, m4a, aac, ogg’.',
  // Storage-permission dialog (Android)
  storage_permission_title: 'Acesso total aos arquivos necessário',
  storage_permission_text: "Para verificar suas pastas de músicas e carregar as listas, você precisa conceder a permissão 'Acesso a todos os arquivos' nas configurações do sistema Android.",
  storage_permission_btn: 'Ir para Configurações e permitir',
  storage_permission_hint: 'Observação: sem esta permissão, não é possível acessar pastas de músicas em discos ou cartões de memória externos.',
  // Playback, equaliser and volume adjuster
  auto_play_mode_list: 'LISTA',
  auto_play_mode_potbori: 'POT-POURRI',
  eq_save_success: 'Configurações salvas.',
  song_name_placeholder: 'Nome da música',
};

// Carried by every layout and merged into both tables at load.
const supplement: MessageTable = {
  // Prompter
  prompter_title: 'Teleprompter (rolagem de página)',
  prompter_enabled: 'Rolagem de página',
  prompter_speed: 'Velocidade de rolagem',
  prompter_desc: 'Permite que as letras rolem automaticamente. Pressione A para iniciar/parar, Alt+A para voltar ao topo.',
  prompter_tip: 'Dica: você pode mudar a velocidade de rolagem com A + (+/-).',
  // Auto-link
  auto_link_desc: 'Verifica toda a biblioteca e vincula automaticamente músicas e letras com o mesmo nome de arquivo.',
  auto_link_tip: 'Músicas e letras com o mesmo nome, como aaa.txt → aaa.mp3, são associadas automaticamente.',
  // Settings sections
  general: 'Geral',
  list_menu: 'Menu da lista (painel esquerdo)',
  lyrics_right_panel: 'Letras (painel direito)',
  song_lyrics_matching: 'Associação de músicas e letras',
  backup_restore: 'Backup',
  // Library-wide casing
  lyrics_uppercase_label: 'Todas as letras em maiúsculas',
  lyrics_uppercase_btn: 'MAIÚSCULAS',
  lyrics_normal_label: 'Todas as letras em formato normal',
  lyrics_normal_btn: 'NORMAL',
  lyrics_uppercase_desc: 'Converte permanentemente todas as letras da sua biblioteca para MAIÚSCULAS. Linhas de acordes e acordes entre colchetes ([Am] etc.) são preservados.',
  lyrics_normal_desc: 'Converte permanentemente todas as letras da sua biblioteca para o formato de frase. Linhas de acordes e acordes entre colchetes ([Am] etc.) são preservados.',
  lyrics_casing_confirm_upper: 'Todos os arquivos de letras da sua biblioteca serão convertidos para MAIÚSCULAS. Esta ação é permanente e não pode ser desfeita. Deseja continuar?',
  lyrics_casing_confirm_normal: 'Todos os arquivos de letras da sua biblioteca serão convertidos para o formato NORMAL (formato de frase). Esta ação é permanente e não pode ser desfeita. Deseja continuar?',
  lyrics_casing_success_upper: '{count} arquivos de letras foram convertidos para MAIÚSCULAS.',
  lyrics_casing_success_normal: '{count} arquivos de letras foram convertidos para o formato NORMAL.',
  lyrics_casing_error: 'Ocorreu um erro durante a conversão.',
  // Casing dialogs
  dialog_yes: 'Sim',
  dialog_no: 'Não',
  dialog_ok: 'OK',
};

export const pt: LanguageMessages = { base, desktop, tablet, supplement };
