// The Spanish books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['Tecla A:', 'Inicia o detiene el desplazamiento automático de la página.'],
  ['Tecla Alt+A:', 'Vuelve a poner la letra al principio.'],
  ['A + (+):', 'Mantenga A y pulse + para subir la velocidad durante la actuación (en pasos de 0,5, hasta 10).'],
  ['A + (-):', 'Mantenga A y pulse - para bajarla (en pasos de 0,5, hasta 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filtra según los criterios elegidos.'],
    ['Tecla Tab (Abajo):', 'Tono → Ritmo → Tempo → Grupo'],
    ['Tecla Shift+Tab (Arriba):', 'Grupo → Tempo → Ritmo → Tono'],
  ),
  'Estas teclas le mueven entre las categorías del filtro.',
);

const navigationKeys = (desktop: boolean) => lines(
  keys(
    ['1:', 'Modo Letras'],
    ['2:', 'Modo Canciones'],
    ['3:', 'Ir al cuadro de búsqueda'],
    ['4:', 'Abrir los filtros de búsqueda'],
    ['5:', `Reproducir/detener el sonido extra de la casilla 5${desktop ? ' (teclado numérico, con el panel de sonidos extra abierto)' : ''}`],
    ['6:', 'Reproducir/detener el sonido extra de la casilla 6'],
    ['7:', 'Reproducir/detener el sonido extra de la casilla 7'],
    ['8:', 'Reproducir/detener el sonido extra de la casilla 8'],
    ['9:', 'Reproducir/detener el sonido extra de la casilla 9'],
    ['ENTER:', ''],
  ),
  numbered(
    'Pasar al panel derecho para leer la letra con las flechas.',
    'Volver al panel izquierdo.',
    `Listar los resultados de búsqueda tras escribir los criterios${desktop ? ' (Escritorio)' : ''}.`,
  ),
);

const arrowKeys: [string, string][] = [
  ['Flechas:', 'Se mueven por carpetas y archivos en el panel izquierdo; tras ENTER, leen la letra en el panel derecho.'],
  ['Flecha derecha:', 'Entrar en la carpeta.'],
  ['Flecha izquierda:', 'Salir de la carpeta.'],
];
const scrollKeys: [string, string][] = [
  ['Alt+Flecha arriba/abajo:', 'Desplazar la página de la letra arriba/abajo'],
  ['AltGr+Flecha arriba/abajo:', 'Desplazar la página de la letra arriba/abajo'],
];

