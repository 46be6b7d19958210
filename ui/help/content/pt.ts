// The Portuguese books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['Tecla A:', 'Inicia ou para a rolagem automática da página.'],
  ['Tecla Alt+A:', 'Leva a letra de volta ao topo.'],
  ['A + (+):', 'Segure A e pressione + para aumentar a velocidade da rolagem durante a apresentação (em passos de 0,5, até 10).'],
  ['A + (-):', 'Segure A e pressione - para diminuí-la (em passos de 0,5, até 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filtra pelos critérios escolhidos.'],
    ['Tecla Tab (Baixo):', 'Tom → Ritmo → Andamento → Grupo'],
    ['Tecla Shift+Tab (Cima):', 'Grupo → Andamento → Ritmo → Tom'],
  ),
  'Estas teclas passam de uma categoria do filtro para outra.',
);

const navigationKeys = (desktop: boolean) => lines(
  keys(
    ['1:', 'Modo Letras'],
    ['2:', 'Modo Músicas'],
    ['3:', 'Ir para a caixa de pesquisa'],
    ['4:', 'Abrir os filtros de pesquisa'],
    ['5:', `Tocar/parar o som extra da caixa 5${desktop ? ' (teclado numérico, com o painel de sons extras aberto)' : ''}`],
    ['6:', 'Tocar/parar o som extra da caixa 6'],
    ['7:', 'Tocar/parar o som extra da caixa 7'],
    ['8:', 'Tocar/parar o som extra da caixa 8'],
    ['9:', 'Tocar/parar o som extra da caixa 9'],
    ['ENTER:', ''],
  ),
  numbered(
    'Passar ao painel direito para ler a letra com as setas.',
    'Voltar ao painel esquerdo.',
    `Listar os resultados da pesquisa depois de digitar os critérios${desktop ? ' (Desktop)' : ''}.`,
  ),
);

const arrowKeys: [string, string][] = [
  ['Setas:', 'Percorrem pastas e arquivos no painel esquerdo; depois de ENTER, leem a letra no painel direito.'],
  ['Seta direita:', 'Entrar na pasta.'],
  ['Seta esquerda:', 'Sair da pasta.'],
];
const scrollKeys: [string, string][] = [
  ['Alt+Seta cima/baixo:', 'Rolar a página da letra para cima/baixo'],
  ['AltGr+Seta cima/baixo:', 'Rolar a página da letra para cima/baixo'],
];

