// The German books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['A-Taste:', 'Startet oder stoppt das automatische Blättern.'],
  ['Alt+A-Taste:', 'Setzt den Text wieder ganz an den Anfang.'],
  ['A + (+):', 'A gedrückt halten und + drücken: schneller blättern während des Auftritts (in Schritten von 0,5, bis 10).'],
  ['A + (-):', 'A gedrückt halten und - drücken: langsamer blättern (in Schritten von 0,5, bis 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filtert nach den gewählten Kriterien.'],
    ['Tab-Taste (Ab):', 'Tonart → Rhythmus → Tempo → Gruppe'],
    ['Shift+Tab-Taste (Auf):', 'Gruppe → Tempo → Rhythmus → Tonart'],
  ),
  'Mit diesen Tasten wechseln Sie zwischen den Filterkategorien.',
);

const navigationKeys = (desktop: boolean) => lines(
  keys(
    ['1:', 'Textmodus'],
    ['2:', 'Songmodus'],
    ['3:', 'Suchfeld fokussieren'],
    ['4:', 'Suchfilter öffnen'],
    ['5:', `Zusatzklang in Feld 5 abspielen/stoppen${desktop ? ' (Ziffernblock, bei geöffnetem Zusatzklang-Bereich)' : ''}`],
    ['6:', 'Zusatzklang in Feld 6 abspielen/stoppen'],
    ['7:', 'Zusatzklang in Feld 7 abspielen/stoppen'],
    ['8:', 'Zusatzklang in Feld 8 abspielen/stoppen'],
    ['9:', 'Zusatzklang in Feld 9 abspielen/stoppen'],
    ['ENTER:', ''],
  ),
  numbered(
    'In den rechten Bereich wechseln, um den Text mit den Pfeiltasten zu lesen.',
    'Zurück in den linken Bereich.',
    `Suchergebnisse nach Eingabe der Kriterien auflisten${desktop ? ' (Desktop)' : ''}.`,
  ),
);

const arrowKeys: [string, string][] = [
  ['Pfeiltasten:', 'Bewegen durch Ordner und Dateien im linken Bereich; nach ENTER lesen Sie den Text im rechten Bereich.'],
  ['Pfeil rechts:', 'Ordner öffnen.'],
  ['Pfeil links:', 'Ordner verlassen.'],
];
const scrollKeys: [string, string][] = [
  ['Alt+Pfeil auf/ab:', 'Textseite nach oben/unten blättern'],
  ['AltGr+Pfeil auf/ab:', 'Textseite nach oben/unten blättern'],
];