export const es: LanguageBookSource = {
  desktop: {
    intro: {
      title: '¿Qué es lyrovane?',
      sections: [
        S('Descripción', `${b('lyrovane')} es un asistente de escenario para solistas, teclistas y músicos que cantan y tocan. Reúne sus letras y archivos de audio en un solo lugar y los muestra en segundos.`),
        S('Formatos compatibles', keys(['Música:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Texto:', '.TXT (archivos de texto)'])),
        S('Idiomas', 'La interfaz está disponible por completo en once idiomas: turco, inglés, chino, ruso, hindi, español, alemán, francés, neerlandés, portugués y árabe.'),
      ],
    },
    start: {
      title: 'Inicio',
      sections: [
        S('Configuración inicial', `La primera vez, haga clic en el icono de carpeta ${folderIcon()} del panel izquierdo para definir su carpeta de letras (en modo letras) y su carpeta de canciones (en modo canciones). Solo se hace una vez: lyrovane recuerda ambas rutas y las carga en cada inicio.`),
        S('Lógica del repertorio', 'Cada biblioteca es una carpeta principal con subcarpetas. Nombre las subcarpetas por género (Pop, Rock, Jazz) o por local y guarde en ellas las letras. Las subcarpetas pueden tener a su vez subcarpetas: por ejemplo, una carpeta Slow puede contener Jazz, Bossanova, Bolero y Chillout.'),
        T('Ponga números como 01, 02 delante de los nombres de carpeta para fijar su orden en la lista.'),
      ],
    },
    'lyrics-songs': {
      title: 'Letras y canciones',
      sections: [
        S('LETRAS', 'En modo letras, el panel izquierdo muestra sus carpetas de repertorio. Las flechas arriba y abajo recorren la lista, la flecha derecha abre una carpeta y la izquierda la cierra. La letra de la fila activa aparece en el panel derecho.'),
        S('CANCIONES', 'El modo canciones funciona igual: recorra las carpetas con las flechas; el panel derecho muestra la letra vinculada a la canción activa.'),
        T('Letras más largas que la pantalla: desplace el panel derecho con Alt y las flechas arriba/abajo, o con AltGr y las flechas arriba/abajo.'),
      ],
    },
    shortcuts: {
      title: 'Atajos de teclado',
      sections: [
        S('Navegación', lines(navigationKeys(true), keys(
          ['ESC:', 'Cierra los paneles abiertos (búsqueda, filtro, EQ, información extra, sonidos extra, calibración de volumen), uno por pulsación.'],
          ...arrowKeys, ...scrollKeys,
        ))),
        S('Abrir / cerrar el menú izquierdo', keys(['Tecla M o m:', 'Oculta y muestra el panel izquierdo.'])),
        S('Desplazamiento automático de página', prompterKeys),
        S('Filtrado', filterKeys),
        S('Controles de reproducción', keys(
          ['Espacio:', 'Reproducir/Detener/Continuar'],
          ['R:', 'Repetir canción'],
          ['F:', 'Buscar en la lista la canción en curso'],
          ['P:', 'Reproducción automática de lista'],
          ['Alt+P:', 'Reproducción automática en popurrí'],
        )),
        S('SONIDO-TONO', keys(
          ['E:', 'Panel de EQ'],
          ['V:', 'Calibración de volumen'],
          ['S:', 'Sonidos extra (Sampler)'],
          ['Alt+(+/-):', 'Transponer (un semitono por pulsación, hasta 6 hacia arriba o abajo)'],
          ['H/Y/HY:', 'Velocidad (H más rápido, Y más lento en 0,05 entre 0,5x y 2,0x; H e Y juntas: 1,0x)'],
          ['(+)/(-):', 'Volumen general (en pasos de 5, de 0 a 100)'],
        )),
        S('Edición', keys(
          ['T:', 'Vincular letra a la canción'],
          ['Alt+T:', 'Editor de texto'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (desplazamiento de página)',
      sections: [
        S('Descripción', 'Durante la actuación, la letra sube sola de forma suave.'),
        S('Cómo usar', lines(
          'En la sección Prompter (desplazamiento de página) de los ajustes, el desplazamiento está activado de forma predeterminada (una casilla lo desactiva); allí ajusta también su velocidad, de 1 a 10 en pasos de 0,5, y la guarda.',
          '',
          keys(
            ['Tecla A:', 'Inicia el desplazamiento; otra pulsación de A lo detiene.'],
            ['Tecla Alt+A:', 'Vuelve a poner la letra al principio al instante.'],
            ['A + (+):', 'Sube la velocidad durante la actuación.'],
            ['A + (-):', 'Baja la velocidad durante la actuación.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Búsqueda y filtrado',
      sections: [
        S('Descripción', lines(
          `${b('Búsqueda:')} encuentra al instante una canción entre miles. Las letras turcas y sus formas simples cuentan como iguales (ı e i, ş y s, ğ y g, etc.).`,
          `${b('Filtrado:')} muestra las letras y canciones cuya información extra coincide con los valores de Tono, Ritmo, Tempo y Grupo que elija.`,
        )),
        S('¿Cómo usar?', lines(
          `${b('Búsqueda:')} pulse 3 y escriba el nombre de la canción. ENTER pasa a los resultados; ESC o 3 cierra la búsqueda y el último archivo elegido queda seleccionado.`,
          `${b('Filtrado:')} 4 abre el panel de filtro con los criterios Tono, Ritmo, Tempo y Grupo. Tab avanza Tono → Ritmo → Tempo → Grupo y Shift+Tab retrocede Grupo → Tempo → Ritmo → Tono. El atajo ${b('Alt+F')} o el botón ${b('FILTRAR')} aplica el filtro; ESC o 4 termina el filtrado y el último archivo elegido queda seleccionado.`,
        )),
        T('ESC sale de la búsqueda al instante y le devuelve a la lista principal.'),
      ],
    },
    'play-modes': {
      title: 'Fundido cruzado y popurrí',
      sections: [
        S('Descripción', `${b('Fundido cruzado:')} una transición suave y sin cortes entre canciones durante la actuación.`),
        S('¿Cómo usar?', lines(
          `${b('Modo lista (P):')} reproduce en orden las canciones de la carpeta elegida, fundiendo cada una con la siguiente (cuando la transición de reproducción automática de los ajustes está activada, como por defecto).`,
          `${b('Modo popurrí (Alt+P):')} reproduce del mismo modo las canciones de la carpeta, una tras otra y sin parar; la lista selecciona y muestra la canción que suena.`,
        )),
        T('Con el ajuste de fundido manual activado, iniciar otra canción mientras suena una hace un fundido de la actual a la nueva.'),
      ],
    },
    transpose: {
      title: 'Transposición (cambio de tono)',
      sections: [
        S('Descripción', 'Cambia al instante el tono del archivo de audio hasta 6 semitonos hacia arriba o abajo, sin cambiar la velocidad de la canción.'),
        S('¿Cómo usar?', lines(
          `${b('Teclado:')} Alt con + sube el tono, Alt con - lo baja.`,
          `${b('Ratón:')} los botones + y − del control de transposición en la barra de reproducción.`,
        )),
        T('Si el tono no le va al solista, no hace falta parar la canción: mantenga Alt durante la actuación y lleve el tono al solista en segundos.'),
        S('Guardado', 'El nivel del sonido transpuesto (el volumen de transposición del panel de EQ) se guarda para la canción con el botón "GUARDAR" del panel y vuelve cada vez que se abre la canción. La transposición en sí empieza en 0 cada vez que se carga una canción.'),
      ],
    },
    speed: {
      title: 'Cambiar la velocidad de reproducción (BPM)',
      sections: [
        S('Descripción', 'Cambia el tempo de una canción sin cambiar su tono.'),
        S('¿Cómo usar?', lines(
          keys(
            ['H:', 'Más rápido'],
            ['Y:', 'Más lento'],
            ['HY (a la vez):', 'Volver a la velocidad normal (1,0x)'],
          ),
          'Cada pulsación cambia la velocidad en 0,05, entre 0,5x y 2,0x.',
        )),
      ],
    },
    eq: {
      title: 'EQ de 3 bandas (tono)',
      sections: [
        S('Descripción', 'Ajustes separados de graves, medios y agudos para cada canción.'),
        S('¿Cómo usar?', `La tecla ${b('E')} abre el panel de EQ; sus deslizadores ajustan el sonido.`),
        S('Guardado', 'Los ajustes de EQ se guardan por separado para cada canción. Una vez guardada, la canción suena igual cada vez que la abre.'),
      ],
    },
    sampler: {
      title: 'Sonidos extra',
      sections: [
        S('Descripción', 'Hasta cinco sonidos extra (aplausos, silbidos, gritos, risas y similares) en MP3, WAV, M4A, FLAC, OGG y AAC enriquecen su actuación. El botón BPM de una casilla abre la pantalla de ajustes de BPM, donde se ajustan el volumen, la velocidad de reproducción y la transposición del sonido.'),
        S('¿Cómo usar?', `La tecla ${b('S')} abre el panel. Mientras está abierto, las teclas 5, 6, 7, 8 y 9 del teclado numérico reproducen al instante los sonidos de las casillas 5 a 9.`),
        T('Cargue los sonidos como carpeta (un conjunto) o uno a uno con el botón (+) de cada casilla.'),
      ],
    },
    'extra-info': {
      title: 'Información extra',
      sections: [
        S('Descripción', 'Datos de recordatorio para cada archivo de letra o canción: Tono (la nota desde la que se canta), Ritmo, Tempo y Grupo. Se muestran junto al título de la canción en el panel derecho.'),
      ],
    },
    link: {
      title: 'Vincular letras y emparejamiento automático',
      sections: [
        S('NOTA IMPORTANTE', note('Cuando un archivo de texto se vincula a un archivo de audio de una carpeta, también queda vinculado a la canción del mismo nombre en sus demás carpetas.')),
        S('Descripción', 'Vincula un archivo de audio (MP3, WAV, FLAC, M4A, AAC, OGG) con un archivo de texto de letra.'),
        S('¿Cómo usar?', `Seleccione la canción en la lista, pulse ${b('T')} y elija el archivo de letra de esa canción en su ordenador. Desde entonces la letra aparece sola cada vez que se abre la canción.`),
        T('El botón de emparejar de los ajustes vincula en un clic todas las canciones y letras con el mismo nombre.'),
      ],
    },
    editor: {
      title: 'Editor de texto',
      sections: [
        S('Descripción', 'Correcciones rápidas de la letra y coloreado de acordes.'),
        S('¿Cómo usar?', `El atajo ${b('Alt+T')} abre el editor integrado; tras editar, GUARDAR almacena el texto.`),
        S('Coloración de Acordes', 'Las expresiones entre corchetes como [Am] o [Bb] escritas en la letra aparecen automáticamente en el color de acordes que haya elegido.'),
      ],
    },
    chords: {
      title: 'Reconocimiento y coloreado de acordes',
      sections: [
        S('DESCRIPCIÓN', 'Los acordes escritos en sus archivos de letra con los nombres habituales (mayor, menor, quinta, séptima, sus, acordes con barra y similares) son reconocidos por el programa y se muestran en color. Elija el color con la opción de color de acordes en la sección Letras (panel derecho) de los ajustes.'),
      ],
    },
    gain: {
      title: 'Calibración de volumen (Gain)',
      sections: [
        S('Descripción', 'Lleva archivos de audio (MP3, WAV, FLAC, M4A, AAC, OGG) de distintas fuentes a una misma sonoridad, midiéndolos y ajustándolos al nivel de dB que elija.'),
        S('¿Cómo usar?', lines(
          'Seleccione la carpeta y abra el panel con V.',
          `${b('Modo LISTA:')} se procesan todos los archivos de audio de la carpeta: ANALIZAR los mide, usted fija el nivel de dB objetivo y después APLICAR y GUARDAR llevan cada archivo a ese nivel.`,
          `${b('Modo CANCIÓN:')} el nivel de volumen, el EQ de 3 bandas, el volumen de transposición y la velocidad de cada canción se ajustan y guardan uno a uno, y vuelven en cada inicio.`,
        )),
      ],
    },
    backup: {
      title: 'Copia de seguridad y restauración',
      sections: [
        S('DESCRIPCIÓN', 'Todos sus ajustes personales se guardan como un único archivo *.lrv donde usted quiera (su ordenador, un disco USB, etc.).'),
        S('CÓMO HACERLO', lines(
          `${b('Copia de seguridad:')} cree el archivo con el botón de copia de la sección Copia de seguridad de los ajustes.`,
          `${b('Restaurar copia:')} recupérelo con el botón de restaurar de la misma sección.`,
        )),
        S('QUÉ SE GUARDA', bullets(
          'Las rutas de las carpetas principales de letras y canciones',
          'Los ajustes de calibración de volumen',
          'Los sonidos extra guardados para cada letra o canción',
          'Los ajustes de tono (EQ de 3 bandas) guardados para cada canción',
          'La velocidad de reproducción (BPM) guardada para cada canción',
          'La ganancia de volumen de transposición guardada para cada canción',
        )),
        S('NOTA IMPORTANTE', lines(
          'Todos los ajustes guardados se conservan y vuelven en cada inicio.',
          'Cuando el programa esté configurado por completo, haga una copia de seguridad.',
        )),
      ],
    },
    settings: {
      title: 'Ajustes',
      sections: [
        S('GENERAL', lines(
          'Cómo se comporta el programa.',
          bullets(
            `${b('Tono de referencia (teclado):')} elija el tono en que toca su instrumento; el tono de la canción elegido en el panel de información extra aparece entonces junto al título con su transposición. Con teclado en MI y canción en SOL se muestra "SOL +3 / -9".`,
            `${b('Cuenta atrás:')} muestra el tiempo restante de la canción en curso, en cuenta atrás, arriba a la derecha del panel derecho.`,
            `${b('Transición de reproducción automática:')} la canción que termina se funde con la siguiente en lugar de pararse de golpe.`,
            `${b('Fundido al reproducir (transición manual):')} iniciar otra canción mientras suena una funde una con otra.`,
            `${b('Restablecer datos:')} devuelve el programa a su estado inicial, borrando rutas de biblioteca, datos de calibración, velocidades, ajustes de EQ y asignaciones de sonidos extra.`,
          ),
        )),
        S('MENÚ DE LISTA (PANEL IZQUIERDO)', lines(
          'El aspecto de la lista de canciones.',
          bullets(
            `${b('Modo de vista de lista:')} estándar o inteligente.`,
            `${b('Ancho del panel izquierdo:')} en píxeles.`,
            `${b('Tamaño de letra y alto de fila:')} de la lista.`,
            `${b('Tamaño de iconos:')} de los iconos de la lista.`,
            `${b('Colores:')} del texto de la lista, del resaltado (fila activa), del icono de letras y del icono de pistas, desde la paleta o como código HEX.`,
          ),
        )),
        S('LETRAS (PANEL DERECHO)', lines(
          'El aspecto de la letra.',
          bullets(
            `${b('Tamaño y color del texto:')} de la letra.`,
            `${b('Color de acordes y acordes en negrita:')} cómo destacan los acordes.`,
            `${b('Recorte masivo:')} elimina en un clic las líneas vacías al principio y al final de cada archivo de letra (.txt).`,
            `${b('Conversión de mayúsculas:')} pasa toda la biblioteca, o una canción desde el editor de texto, a mayúsculas o a escritura normal, conservando acordes y texto entre corchetes.`,
          ),
        )),
        S('PROMPTER (DESPLAZAMIENTO AUTOMÁTICO)', lines(
          'El desplazamiento automático de la letra.',
          bullets(
            `${b('Casilla:')} activa o desactiva el desplazamiento automático.`,
            `${b('Velocidad de desplazamiento:')} la velocidad predeterminada, entre 1 y 10.`,
            `${b('Consejo en vivo:')} A inicia y detiene el desplazamiento, Alt+A vuelve al principio, A + (+) y A + (-) cambian la velocidad mientras se desplaza.`,
          ),
        )),
        S('EMPAREJAMIENTO DE CANCIONES Y LETRAS', lines(
          'Vincular canciones con sus letras.',
          bullets(
            `${b('Vinculación automática (botón de emparejar):')} compara por nombre de archivo los archivos de audio de la carpeta de canciones con los de texto de la carpeta de letras y vincula en un clic los que coinciden, para que una canción seleccionada abra su letra enseguida.`,
          ),
        )),
        S('COPIA DE SEGURIDAD Y RESTAURACIÓN', lines(
          'Sus ajustes a salvo.',
          bullets(
            `${b('Copia de seguridad:')} guarda todas las rutas de carpeta y el volumen de transposición, los ajustes de EQ, las velocidades (BPM) y las asignaciones de sonidos extra de cada canción como un archivo .lrv en su ordenador.`,
            `${b('Restaurar:')} lo recupera todo desde ese archivo.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Iconos de pantalla y funciones',
      sections: [
        C(screenIconLines('es', [
          ['Panel izquierdo:', 'Abre o cierra la lista de canciones (el panel izquierdo).'],
          ['Buscar canción en curso:', 'Selecciona y resalta la canción que suena en su carpeta de la lista (visible mientras hay una canción cargada).'],
          ['Desplazamiento de página:', 'Inicia o detiene el desplazamiento automático de la letra (visible mientras el prompter está activado en los ajustes).'],
          ['Reproducción automática:', 'Reproduce una tras otra las canciones de la carpeta elegida; toque de nuevo para parar.'],
          ['Sonidos extra:', 'Abre el panel de sonidos extra como aplausos y silbidos.'],
          ['Panel de información:', 'Añade a la canción datos como Tono, Ritmo y Tempo.'],
          ['EQ:', 'Abre el ecualizador de 3 bandas y el panel de velocidad (modo canciones).'],
          ['Calibración de audio:', 'Ajusta los niveles de volumen (gain) de las canciones (modo canciones).'],
          ['Búsqueda:', 'Abre la barra de búsqueda de canciones o letras.'],
          ['Filtro:', 'Filtra las canciones por criterios como Tono y Ritmo.'],
          ['Vincular letra:', 'Vincula a mano un archivo de letra a la canción seleccionada (modo canciones).'],
          ['Editor de texto:', 'Edita la letra en el editor integrado; los cambios se escriben en los propios archivos de texto.'],
          ['Ajustes:', 'Ajustes de apariencia y del sistema.'],
          ['Ayuda:', 'Abre este libro de ayuda.'],
          ['Idioma:', 'Cambia el idioma de la interfaz.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Atajos de teclado externo',
      sections: [
        S('Información', 'Con un teclado Bluetooth o USB conectado a la tableta, los atajos de la versión de escritorio (Espacio, P, Alt+P, T, etc.) funcionan igual.'),
        S('Abrir / cerrar el menú izquierdo', keys(['Tecla M o m:', 'Oculta y muestra el panel izquierdo.'])),
        S('Desplazamiento automático de página', prompterKeys),
        S('Filtrado', filterKeys),
        S('Navegación', lines(navigationKeys(false), keys(
          ['ESC:', 'Cierra los paneles abiertos (búsqueda, filtro, EQ, información extra, sonidos extra y similares).'],
          ...arrowKeys,
          ['Espacio:', 'Reproducir/Detener/Continuar'],
          ['R:', 'Repetir canción'],
          ['F:', 'Buscar en la lista la canción en curso'],
          ['Alt+(+/-):', 'Transponer'],
          ['H/Y/HY:', 'Velocidad'],
          ['(+)/(-):', 'Volumen general'],
          ...scrollKeys,
        ))),
      ],
    },
    differences: {
      transpose: {
        0: S('Descripción', 'Cambia al instante el tono del archivo de audio hasta 12 semitonos hacia arriba o abajo, sin cambiar la velocidad de la canción.'),
        1: S('¿Cómo usar?', lines(
          `${b('Barra de reproducción:')} toque los botones (+) y (−).`,
          `${b('Pantalla:')} los botones + y − de la sección de transposición del panel derecho.`,
          'Los botones funcionan siempre que haya una canción cargada.',
        )),
      },
      eq: {
        1: S('¿Cómo usar?', `El icono de EQ ${b(icon('bi-sliders2-vertical'))} abre el panel de EQ (modo canciones); sus deslizadores ajustan el sonido.`),
      },
      sampler: {
        1: S('¿Cómo usar?', `El icono de sonidos extra ${b(icon('bi-music-note-beamed'))} abre el panel. Con un teclado conectado, las teclas numéricas 5, 6, 7, 8 y 9 reproducen los sonidos de las casillas 5 a 9.`),
      },
      link: {
        2: S('¿Cómo usar?', `Seleccione la canción, toque el icono de vincular letra ${b(icon('bi-fonts'))} y elija en el selector de archivos la letra de esa canción. Desde entonces la letra aparece sola cada vez que se abre la canción.`),
      },
      editor: {
        1: S('¿Cómo usar?', `El icono del editor ${b(icon('bi-pencil-square'))} abre el editor integrado; tras editar, GUARDAR almacena el texto.`),
      },
    },
  },
};
