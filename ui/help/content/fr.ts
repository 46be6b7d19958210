// The French books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['Touche A:', 'Lance ou arrête le défilement automatique de la page.'],
  ['Touche Alt+A:', 'Ramène les paroles tout en haut.'],
  ['A + (+):', 'Maintenez A et appuyez sur + pour accélérer le défilement pendant le concert (par pas de 0,5, jusqu’à 10).'],
  ['A + (-):', 'Maintenez A et appuyez sur - pour le ralentir (par pas de 0,5, jusqu’à 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filtre selon les critères choisis.'],
    ['Touche Tab (Bas):', 'Tonalité → Rythme → Tempo → Groupe'],
    ['Touche Shift+Tab (Haut):', 'Groupe → Tempo → Rythme → Tonalité'],
  ),
  'Ces touches font passer d’une catégorie de filtre à l’autre.',
);

const navigationKeys = (desktop: boolean) => lines(
  keys(
    ['1:', 'Mode Paroles'],
    ['2:', 'Mode Chansons'],
    ['3:', 'Aller à la zone de recherche'],
    ['4:', 'Ouvrir les filtres de recherche'],
    ['5:', `Jouer/arrêter le son additionnel de la case 5${desktop ? ' (pavé numérique, panneau des sons additionnels ouvert)' : ''}`],
    ['6:', 'Jouer/arrêter le son additionnel de la case 6'],
    ['7:', 'Jouer/arrêter le son additionnel de la case 7'],
    ['8:', 'Jouer/arrêter le son additionnel de la case 8'],
    ['9:', 'Jouer/arrêter le son additionnel de la case 9'],
    ['ENTRÉE:', ''],
  ),
  numbered(
    'Passer au panneau droit pour lire les paroles avec les flèches.',
    'Revenir au panneau gauche.',
    `Afficher les résultats de recherche après la saisie des critères${desktop ? ' (Bureau)' : ''}.`,
  ),
);

const arrowKeys: [string, string][] = [
  ['Flèches:', 'Parcourent dossiers et fichiers dans le panneau gauche ; après ENTRÉE, font lire les paroles dans le panneau droit.'],
  ['Flèche droite:', 'Entrer dans le dossier.'],
  ['Flèche gauche:', 'Sortir du dossier.'],
];
const scrollKeys: [string, string][] = [
  ['Alt+Flèche haut/bas:', 'Faire défiler la page des paroles vers le haut/bas'],
  ['AltGr+Flèche haut/bas:', 'Faire défiler la page des paroles vers le haut/bas'],
];