export const pt: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'O que é o lyrovane?',
      sections: [
        S('Descrição', `O ${b('lyrovane')} é um assistente de palco para solistas, tecladistas e músicos que cantam e tocam. Ele reúne suas letras e arquivos de áudio num só lugar e os traz em segundos.`),
        S('Formatos suportados', keys(['Música:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Texto:', '.TXT (arquivos de texto)'])),
        S('Idiomas', 'A interface está totalmente disponível em onze idiomas: turco, inglês, chinês, russo, hindi, espanhol, alemão, francês, holandês, português e árabe.'),
      ],
    },
    start: {
      title: 'Início',
      sections: [
        S('Configuração inicial', `No primeiro uso, clique no ícone de pasta ${folderIcon()} do painel esquerdo para definir sua pasta de letras (no modo letras) e sua pasta de músicas (no modo músicas). Basta uma vez: o lyrovane lembra os dois caminhos e os carrega a cada início.`),
        S('Lógica do repertório', 'Cada biblioteca é uma pasta principal com subpastas. Dê nomes às subpastas por gênero (Pop, Rock, Jazz) ou por local e guarde nelas as letras. As subpastas também podem ter subpastas: por exemplo, uma pasta Slow pode conter Jazz, Bossanova, Bolero e Chillout.'),
        T('Coloque números como 01, 02 antes dos nomes das pastas para definir a ordem delas na lista.'),
      ],
    },
    'lyrics-songs': {
      title: 'Letras e músicas',
      sections: [
        S('LETRAS', 'No modo letras, o painel esquerdo mostra suas pastas de repertório. As setas para cima e para baixo percorrem a lista, a seta direita abre uma pasta e a esquerda a fecha. A letra da linha ativa aparece no painel direito.'),
        S('MÚSICAS', 'O modo músicas funciona do mesmo jeito: percorra as pastas com as setas; o painel direito mostra a letra vinculada à música ativa.'),
        T('Letras maiores que a tela: role o painel direito com Alt e as setas cima/baixo, ou com AltGr e as setas cima/baixo.'),
      ],
    },
    shortcuts: {
      title: 'Atalhos de teclado',
      sections: [
        S('Navegação', lines(navigationKeys(true), keys(
          ['ESC:', 'Fecha os painéis abertos (pesquisa, filtro, EQ, informações extras, sons extras, calibração de volume), um por toque.'],
          ...arrowKeys, ...scrollKeys,
        ))),
        S('Abrir / fechar o menu esquerdo', keys(['Tecla M ou m:', 'Oculta e mostra o painel esquerdo.'])),
        S('Rolagem automática da página', prompterKeys),
        S('Filtragem', filterKeys),
        S('Controles de reprodução', keys(
          ['Espaço:', 'Tocar/Parar/Continuar'],
          ['R:', 'Tocar a música de novo'],
          ['F:', 'Encontrar na lista a música que está tocando'],
          ['P:', 'Reprodução automática da lista'],
          ['Alt+P:', 'Reprodução automática em pot-pourri'],
        )),
        S('SOM-TOM', keys(
          ['E:', 'Painel de EQ'],
          ['V:', 'Calibração de volume'],
          ['S:', 'Sons extras (Sampler)'],
          ['Alt+(+/-):', 'Transpor (um semitom por toque, até 6 para cima ou para baixo)'],
          ['H/Y/HY:', 'Velocidade (H mais rápido, Y mais lento em 0,05 entre 0,5x e 2,0x; H e Y juntos: 1,0x)'],
          ['(+)/(-):', 'Volume geral (em passos de 5, de 0 a 100)'],
        )),
        S('Edição', keys(
          ['T:', 'Vincular letra à música'],
          ['Alt+T:', 'Editor de texto'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (rolagem de página)',
      sections: [
        S('Descrição', 'Durante a apresentação, a letra sobe sozinha, suavemente.'),
        S('Como usar', lines(
          'Na seção Prompter (rolagem de página) das configurações, a rolagem vem ligada por padrão (uma caixa de seleção a desliga); ali você também ajusta a velocidade, de 1 a 10 em passos de 0,5, e a salva.',
          '',
          keys(
            ['Tecla A:', 'Inicia a rolagem; outro A a para.'],
            ['Tecla Alt+A:', 'Leva a letra de volta ao topo na hora.'],
            ['A + (+):', 'Aumenta a velocidade durante a apresentação.'],
            ['A + (-):', 'Diminui a velocidade durante a apresentação.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Pesquisa e filtragem',
      sections: [
        S('Descrição', lines(
          `${b('Pesquisa:')} encontra na hora uma música entre milhares. As letras turcas e suas formas simples contam como iguais (ı e i, ş e s, ğ e g etc.).`,
          `${b('Filtragem:')} mostra as letras e músicas cujas informações extras combinam com os valores de Tom, Ritmo, Andamento e Grupo escolhidos.`,
        )),
        S('Como usar?', lines(
          `${b('Pesquisa:')} pressione 3 e digite o nome da música. ENTER passa aos resultados; ESC ou 3 fecha a pesquisa, e o último arquivo escolhido continua selecionado.`,
          `${b('Filtragem:')} 4 abre o painel de filtro com os critérios Tom, Ritmo, Andamento e Grupo. Tab avança Tom → Ritmo → Andamento → Grupo, Shift+Tab volta Grupo → Andamento → Ritmo → Tom. O atalho ${b('Alt+F')} ou o botão ${b('FILTRAR')} aplica o filtro; ESC ou 4 encerra a filtragem, e o último arquivo escolhido continua selecionado.`,
        )),
        T('ESC sai da pesquisa na hora e leva você de volta à lista principal.'),
      ],
    },
    'play-modes': {
      title: 'Crossfade e pot-pourri',
      sections: [
        S('Descrição', `${b('Crossfade:')} uma transição suave e sem cortes entre as músicas durante a apresentação.`),
        S('Como usar?', lines(
          `${b('Modo lista (P):')} toca em ordem as músicas da pasta escolhida, cada uma se fundindo na seguinte (quando a transição da reprodução automática das configurações está ligada, como por padrão).`,
          `${b('Modo pot-pourri (Alt+P):')} toca da mesma forma as músicas da pasta, uma após a outra, sem parar; a lista seleciona e mostra a música que está tocando.`,
        )),
        T('Com a configuração de crossfade manual ligada, iniciar outra música enquanto uma toca faz a transição suave da atual para a nova.'),
      ],
    },
    transpose: {
      title: 'Transposição (mudança de tom)',
      sections: [
        S('Descrição', 'Muda na hora o tom do arquivo de áudio em até 6 semitons para cima ou para baixo, sem mudar a velocidade da música.'),
        S('Como usar?', lines(
          `${b('Teclado:')} Alt com + sobe o tom, Alt com - desce.`,
          `${b('Mouse:')} os botões + e − do controle de transposição na barra de reprodução.`,
        )),
        T('Se o tom não servir para o solista, não é preciso parar a música: segure Alt durante a apresentação e leve o tom ao solista em segundos.'),
        S('Salvamento', 'O nível do som transposto (o volume de transposição do painel de EQ) é guardado para a música com o botão "SALVAR" do painel e volta sempre que a música é aberta. A transposição em si começa em 0 cada vez que uma música é carregada.'),
      ],
    },
    speed: {
      title: 'Mudar a velocidade de reprodução (BPM)',
      sections: [
        S('Descrição', 'Muda o andamento de uma música sem mudar o seu tom.'),
        S('Como usar?', lines(
          keys(
            ['H:', 'Mais rápido'],
            ['Y:', 'Mais lento'],
            ['HY (ao mesmo tempo):', 'Voltar à velocidade normal (1,0x)'],
          ),
          'Cada toque muda a velocidade em 0,05, entre 0,5x e 2,0x.',
        )),
      ],
    },
    eq: {
      title: 'EQ de 3 bandas (timbre)',
      sections: [
        S('Descrição', 'Ajustes separados de graves, médios e agudos para cada música.'),
        S('Como usar?', `A tecla ${b('E')} abre o painel de EQ; os controles deslizantes ajustam o som.`),
        S('Salvamento', 'Os ajustes de EQ são guardados separadamente para cada música. Depois de salva, a música soa igual sempre que é aberta.'),
      ],
    },
    sampler: {
      title: 'Sons extras',
      sections: [
        S('Descrição', 'Até cinco sons extras (aplausos, assobios, gritos, risadas e afins) em MP3, WAV, M4A, FLAC, OGG e AAC enriquecem a sua apresentação. O botão BPM de uma caixa abre a tela de ajustes de BPM, onde se ajustam o volume, a velocidade de reprodução e a transposição do som.'),
        S('Como usar?', `A tecla ${b('S')} abre o painel. Enquanto ele está aberto, as teclas 5, 6, 7, 8 e 9 do teclado numérico tocam na hora os sons das caixas 5 a 9.`),
        T('Carregue os sons como pasta (um conjunto) ou um a um com o botão (+) de cada caixa.'),
      ],
    },
    'extra-info': {
      title: 'Informações extras',
      sections: [
        S('Descrição', 'Lembretes para cada arquivo de letra ou música: Tom (a nota em que a música é cantada), Ritmo, Andamento e Grupo. Aparecem ao lado do título da música no painel direito.'),
      ],
    },
    link: {
      title: 'Vincular letras e correspondência automática',
      sections: [
        S('NOTA IMPORTANTE', note('Quando um arquivo de texto é vinculado a um arquivo de áudio de uma pasta, ele também fica vinculado à música de mesmo nome nas suas outras pastas.')),
        S('Descrição', 'Vincula um arquivo de áudio (MP3, WAV, FLAC, M4A, AAC, OGG) a um arquivo de texto com a letra.'),
        S('Como usar?', `Selecione a música na lista, pressione ${b('T')} e escolha o arquivo de letra dessa música no seu computador. A partir daí a letra aparece sozinha sempre que a música é aberta.`),
        T('O botão de correspondência das configurações vincula num clique todas as músicas e letras de mesmo nome.'),
      ],
    },
    editor: {
      title: 'Editor de texto',
      sections: [
        S('Descrição', 'Correções rápidas da letra e coloração de acordes.'),
        S('Como usar?', `O atalho ${b('Alt+T')} abre o editor embutido; depois de editar, SALVAR guarda o texto.`),
        S('Coloração de Acordes', 'Expressões entre colchetes como [Am] ou [Bb] escritas na letra aparecem automaticamente na cor de acordes que você escolheu.'),
      ],
    },
    chords: {
      title: 'Reconhecimento e coloração de acordes',
      sections: [
        S('DESCRIÇÃO', 'Os acordes escritos nos seus arquivos de letra com os nomes usuais (maior, menor, quinta, sétima, sus, acordes com barra e afins) são reconhecidos pelo programa e mostrados em cor. Escolha a cor com a opção de cor dos acordes na seção Letras (painel direito) das configurações.'),
      ],
    },
    gain: {
      title: 'Calibração de volume (Gain)',
      sections: [
        S('Descrição', 'Leva arquivos de áudio (MP3, WAV, FLAC, M4A, AAC, OGG) de fontes diferentes a uma mesma intensidade, medindo-os e ajustando-os ao nível em dB escolhido.'),
        S('Como usar?', lines(
          'Selecione a pasta e abra o painel com V.',
          `${b('Modo LISTA:')} todos os arquivos de áudio da pasta são processados: ANALISAR os mede, você define o nível de dB alvo e depois APLICAR e SALVAR levam cada arquivo a esse nível.`,
          `${b('Modo MÚSICA:')} o nível de volume, o EQ de 3 bandas, o volume de transposição e a velocidade de cada música são ajustados e salvos um a um, e voltam a cada início.`,
        )),
      ],
    },
    backup: {
      title: 'Backup e restauração',
      sections: [
        S('DESCRIÇÃO', 'Todas as suas configurações pessoais são guardadas num único arquivo *.lrv onde você quiser (no computador, num disco USB etc.).'),
        S('COMO FAZER', lines(
          `${b('Backup:')} crie o arquivo com o botão de backup da seção Backup das configurações.`,
          `${b('Restaurar backup:')} recupere-o com o botão de restaurar da mesma seção.`,
        )),
        S('O QUE É GUARDADO', bullets(
          'Os caminhos das pastas principais de letras e músicas',
          'Os ajustes da calibração de volume',
          'Os sons extras salvos para cada letra ou música',
          'Os ajustes de timbre (EQ de 3 bandas) salvos para cada música',
          'A velocidade de reprodução (BPM) salva para cada música',
          'O ganho de volume de transposição salvo para cada música',
        )),
        S('NOTA IMPORTANTE', lines(
          'Todas as configurações salvas ficam guardadas e voltam a cada início.',
          'Quando o programa estiver todo configurado, faça um backup.',
        )),
      ],
    },
    settings: {
      title: 'Configurações',
      sections: [
        S('GERAL', lines(
          'Como o programa se comporta.',
          bullets(
            `${b('Tom de referência (teclado):')} escolha o tom em que você toca o seu instrumento; o tom da música escolhido no painel de informações extras aparece então ao lado do título com a sua transposição. Teclado em MI e música em SOL mostram "SOL +3 / -9".`,
            `${b('Contagem regressiva:')} mostra o tempo restante da música que toca, em contagem regressiva, no canto superior direito do painel direito.`,
            `${b('Transição da reprodução automática:')} a música que termina se funde na seguinte em vez de parar de repente.`,
            `${b('Transição ao tocar (transição manual):')} iniciar outra música enquanto uma toca faz a transição suave de uma para a outra.`,
            `${b('Redefinir dados:')} devolve o programa ao estado do primeiro início, apagando caminhos da biblioteca, dados de calibração, velocidades, ajustes de EQ e sons extras atribuídos.`,
          ),
        )),
        S('MENU DE LISTA (PAINEL ESQUERDO)', lines(
          'A aparência da lista de músicas.',
          bullets(
            `${b('Modo de exibição da lista:')} padrão ou inteligente.`,
            `${b('Largura do painel esquerdo:')} em pixels.`,
            `${b('Tamanho da fonte e altura da linha:')} da lista.`,
            `${b('Tamanho dos ícones:')} da lista.`,
            `${b('Cores:')} do texto da lista, do destaque (linha ativa), do ícone de letras e do ícone de playback, pela paleta ou como código HEX.`,
          ),
        )),
        S('LETRAS (PAINEL DIREITO)', lines(
          'A aparência das letras.',
          bullets(
            `${b('Tamanho e cor do texto:')} das letras.`,
            `${b('Cor dos acordes e acordes em negrito:')} como os acordes se destacam.`,
            `${b('Corte em massa:')} remove num clique as linhas vazias no início e no fim de cada arquivo de letra (.txt).`,
            `${b('Conversão de maiúsculas:')} passa a biblioteca inteira, ou uma música pelo editor de texto, para maiúsculas ou para a escrita normal, mantendo acordes e texto entre colchetes.`,
          ),
        )),
        S('PROMPTER (ROLAGEM AUTOMÁTICA)', lines(
          'A rolagem automática das letras.',
          bullets(
            `${b('Caixa de seleção:')} liga ou desliga a rolagem automática.`,
            `${b('Velocidade da rolagem:')} a velocidade padrão, entre 1 e 10.`,
            `${b('Dica ao vivo:')} A inicia e para a rolagem, Alt+A volta ao topo, A + (+) e A + (-) mudam a velocidade durante a rolagem.`,
          ),
        )),
        S('CORRESPONDÊNCIA DE MÚSICAS E LETRAS', lines(
          'Vincular as músicas às suas letras.',
          bullets(
            `${b('Vinculação automática (botão de correspondência):')} compara pelo nome os arquivos de áudio da pasta de músicas com os arquivos de texto da pasta de letras e vincula num clique os que combinam, para que uma música selecionada abra a letra na hora.`,
          ),
        )),
        S('BACKUP E RESTAURAÇÃO', lines(
          'Suas configurações em segurança.',
          bullets(
            `${b('Backup:')} salva todos os caminhos de pasta e o volume de transposição, os ajustes de EQ, as velocidades (BPM) e os sons extras de cada música num arquivo .lrv no seu computador.`,
            `${b('Restaurar:')} traz tudo de volta a partir desse arquivo.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Ícones da tela e funções',
      sections: [
        C(screenIconLines('pt', [
          ['Painel esquerdo:', 'Abre ou fecha a lista de músicas (o painel esquerdo).'],
          ['Encontrar música tocando:', 'Seleciona e destaca a música que está tocando na sua pasta da lista (visível enquanto há uma música carregada).'],
          ['Rolagem de página:', 'Inicia ou para a rolagem automática da letra (visível enquanto o prompter está ligado nas configurações).'],
          ['Reprodução automática:', 'Toca uma após a outra as músicas da pasta escolhida; toque de novo para parar.'],
          ['Sons extras:', 'Abre o painel de sons extras como aplausos e assobios.'],
          ['Painel de informações:', 'Acrescenta à música informações como Tom, Ritmo e Andamento.'],
          ['EQ:', 'Abre o equalizador de 3 bandas e o painel de velocidade (modo músicas).'],
          ['Calibração de áudio:', 'Ajusta os níveis de volume (gain) das músicas (modo músicas).'],
          ['Pesquisa:', 'Abre a barra de pesquisa de músicas ou letras.'],
          ['Filtro:', 'Filtra as músicas por critérios como Tom e Ritmo.'],
          ['Vincular letra:', 'Vincula à mão um arquivo de letra à música selecionada (modo músicas).'],
          ['Editor de texto:', 'Edita a letra no editor embutido; as mudanças vão direto para os próprios arquivos de texto.'],
          ['Configurações:', 'Configurações de aparência e do sistema.'],
          ['Ajuda:', 'Abre este livro de ajuda.'],
          ['Idioma:', 'Muda o idioma da interface.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Atalhos do teclado externo',
      sections: [
        S('Informação', 'Com um teclado Bluetooth ou USB ligado ao tablet, os atalhos da versão desktop (Espaço, P, Alt+P, T etc.) funcionam da mesma forma.'),
        S('Abrir / fechar o menu esquerdo', keys(['Tecla M ou m:', 'Oculta e mostra o painel esquerdo.'])),
        S('Rolagem automática da página', prompterKeys),
        S('Filtragem', filterKeys),
        S('Navegação', lines(navigationKeys(false), keys(
          ['ESC:', 'Fecha os painéis abertos (pesquisa, filtro, EQ, informações extras, sons extras e afins).'],
          ...arrowKeys,
          ['Espaço:', 'Tocar/Parar/Continuar'],
          ['R:', 'Tocar a música de novo'],
          ['F:', 'Encontrar na lista a música que está tocando'],
          ['Alt+(+/-):', 'Transpor'],
          ['H/Y/HY:', 'Velocidade'],
          ['(+)/(-):', 'Volume geral'],
          ...scrollKeys,
        ))),
      ],
    },
    differences: {
      transpose: {
        0: S('Descrição', 'Muda na hora o tom do arquivo de áudio em até 12 semitons para cima ou para baixo, sem mudar a velocidade da música.'),
        1: S('Como usar?', lines(
          `${b('Barra de reprodução:')} toque nos botões (+) e (−).`,
          `${b('Tela:')} os botões + e − da seção de transposição no painel direito.`,
          'Os botões funcionam sempre que houver uma música carregada.',
        )),
      },
      eq: {
        1: S('Como usar?', `O ícone de EQ ${b(icon('bi-sliders2-vertical'))} abre o painel de EQ (modo músicas); os controles deslizantes ajustam o som.`),
      },
      sampler: {
        1: S('Como usar?', `O ícone de sons extras ${b(icon('bi-music-note-beamed'))} abre o painel. Com um teclado ligado, as teclas numéricas 5, 6, 7, 8 e 9 tocam os sons das caixas 5 a 9.`),
      },
      link: {
        2: S('Como usar?', `Selecione a música, toque no ícone de vincular letra ${b(icon('bi-fonts'))} e escolha no seletor de arquivos a letra dessa música. A partir daí a letra aparece sozinha sempre que a música é aberta.`),
      },
      editor: {
        1: S('Como usar?', `O ícone do editor ${b(icon('bi-pencil-square'))} abre o editor embutido; depois de editar, SALVAR guarda o texto.`),
      },
    },
  },
};