export const de: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'Was ist lyrovane?',
      sections: [
        S('Beschreibung', `${b('lyrovane')} ist ein Bühnenassistent für Solisten, Keyboarder und Musiker, die singen und spielen. Es hält Ihre Texte und Audiodateien an einem Ort und bringt sie in Sekunden auf den Schirm.`),
        S('Unterstützte Formate', keys(['Musik:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Text:', '.TXT (Textdateien)'])),
        S('Sprachunterstützung', 'Die Oberfläche steht vollständig in elf Sprachen zur Verfügung: Türkisch, Englisch, Chinesisch, Russisch, Hindi, Spanisch, Deutsch, Französisch, Niederländisch, Portugiesisch und Arabisch.'),
      ],
    },
    start: {
      title: 'Start',
      sections: [
        S('Ersteinrichtung', `Klicken Sie beim ersten Start auf das Ordnersymbol ${folderIcon()} im linken Bereich, um Ihren Textordner (im Textmodus) und Ihren Songordner (im Songmodus) festzulegen. Das ist nur einmal nötig: lyrovane merkt sich beide Pfade und lädt sie bei jedem Start.`),
        S('Repertoire-Aufbau', 'Jede Bibliothek ist ein Hauptordner mit Unterordnern. Benennen Sie die Unterordner nach Stil (Pop, Rock, Jazz) oder nach Auftrittsort und legen Sie die Texte darin ab. Unterordner können wiederum Unterordner haben: Ein Ordner Slow kann zum Beispiel Jazz, Bossanova, Bolero und Chillout enthalten.'),
        T('Setzen Sie Nummern wie 01, 02 vor die Ordnernamen, um ihre Reihenfolge in der Liste festzulegen.'),
      ],
    },
    'lyrics-songs': {
      title: 'Texte und Songs',
      sections: [
        S('TEXTE', 'Im Textmodus zeigt der linke Bereich Ihre Repertoire-Ordner. Mit den Pfeiltasten auf und ab bewegen Sie sich darin, Pfeil rechts öffnet einen Ordner, Pfeil links schließt ihn. Der Text der aktiven Zeile erscheint im rechten Bereich.'),
        S('SONGS', 'Der Songmodus funktioniert genauso: Sie bewegen sich mit den Pfeiltasten durch die Ordner; der rechte Bereich zeigt den mit dem aktiven Song verknüpften Text.'),
        T('Texte, die länger als der Bildschirm sind: Blättern Sie den rechten Bereich mit Alt und den Pfeiltasten auf/ab oder mit AltGr und den Pfeiltasten auf/ab.'),
      ],
    },
    shortcuts: {
      title: 'Tastenkürzel',
      sections: [
        S('Navigation', lines(navigationKeys(true), keys(
          ['ESC:', 'Schließt die geöffneten Bereiche (Suche, Filter, EQ, Zusatzinfos, Zusatzklänge, Lautstärkekalibrierung), einen pro Tastendruck.'],
          ...arrowKeys, ...scrollKeys,
        ))),
        S('Linkes Menü ein-/ausblenden', keys(['M- oder m-Taste:', 'Blendet den linken Bereich aus und wieder ein.'])),
        S('Automatisches Blättern', prompterKeys),
        S('Filtern', filterKeys),
        S('Wiedergabe', keys(
          ['Leertaste:', 'Abspielen/Stoppen/Fortsetzen'],
          ['R:', 'Song neu starten'],
          ['F:', 'Laufenden Song in der Liste finden'],
          ['P:', 'Listen-Autoplay'],
          ['Alt+P:', 'Medley-Autoplay'],
        )),
        S('KLANG-TON', keys(
          ['E:', 'EQ-Bereich'],
          ['V:', 'Lautstärkekalibrierung'],
          ['S:', 'Zusatzklänge (Sampler)'],
          ['Alt+(+/-):', 'Transponieren (ein Halbton pro Tastendruck, bis zu 6 nach oben oder unten)'],
          ['H/Y/HY:', 'Tempo (H schneller, Y langsamer um 0,05 zwischen 0,5x und 2,0x; H und Y zusammen: 1,0x)'],
          ['(+)/(-):', 'Gesamtlautstärke (in Schritten von 5, von 0 bis 100)'],
        )),
        S('Bearbeiten', keys(
          ['T:', 'Text mit Song verknüpfen'],
          ['Alt+T:', 'Texteditor'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (Automatisches Blättern)',
      sections: [
        S('Beschreibung', 'Während des Auftritts läuft der Text von selbst gleichmäßig nach oben.'),
        S('Bedienung', lines(
          'Im Bereich Prompter (Automatisches Blättern) der Einstellungen ist das Blättern standardmäßig eingeschaltet (ein Kontrollkästchen schaltet es aus); dort stellen Sie auch das Tempo von 1 bis 10 in Schritten von 0,5 ein und speichern es.',
          '',
          keys(
            ['A-Taste:', 'Startet das Blättern; ein zweites A stoppt es.'],
            ['Alt+A-Taste:', 'Setzt den Text sofort wieder ganz an den Anfang.'],
            ['A + (+):', 'Erhöht das Tempo während des Auftritts.'],
            ['A + (-):', 'Verringert das Tempo während des Auftritts.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Suchen und Filtern',
      sections: [
        S('Beschreibung', lines(
          `${b('Suche:')} findet einen Song unter Tausenden sofort. Türkische Buchstaben und ihre einfachen Formen gelten als gleich (ı und i, ş und s, ğ und g usw.).`,
          `${b('Filter:')} zeigt die Texte und Songs, deren Zusatzinfos zu den gewählten Werten für Tonart, Rhythmus, Tempo und Gruppe passen.`,
        )),
        S('Bedienung', lines(
          `${b('Suche:')} Drücken Sie 3 und tippen Sie den Songnamen. ENTER springt zu den Ergebnissen; ESC oder 3 schließt die Suche, und die zuletzt gewählte Datei bleibt ausgewählt.`,
          `${b('Filter:')} 4 öffnet den Filterbereich mit den Kriterien Tonart, Rhythmus, Tempo und Gruppe. Tab geht Tonart → Rhythmus → Tempo → Gruppe, Shift+Tab zurück Gruppe → Tempo → Rhythmus → Tonart. Das Kürzel ${b('Alt+F')} oder die Schaltfläche ${b('FILTERN')} wendet den Filter an; ESC oder 4 beendet das Filtern, und die zuletzt gewählte Datei bleibt ausgewählt.`,
        )),
        T('ESC verlässt die Suche sofort und bringt Sie zurück zur Hauptliste.'),
      ],
    },
    'play-modes': {
      title: 'Überblenden & Medley',
      sections: [
        S('Beschreibung', `${b('Überblenden:')} ein nahtloser, weicher Übergang zwischen den Songs während des Auftritts.`),
        S('Bedienung', lines(
          `${b('Listenmodus (P):')} spielt die Songs des gewählten Ordners der Reihe nach, jeder Song blendet in den nächsten über (wenn der Autoplay-Übergang in den Einstellungen eingeschaltet ist, wie standardmäßig).`,
          `${b('Medley-Modus (Alt+P):')} spielt die Songs des Ordners ebenso ohne Pause nacheinander; die Liste wählt den laufenden Song aus und zeigt ihn.`,
        )),
        T('Ist die manuelle Überblendung eingeschaltet, blendet ein neu gestarteter Song weich aus dem laufenden über.'),
      ],
    },
    transpose: {
      title: 'Transponieren (Tonhöhe ändern)',
      sections: [
        S('Beschreibung', 'Ändert die Tonhöhe der Audiodatei sofort um bis zu 6 Halbtöne nach oben oder unten, ohne das Tempo des Songs zu verändern.'),
        S('Bedienung', lines(
          `${b('Tastatur:')} Alt mit + erhöht die Tonhöhe, Alt mit - senkt sie.`,
          `${b('Maus:')} die Schaltflächen + und − der Transponierung in der Wiedergabeleiste.`,
        )),
        T('Passt die Tonart nicht zum Solisten, müssen Sie den Song nicht anhalten: Halten Sie während des Auftritts Alt gedrückt und bringen Sie die Tonart in Sekunden zum Solisten.'),
        S('Speichern', 'Der Pegel des transponierten Klangs (die Transponier-Lautstärke im EQ-Bereich) wird mit der Schaltfläche „SPEICHERN“ des Bereichs für den Song gespeichert und kehrt bei jedem Öffnen zurück. Die Transponierung selbst beginnt bei jedem Laden eines Songs bei 0.'),
      ],
    },
    speed: {
      title: 'Wiedergabetempo ändern (BPM)',
      sections: [
        S('Beschreibung', 'Ändert das Tempo eines Songs, ohne seine Tonhöhe zu verändern.'),
        S('Bedienung', lines(
          keys(
            ['H:', 'Schneller'],
            ['Y:', 'Langsamer'],
            ['HY (gleichzeitig):', 'Zurück zum normalen Tempo (1,0x)'],
          ),
          'Jeder Tastendruck ändert das Tempo um 0,05, zwischen 0,5x und 2,0x.',
        )),
      ],
    },
    eq: {
      title: '3-Band-EQ (Klang)',
      sections: [
        S('Beschreibung', 'Getrennte Einstellungen für Bässe, Mitten und Höhen für jeden Song.'),
        S('Bedienung', `Die Taste ${b('E')} öffnet den EQ-Bereich; seine Regler stellen den Klang ein.`),
        S('Speichern', 'Die EQ-Einstellungen werden für jeden Song einzeln gespeichert. Einmal gespeichert, klingt der Song bei jedem Öffnen gleich.'),
      ],
    },
    sampler: {
      title: 'Zusatzklänge',
      sections: [
        S('Beschreibung', 'Bis zu fünf Zusatzklänge (Applaus, Pfiffe, Rufe, Lachen und Ähnliches) in MP3, WAV, M4A, FLAC, OGG und AAC bereichern Ihren Auftritt. Die BPM-Schaltfläche eines Zusatzklang-Felds öffnet das BPM-Einstellfenster, in dem Sie Lautstärke, Wiedergabetempo und Transponierung des Klangs einstellen.'),
        S('Bedienung', `Die Taste ${b('S')} öffnet den Bereich. Solange er geöffnet ist, spielen die Tasten 5, 6, 7, 8 und 9 des Ziffernblocks sofort die Klänge der Felder 5 bis 9.`),
        T('Laden Sie die Klänge als Ordner (ein Set) oder einzeln mit der Schaltfläche (+) in jedem Feld.'),
      ],
    },
    'extra-info': {
      title: 'Zusatzinformationen',
      sections: [
        S('Beschreibung', 'Gedächtnisstützen für jede Textdatei und jeden Song: Tonart (der Ton, in dem der Song gesungen wird), Rhythmus, Tempo und Gruppe. Sie erscheinen im rechten Bereich neben dem Songtitel.'),
      ],
    },
    link: {
      title: 'Text verknüpfen & Automatischer Abgleich',
      sections: [
        S('WICHTIGER HINWEIS', note('Wird eine Textdatei mit einer Audiodatei in einem Ordner verknüpft, ist sie auch mit dem gleichnamigen Song in Ihren anderen Ordnern verknüpft.')),
        S('Beschreibung', 'Verknüpft eine Audiodatei (MP3, WAV, FLAC, M4A, AAC, OGG) mit einer Textdatei.'),
        S('Bedienung', `Wählen Sie den Song in der Liste, drücken Sie ${b('T')} und wählen Sie die Textdatei dieses Songs auf Ihrem Computer. Ab dann erscheint der Text bei jedem Öffnen des Songs von selbst.`),
        T('Die Abgleich-Schaltfläche in den Einstellungen verknüpft alle gleichnamigen Songs und Texte mit einem Klick.'),
      ],
    },
    editor: {
      title: 'Texteditor',
      sections: [
        S('Beschreibung', 'Schnelle Korrekturen am Text und das Einfärben von Akkorden.'),
        S('Bedienung', `Das Kürzel ${b('Alt+T')} öffnet den eingebauten Editor; nach dem Bearbeiten speichert SPEICHERN den Text.`),
        S('Akkord-Einfärbung', 'Ausdrücke in eckigen Klammern wie [Am] oder [Bb], die Sie in den Text schreiben, erscheinen automatisch in der von Ihnen gewählten Akkordfarbe.'),
      ],
    },
    chords: {
      title: 'Akkorderkennung und Einfärbung',
      sections: [
        S('BESCHREIBUNG', 'Akkorde, die in Ihren Textdateien mit den üblichen Akkordnamen geschrieben sind (Dur, Moll, 5, 7, sus, Slash-Akkorde und Ähnliches), erkennt das Programm und zeigt sie farbig an. Die Farbe wählen Sie mit der Option Akkordfarbe im Bereich Texte (rechter Bereich) der Einstellungen.'),
      ],
    },
    gain: {
      title: 'Lautstärkekalibrierung (Gain)',
      sections: [
        S('Beschreibung', 'Bringt Audiodateien (MP3, WAV, FLAC, M4A, AAC, OGG) aus verschiedenen Quellen auf eine Lautheit, indem sie gemessen und auf den gewählten dB-Pegel eingestellt werden.'),
        S('Bedienung', lines(
          'Wählen Sie den Ordner und öffnen Sie den Bereich mit V.',
          `${b('LISTEN-Modus:')} alle Audiodateien des Ordners werden bearbeitet: ANALYSIEREN misst sie, Sie legen den Ziel-dB-Pegel fest, dann bringen ANWENDEN und SPEICHERN jede Datei auf diesen Pegel.`,
          `${b('SONG-Modus:')} Lautstärke, 3-Band-EQ, Transponier-Lautstärke und Wiedergabetempo jedes Songs werden einzeln eingestellt und gespeichert und kehren bei jedem Start zurück.`,
        )),
      ],
    },
    backup: {
      title: 'Sichern und Wiederherstellen',
      sections: [
        S('BESCHREIBUNG', 'Alle Ihre persönlichen Einstellungen werden als eine *.lrv-Datei gesichert, wo Sie möchten (auf dem Computer, einem USB-Stick usw.).'),
        S('SO GEHT ES', lines(
          `${b('Sichern:')} Erstellen Sie die Sicherungsdatei mit der Sicherungs-Schaltfläche im Bereich Sicherung der Einstellungen.`,
          `${b('Sicherung wiederherstellen:')} Holen Sie sie mit der Wiederherstellen-Schaltfläche desselben Bereichs zurück.`,
        )),
        S('WAS WIRD GESICHERT', bullets(
          'Die Hauptordnerpfade der Texte und Songs',
          'Die Einstellungen der Lautstärkekalibrierung',
          'Die für jede Textdatei oder jeden Song gespeicherten Zusatzklänge',
          'Die für jeden Song gespeicherten Klangeinstellungen (3-Band-EQ)',
          'Das für jeden Song gespeicherte Wiedergabetempo (BPM)',
          'Die für jeden Song gespeicherte Transponier-Lautstärke',
        )),
        S('WICHTIGER HINWEIS', lines(
          'Alle gespeicherten Einstellungen bleiben erhalten und kehren bei jedem Start zurück.',
          'Sobald das Programm vollständig eingerichtet ist, legen Sie eine Sicherung an.',
        )),
      ],
    },
    settings: {
      title: 'Einstellungen',
      sections: [
        S('ALLGEMEIN', lines(
          'Wie sich das Programm verhält.',
          bullets(
            `${b('Referenztonart (Keyboard):')} Wählen Sie die Tonart, in der Sie Ihr Instrument spielen; die im Zusatzinfo-Bereich gewählte Songtonart erscheint dann mit ihrer Transponierung neben dem Songtitel. Keyboard-Tonart MI und Songtonart SOL ergeben "SOL +3 / -9".`,
            `${b('Countdown:')} zeigt die Restzeit des laufenden Songs rückwärts zählend oben rechts im rechten Bereich.`,
            `${b('Autoplay-Übergang:')} beim Autoplay blendet der endende Song in den nächsten über, statt abrupt zu stoppen.`,
            `${b('Überblenden bei Wiedergabe (manueller Übergang):')} startet ein anderer Song, während einer läuft, wird von einem in den anderen übergeblendet.`,
            `${b('Daten zurücksetzen:')} setzt das Programm in den Zustand des ersten Starts zurück und löscht Bibliothekspfade, Kalibrierungsdaten, Tempi, EQ-Einstellungen und Zusatzklang-Zuordnungen.`,
          ),
        )),
        S('LISTENMENÜ (LINKER BEREICH)', lines(
          'Das Aussehen der Songliste.',
          bullets(
            `${b('Listenansicht:')} Standard oder Smart.`,
            `${b('Breite des linken Bereichs:')} in Pixeln.`,
            `${b('Schriftgröße und Zeilenhöhe:')} der Liste.`,
            `${b('Symbolgröße:')} der Listensymbole.`,
            `${b('Farben:')} des Listentexts, der Hervorhebung (aktive Zeile), des Textsymbols und des Playback-Symbols, aus der Palette oder als HEX-Code.`,
          ),
        )),
        S('TEXTE (RECHTER BEREICH)', lines(
          'Das Aussehen der Texte.',
          bullets(
            `${b('Schriftgröße und Textfarbe:')} der Texte.`,
            `${b('Akkordfarbe und fette Akkorde:')} wie sich die Akkorde abheben.`,
            `${b('Sammelkürzung:')} entfernt mit einem Klick die Leerzeilen am Anfang und Ende jeder Textdatei (.txt).`,
            `${b('Groß-/Kleinschreibung:')} setzt die ganze Bibliothek oder, aus dem Texteditor, einen Song in Großbuchstaben oder normale Satzschreibung; Akkorde und Text in Klammern bleiben erhalten.`,
          ),
        )),
        S('PROMPTER (AUTOMATISCHES BLÄTTERN)', lines(
          'Das automatische Blättern der Texte.',
          bullets(
            `${b('Kontrollkästchen:')} schaltet das automatische Blättern ein oder aus.`,
            `${b('Blättertempo:')} das Standardtempo, zwischen 1 und 10.`,
            `${b('Live-Tipp:')} A startet und stoppt das Blättern, Alt+A setzt an den Anfang zurück, A + (+) und A + (-) ändern das Tempo während des Blätterns.`,
          ),
        )),
        S('SONG-TEXT-ABGLEICH', lines(
          'Songs mit ihren Texten verknüpfen.',
          bullets(
            `${b('Automatisch verknüpfen (Abgleich-Schaltfläche):')} vergleicht die Audiodateien des Songordners nach Dateinamen mit den Textdateien des Textordners und verknüpft passende mit einem Klick, sodass ein gewählter Song seinen Text sofort öffnet.`,
          ),
        )),
        S('SICHERN UND WIEDERHERSTELLEN', lines(
          'Ihre Einstellungen in Sicherheit.',
          bullets(
            `${b('Sichern:')} speichert alle Ordnerpfade sowie Transponier-Lautstärke, EQ-Einstellungen, Wiedergabetempi (BPM) und Zusatzklang-Zuordnungen jedes Songs als eine .lrv-Datei auf Ihrem Computer.`,
            `${b('Wiederherstellen:')} holt alles aus einer solchen Datei zurück.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Bildschirmsymbole und Funktionen',
      sections: [
        C(screenIconLines('de', [
          ['Linker Bereich:', 'Öffnet oder schließt die Songliste (den linken Bereich).'],
          ['Laufenden Song finden:', 'Wählt den laufenden Song in seinem Ordner der Liste aus und hebt ihn hervor (sichtbar, solange ein Song geladen ist).'],
          ['Blättern:', 'Startet oder stoppt das automatische Blättern des Texts (sichtbar, solange der Prompter in den Einstellungen eingeschaltet ist).'],
          ['Autoplay:', 'Spielt die Songs des gewählten Ordners nacheinander; erneut tippen zum Stoppen.'],
          ['Zusatzklänge:', 'Öffnet den Bereich der Zusatzklänge wie Applaus und Pfiffe.'],
          ['Infobereich:', 'Fügt dem Song Informationen wie Tonart, Rhythmus und Tempo hinzu.'],
          ['EQ:', 'Öffnet den 3-Band-Equalizer und die Tempoeinstellung (Songmodus).'],
          ['Lautstärkekalibrierung:', 'Passt die Lautstärkepegel (Gain) der Songs an (Songmodus).'],
          ['Suche:', 'Öffnet die Suchleiste für Songs oder Texte.'],
          ['Filter:', 'Filtert die Songs nach Kriterien wie Tonart und Rhythmus.'],
          ['Text verknüpfen:', 'Verknüpft von Hand eine Textdatei mit dem gewählten Song (Songmodus).'],
          ['Texteditor:', 'Bearbeitet den Text im eingebauten Editor; die Änderungen gehen direkt in die Textdateien.'],
          ['Einstellungen:', 'Darstellungs- und Systemeinstellungen.'],
          ['Hilfe:', 'Öffnet dieses Hilfebuch.'],
          ['Sprache:', 'Ändert die Sprache der Oberfläche.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Tastenkürzel für externe Tastatur',
      sections: [
        S('Information', 'Ist eine Bluetooth- oder USB-Tastatur am Tablet angeschlossen, funktionieren die Tastenkürzel der Desktop-Ansicht (Leertaste, P, Alt+P, T usw.) genauso.'),
        S('Linkes Menü ein-/ausblenden', keys(['M- oder m-Taste:', 'Blendet den linken Bereich aus und wieder ein.'])),
        S('Automatisches Blättern', prompterKeys),
        S('Filtern', filterKeys),
        S('Navigation', lines(navigationKeys(false), keys(
          ['ESC:', 'Schließt die geöffneten Bereiche (Suche, Filter, EQ, Zusatzinfos, Zusatzklänge und Ähnliches).'],
          ...arrowKeys,
          ['Leertaste:', 'Abspielen/Stoppen/Fortsetzen'],
          ['R:', 'Song neu starten'],
          ['F:', 'Laufenden Song in der Liste finden'],
          ['Alt+(+/-):', 'Transponieren'],
          ['H/Y/HY:', 'Tempo'],
          ['(+)/(-):', 'Gesamtlautstärke'],
          ...scrollKeys,
        ))),
      ],
    },
    differences: {
      transpose: {
        0: S('Beschreibung', 'Ändert die Tonhöhe der Audiodatei sofort um bis zu 12 Halbtöne nach oben oder unten, ohne das Tempo des Songs zu verändern.'),
        1: S('Bedienung', lines(
          `${b('Wiedergabeleiste:')} Tippen Sie auf die Schaltflächen (+) und (−).`,
          `${b('Bildschirm:')} die Schaltflächen + und − der Transponierung im rechten Bereich.`,
          'Die Schaltflächen wirken, solange ein Song geladen ist.',
        )),
      },
      eq: {
        1: S('Bedienung', `Das EQ-Symbol ${b(icon('bi-sliders2-vertical'))} öffnet den EQ-Bereich (Songmodus); seine Regler stellen den Klang ein.`),
      },
      sampler: {
        1: S('Bedienung', `Das Zusatzklang-Symbol ${b(icon('bi-music-note-beamed'))} öffnet den Bereich. Mit angeschlossener Tastatur spielen die Zifferntasten 5, 6, 7, 8 und 9 die Klänge der Felder 5 bis 9.`),
      },
      link: {
        2: S('Bedienung', `Wählen Sie den Song, tippen Sie auf das Symbol zum Verknüpfen ${b(icon('bi-fonts'))} und wählen Sie in der Dateiauswahl die Textdatei dieses Songs. Ab dann erscheint der Text bei jedem Öffnen des Songs von selbst.`),
      },
      editor: {
        1: S('Bedienung', `Das Editor-Symbol ${b(icon('bi-pencil-square'))} öffnet den eingebauten Editor; nach dem Bearbeiten speichert SPEICHERN den Text.`),
      },
    },
  },
};