export const fr: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'Qu’est-ce que lyrovane ?',
      sections: [
        S('Description', `${b('lyrovane')} est un assistant de scène pour les solistes, les claviéristes et les musiciens qui chantent et jouent. Il réunit vos paroles et vos fichiers audio en un seul endroit et les affiche en quelques secondes.`),
        S('Formats pris en charge', keys(['Musique:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Texte:', '.TXT (fichiers texte)'])),
        S('Langues', 'L’interface est entièrement disponible en onze langues : turc, anglais, chinois, russe, hindi, espagnol, allemand, français, néerlandais, portugais et arabe.'),
      ],
    },
    start: {
      title: 'Démarrage',
      sections: [
        S('Première configuration', `À la première utilisation, cliquez sur l’icône de dossier ${folderIcon()} du panneau gauche pour définir votre dossier de paroles (en mode paroles) et votre dossier de chansons (en mode chansons). Une seule fois suffit : lyrovane retient les deux chemins et les charge à chaque démarrage.`),
        S('Organisation du répertoire', 'Chaque bibliothèque est un dossier principal avec des sous-dossiers. Nommez les sous-dossiers par style (Pop, Rock, Jazz) ou par lieu et rangez-y les paroles. Les sous-dossiers peuvent eux-mêmes en contenir : par exemple, un dossier Slow peut contenir Jazz, Bossanova, Bolero et Chillout.'),
        T('Placez des numéros comme 01, 02 devant les noms de dossier pour fixer leur ordre dans la liste.'),
      ],
    },
    'lyrics-songs': {
      title: 'Paroles et chansons',
      sections: [
        S('PAROLES', 'En mode paroles, le panneau gauche contient vos dossiers de répertoire. Les flèches haut et bas les parcourent, la flèche droite ouvre un dossier et la flèche gauche le referme. Les paroles de la ligne active s’affichent dans le panneau droit.'),
        S('CHANSONS', 'Le mode chansons fonctionne de la même façon : parcourez les dossiers avec les flèches ; le panneau droit affiche les paroles liées à la chanson active.'),
        T('Paroles plus longues que l’écran : faites défiler le panneau droit avec Alt et les flèches haut/bas, ou avec AltGr et les flèches haut/bas.'),
      ],
    },
    shortcuts: {
      title: 'Raccourcis clavier',
      sections: [
        S('Navigation', lines(navigationKeys(true), keys(
          ['ÉCHAP:', 'Ferme les panneaux ouverts (recherche, filtre, EQ, informations supplémentaires, sons additionnels, calibrage du volume), un par appui.'],
          ...arrowKeys, ...scrollKeys,
        ))),
        S('Ouvrir / fermer le menu gauche', keys(['Touche M ou m:', 'Masque et affiche le panneau gauche.'])),
        S('Défilement automatique de la page', prompterKeys),
        S('Filtrage', filterKeys),
        S('Commandes de lecture', keys(
          ['Espace:', 'Lecture/Arrêt/Reprise'],
          ['R:', 'Rejouer la chanson'],
          ['F:', 'Trouver la chanson en cours dans la liste'],
          ['P:', 'Lecture automatique de la liste'],
          ['Alt+P:', 'Lecture automatique en medley'],
        )),
        S('SON-TONALITÉ', keys(
          ['E:', 'Panneau EQ'],
          ['V:', 'Calibrage du volume'],
          ['S:', 'Sons additionnels (Sampler)'],
          ['Alt+(+/-):', 'Transposer (un demi-ton par appui, jusqu’à 6 vers le haut ou le bas)'],
          ['H/Y/HY:', 'Vitesse (H plus vite, Y plus lent de 0,05 entre 0,5x et 2,0x ; H et Y ensemble : 1,0x)'],
          ['(+)/(-):', 'Volume général (par pas de 5, de 0 à 100)'],
        )),
        S('Édition', keys(
          ['T:', 'Lier des paroles à la chanson'],
          ['Alt+T:', 'Éditeur de texte'],
        )),
      ],
    },
    prompter: {
      title: 'Prompteur (défilement de page)',
      sections: [
        S('Description', 'Pendant le concert, les paroles montent d’elles-mêmes en douceur.'),
        S('Utilisation', lines(
          'Dans la section Prompteur (défilement de page) des paramètres, le défilement est activé par défaut (une case à cocher le désactive) ; vous y réglez aussi sa vitesse, de 1 à 10 par pas de 0,5, et l’enregistrez.',
          '',
          keys(
            ['Touche A:', 'Lance le défilement ; un second A l’arrête.'],
            ['Touche Alt+A:', 'Ramène aussitôt les paroles tout en haut.'],
            ['A + (+):', 'Accélère pendant le concert.'],
            ['A + (-):', 'Ralentit pendant le concert.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Recherche et filtrage',
      sections: [
        S('Description', lines(
          `${b('Recherche:')} trouve aussitôt une chanson parmi des milliers. Les lettres turques et leurs formes simples comptent pour les mêmes (ı et i, ş et s, ğ et g, etc.).`,
          `${b('Filtrage:')} affiche les paroles et chansons dont les informations supplémentaires correspondent aux valeurs de Tonalité, Rythme, Tempo et Groupe choisies.`,
        )),
        S('Comment l’utiliser ?', lines(
          `${b('Recherche:')} appuyez sur 3 et tapez le nom de la chanson. ENTRÉE passe aux résultats ; ÉCHAP ou 3 ferme la recherche, et le dernier fichier choisi reste sélectionné.`,
          `${b('Filtrage:')} 4 ouvre le panneau de filtre avec les critères Tonalité, Rythme, Tempo et Groupe. Tab avance Tonalité → Rythme → Tempo → Groupe, Shift+Tab revient Groupe → Tempo → Rythme → Tonalité. Le raccourci ${b('Alt+F')} ou le bouton ${b('FILTRER')} applique le filtre ; ÉCHAP ou 4 met fin au filtrage, et le dernier fichier choisi reste sélectionné.`,
        )),
        T('ÉCHAP quitte aussitôt la recherche et vous ramène à la liste principale.'),
      ],
    },
    'play-modes': {
      title: 'Fondu enchaîné et medley',
      sections: [
        S('Description', `${b('Fondu enchaîné:')} une transition douce et sans coupure entre les chansons pendant le concert.`),
        S('Comment l’utiliser ?', lines(
          `${b('Mode liste (P):')} joue dans l’ordre les chansons du dossier choisi, chacune s’enchaînant en fondu avec la suivante (quand la transition de lecture automatique des paramètres est activée, comme par défaut).`,
          `${b('Mode medley (Alt+P):')} joue de la même façon les chansons du dossier l’une après l’autre, sans arrêt ; la liste sélectionne et montre la chanson en cours.`,
        )),
        T('Avec le réglage de fondu manuel activé, lancer une autre chanson pendant qu’une joue enchaîne en fondu de l’une à l’autre.'),
      ],
    },
    transpose: {
      title: 'Transposition (changement de hauteur)',
      sections: [
        S('Description', 'Change aussitôt la hauteur du fichier audio jusqu’à 6 demi-tons vers le haut ou le bas, sans changer la vitesse de la chanson.'),
        S('Comment l’utiliser ?', lines(
          `${b('Clavier:')} Alt avec + monte, Alt avec - descend.`,
          `${b('Souris:')} les boutons + et − de la transposition dans la barre de lecture.`,
        )),
        T('Si la tonalité ne convient pas au soliste, inutile d’arrêter la chanson : maintenez Alt pendant le concert et amenez la tonalité au soliste en quelques secondes.'),
        S('Enregistrement', 'Le niveau du son transposé (le volume de transposition du panneau EQ) est enregistré pour la chanson avec le bouton "ENREGISTRER" du panneau et revient à chaque ouverture. La transposition elle-même repart de 0 à chaque chargement de chanson.'),
      ],
    },
    speed: {
      title: 'Changer la vitesse de lecture (BPM)',
      sections: [
        S('Description', 'Change le tempo d’une chanson sans changer sa hauteur.'),
        S('Comment l’utiliser ?', lines(
          keys(
            ['H:', 'Plus vite'],
            ['Y:', 'Plus lent'],
            ['HY (en même temps):', 'Retour à la vitesse normale (1,0x)'],
          ),
          'Chaque appui change la vitesse de 0,05, entre 0,5x et 2,0x.',
        )),
      ],
    },
    eq: {
      title: 'EQ 3 bandes (timbre)',
      sections: [
        S('Description', 'Des réglages séparés des graves, des médiums et des aigus pour chaque chanson.'),
        S('Comment l’utiliser ?', `La touche ${b('E')} ouvre le panneau EQ ; ses curseurs règlent le son.`),
        S('Enregistrement', 'Les réglages d’EQ sont enregistrés séparément pour chaque chanson. Une fois enregistrée, la chanson sonne de la même façon à chaque ouverture.'),
      ],
    },
    sampler: {
      title: 'Sons additionnels',
      sections: [
        S('Description', 'Jusqu’à cinq sons additionnels (applaudissements, sifflets, cris, rires, etc.) en MP3, WAV, M4A, FLAC, OGG et AAC enrichissent votre concert. Le bouton BPM d’une case ouvre l’écran des réglages BPM, où l’on règle le volume, la vitesse de lecture et la transposition du son.'),
        S('Comment l’utiliser ?', `La touche ${b('S')} ouvre le panneau. Tant qu’il est ouvert, les touches 5, 6, 7, 8 et 9 du pavé numérique jouent aussitôt les sons des cases 5 à 9.`),
        T('Chargez les sons en dossier (un ensemble) ou un par un avec le bouton (+) de chaque case.'),
      ],
    },
    'extra-info': {
      title: 'Informations supplémentaires',
      sections: [
        S('Description', 'Des aide-mémoire pour chaque fichier de paroles ou chanson : Tonalité (la note d’où part la chanson), Rythme, Tempo et Groupe. Ils s’affichent à côté du titre dans le panneau droit.'),
      ],
    },
    link: {
      title: 'Lier des paroles et association automatique',
      sections: [
        S('NOTE IMPORTANTE', note('Quand un fichier texte est lié à un fichier audio d’un dossier, il l’est aussi à la chanson du même nom dans vos autres dossiers.')),
        S('Description', 'Lie un fichier audio (MP3, WAV, FLAC, M4A, AAC, OGG) à un fichier texte de paroles.'),
        S('Comment l’utiliser ?', `Sélectionnez la chanson dans la liste, appuyez sur ${b('T')} et choisissez le fichier de paroles de cette chanson sur votre ordinateur. Dès lors, les paroles s’affichent d’elles-mêmes à chaque ouverture de la chanson.`),
        T('Le bouton d’association des paramètres lie en un clic toutes les chansons et paroles de même nom.'),
      ],
    },
    editor: {
      title: 'Éditeur de texte',
      sections: [
        S('Description', 'Corrections rapides des paroles et coloration des accords.'),
        S('Comment l’utiliser ?', `Le raccourci ${b('Alt+T')} ouvre l’éditeur intégré ; après modification, ENREGISTRER sauvegarde le texte.`),
        S('Coloration des accords', 'Les expressions entre crochets comme [Am] ou [Bb] écrites dans les paroles s’affichent automatiquement dans la couleur d’accords que vous avez choisie.'),
      ],
    },
    chords: {
      title: 'Reconnaissance et coloration des accords',
      sections: [
        S('DESCRIPTION', 'Les accords écrits dans vos fichiers de paroles avec les noms habituels (majeur, mineur, quinte, septième, sus, accords slash, etc.) sont reconnus par le programme et affichés en couleur. Choisissez la couleur avec l’option de couleur des accords dans la section Paroles (panneau droit) des paramètres.'),
      ],
    },
    gain: {
      title: 'Calibrage du volume (Gain)',
      sections: [
        S('Description', 'Amène des fichiers audio (MP3, WAV, FLAC, M4A, AAC, OGG) de sources différentes à une même intensité, en les mesurant et en les ajustant au niveau en dB choisi.'),
        S('Comment l’utiliser ?', lines(
          'Sélectionnez le dossier et ouvrez le panneau avec V.',
          `${b('Mode LISTE:')} tous les fichiers audio du dossier sont traités : ANALYSER les mesure, vous fixez le niveau cible en dB, puis APPLIQUER et ENREGISTRER amènent chaque fichier à ce niveau.`,
          `${b('Mode CHANSON:')} le niveau de volume, l’EQ 3 bandes, le volume de transposition et la vitesse de chaque chanson sont réglés et enregistrés un par un, et reviennent à chaque démarrage.`,
        )),
      ],
    },
    backup: {
      title: 'Sauvegarde et restauration',
      sections: [
        S('DESCRIPTION', 'Tous vos réglages personnels sont sauvegardés dans un seul fichier *.lrv, à l’endroit de votre choix (ordinateur, clé USB, etc.).'),
        S('COMMENT FAIRE', lines(
          `${b('Sauvegarde:')} créez le fichier avec le bouton de sauvegarde de la section Sauvegarde des paramètres.`,
          `${b('Restaurer la sauvegarde:')} récupérez-le avec le bouton de restauration de la même section.`,
        )),
        S('CE QUI EST SAUVEGARDÉ', bullets(
          'Les chemins des dossiers principaux de paroles et de chansons',
          'Les réglages du calibrage du volume',
          'Les sons additionnels enregistrés pour chaque fichier de paroles ou chanson',
          'Les réglages de timbre (EQ 3 bandes) enregistrés pour chaque chanson',
          'La vitesse de lecture (BPM) enregistrée pour chaque chanson',
          'Le gain de volume de transposition enregistré pour chaque chanson',
        )),
        S('NOTE IMPORTANTE', lines(
          'Tous les réglages enregistrés sont conservés et reviennent à chaque démarrage.',
          'Une fois le programme entièrement configuré, faites une sauvegarde.',
        )),
      ],
    },
    settings: {
      title: 'Paramètres',
      sections: [
        S('GÉNÉRAL', lines(
          'Le comportement du programme.',
          bullets(
            `${b('Tonalité de référence (clavier):')} choisissez la tonalité dans laquelle vous jouez ; la tonalité de la chanson choisie dans le panneau d’informations s’affiche alors à côté du titre avec sa transposition. Clavier en MI et chanson en SOL donnent "SOL +3 / -9".`,
            `${b('Compte à rebours:')} affiche le temps restant de la chanson en cours, à rebours, en haut à droite du panneau droit.`,
            `${b('Transition de lecture automatique:')} la chanson qui se termine s’enchaîne en fondu avec la suivante au lieu de s’arrêter net.`,
            `${b('Fondu à la lecture (transition manuelle):')} lancer une autre chanson pendant qu’une joue fait un fondu de l’une à l’autre.`,
            `${b('Réinitialiser les données:')} remet le programme dans son état du premier démarrage en effaçant les chemins de bibliothèque, les données de calibrage, les vitesses, les réglages d’EQ et les sons additionnels attribués.`,
          ),
        )),
        S('MENU DE LISTE (PANNEAU GAUCHE)', lines(
          'L’aspect de la liste des chansons.',
          bullets(
            `${b('Mode d’affichage de la liste:')} standard ou intelligent.`,
            `${b('Largeur du panneau gauche:')} en pixels.`,
            `${b('Taille de police et hauteur de ligne:')} de la liste.`,
            `${b('Taille des icônes:')} de la liste.`,
            `${b('Couleurs:')} du texte de la liste, de la surbrillance (ligne active), de l’icône des paroles et de l’icône des pistes, depuis la palette ou en code HEX.`,
          ),
        )),
        S('PAROLES (PANNEAU DROIT)', lines(
          'L’aspect des paroles.',
          bullets(
            `${b('Taille et couleur du texte:')} des paroles.`,
            `${b('Couleur des accords et accords en gras:')} comment les accords ressortent.`,
            `${b('Nettoyage en masse:')} supprime en un clic les lignes vides au début et à la fin de chaque fichier de paroles (.txt).`,
            `${b('Conversion de casse:')} met toute la bibliothèque, ou une chanson depuis l’éditeur, en majuscules ou en casse de phrase normale, en gardant les accords et le texte entre crochets.`,
          ),
        )),
        S('PROMPTEUR (DÉFILEMENT AUTOMATIQUE)', lines(
          'Le défilement automatique des paroles.',
          bullets(
            `${b('Case à cocher:')} active ou désactive le défilement automatique.`,
            `${b('Vitesse de défilement:')} la vitesse par défaut, entre 1 et 10.`,
            `${b('Astuce en direct:')} A lance et arrête le défilement, Alt+A revient en haut, A + (+) et A + (-) changent la vitesse pendant le défilement.`,
          ),
        )),
        S('ASSOCIATION CHANSONS-PAROLES', lines(
          'Lier les chansons à leurs paroles.',
          bullets(
            `${b('Liaison automatique (bouton d’association):')} compare par nom de fichier les fichiers audio du dossier de chansons aux fichiers texte du dossier de paroles et lie en un clic ceux qui correspondent, pour qu’une chanson sélectionnée ouvre aussitôt ses paroles.`,
          ),
        )),
        S('SAUVEGARDE ET RESTAURATION', lines(
          'Vos réglages en sécurité.',
          bullets(
            `${b('Sauvegarde:')} enregistre tous les chemins de dossiers ainsi que le volume de transposition, les réglages d’EQ, les vitesses (BPM) et les sons additionnels de chaque chanson dans un fichier .lrv sur votre ordinateur.`,
            `${b('Restauration:')} récupère le tout depuis un tel fichier.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Icônes de l’écran et fonctions',
      sections: [
        C(screenIconLines('fr', [
          ['Panneau gauche:', 'Ouvre ou ferme la liste des chansons (le panneau gauche).'],
          ['Trouver la chanson en cours:', 'Sélectionne et met en évidence la chanson en cours dans son dossier de la liste (visible quand une chanson est chargée).'],
          ['Défilement de page:', 'Lance ou arrête le défilement automatique des paroles (visible quand le prompteur est activé dans les paramètres).'],
          ['Lecture automatique:', 'Joue l’une après l’autre les chansons du dossier choisi ; touchez de nouveau pour arrêter.'],
          ['Sons additionnels:', 'Ouvre le panneau des sons additionnels comme les applaudissements et les sifflets.'],
          ['Panneau d’informations:', 'Ajoute à la chanson des informations comme la Tonalité, le Rythme et le Tempo.'],
          ['EQ:', 'Ouvre l’égaliseur 3 bandes et le panneau de vitesse (mode chansons).'],
          ['Calibrage audio:', 'Ajuste les niveaux de volume (gain) des chansons (mode chansons).'],
          ['Recherche:', 'Ouvre la barre de recherche des chansons ou des paroles.'],
          ['Filtre:', 'Filtre les chansons selon des critères comme la Tonalité et le Rythme.'],
          ['Lier des paroles:', 'Lie à la main un fichier de paroles à la chanson sélectionnée (mode chansons).'],
          ['Éditeur de texte:', 'Modifie les paroles dans l’éditeur intégré ; les changements vont directement dans les fichiers texte.'],
          ['Paramètres:', 'Réglages d’apparence et du système.'],
          ['Aide:', 'Ouvre ce livre d’aide.'],
          ['Langue:', 'Change la langue de l’interface.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Raccourcis du clavier externe',
      sections: [
        S('Information', 'Avec un clavier Bluetooth ou USB branché sur la tablette, les raccourcis de la version de bureau (Espace, P, Alt+P, T, etc.) fonctionnent de la même façon.'),
        S('Ouvrir / fermer le menu gauche', keys(['Touche M ou m:', 'Masque et affiche le panneau gauche.'])),
        S('Défilement automatique de la page', prompterKeys),
        S('Filtrage', filterKeys),
        S('Navigation', lines(navigationKeys(false), keys(
          ['ÉCHAP:', 'Ferme les panneaux ouverts (recherche, filtre, EQ, informations supplémentaires, sons additionnels, etc.).'],
          ...arrowKeys,
          ['Espace:', 'Lecture/Arrêt/Reprise'],
          ['R:', 'Rejouer la chanson'],
          ['F:', 'Trouver la chanson en cours dans la liste'],
          ['Alt+(+/-):', 'Transposer'],
          ['H/Y/HY:', 'Vitesse'],
          ['(+)/(-):', 'Volume général'],
          ...scrollKeys,
        ))),
      ],
    },
    differences: {
      transpose: {
        0: S('Description', 'Change aussitôt la hauteur du fichier audio jusqu’à 12 demi-tons vers le haut ou le bas, sans changer la vitesse de la chanson.'),
      },
      eq: {
        1: S('Comment l’utiliser ?', `L’icône EQ ${b(icon('bi-sliders2-vertical'))} ouvre le panneau EQ (mode chansons) ; ses curseurs règlent le son.`),
      },
      sampler: {
        1: S('Comment l’utiliser ?', `L’icône des sons additionnels ${b(icon('bi-music-note-beamed'))} ouvre le panneau. Avec un clavier branché, les touches numériques 5, 6, 7, 8 et 9 jouent les sons des cases 5 à 9.`),
      },
      link: {
        2: S('Comment l’utiliser ?', `Sélectionnez la chanson, touchez l’icône de liaison des paroles ${b(icon('bi-fonts'))} et choisissez le fichier de paroles de cette chanson dans le sélecteur de fichiers. Dès lors, les paroles s’affichent d’elles-mêmes à chaque ouverture de la chanson.`),
      },
      editor: {
        1: S('Comment l’utiliser ?', `L’icône de l’éditeur ${b(icon('bi-pencil-square'))} ouvre l’éditeur intégré ; après modification, ENREGISTRER sauvegarde le texte.`),
      },
    },
  },
};
