// The Dutch books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['A-toets:', 'Start of stopt het automatisch scrollen van de pagina.'],
  ['Alt+A-toets:', 'Zet de tekst weer helemaal bovenaan.'],
  ['A + (+):', 'Houd A ingedrukt en druk op + om tijdens het optreden sneller te scrollen (in stappen van 0,5, tot 10).'],
  ['A + (-):', 'Houd A ingedrukt en druk op - om langzamer te scrollen (in stappen van 0,5, tot 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filtert op de gekozen criteria.'],
    ['Tab-toets (Omlaag):', 'Toonsoort → Ritme → Tempo → Groep'],
    ['Shift+Tab-toets (Omhoog):', 'Groep → Tempo → Ritme → Toonsoort'],
  ),
  'Met deze toetsen ga je van de ene filtercategorie naar de andere.',
);

const navigationKeys = (desktop: boolean) => lines(
  keys(
    ['1:', 'Tekstmodus'],
    ['2:', 'Nummermodus'],
    ['3:', 'Naar het zoekvak'],
    ['4:', 'Zoekfilters openen'],
    ['5:', `Extra geluid in vak 5 afspelen/stoppen${desktop ? ' (numeriek toetsenblok, met het paneel extra geluiden open)' : ''}`],
    ['6:', 'Extra geluid in vak 6 afspelen/stoppen'],
    ['7:', 'Extra geluid in vak 7 afspelen/stoppen'],
    ['8:', 'Extra geluid in vak 8 afspelen/stoppen'],
    ['9:', 'Extra geluid in vak 9 afspelen/stoppen'],
    ['ENTER:', ''],
  ),
  numbered(
    'Naar het rechterpaneel om de tekst met de pijltjestoetsen te lezen.',
    'Terug naar het linkerpaneel.',
    `Zoekresultaten tonen na het typen van de criteria${desktop ? ' (Desktop)' : ''}.`,
  ),
);

const arrowKeys: [string, string][] = [
  ['Pijltjestoetsen:', 'Bladeren door mappen en bestanden in het linkerpaneel; na ENTER lees je de tekst in het rechterpaneel.'],
  ['Pijl rechts:', 'Map openen.'],
  ['Pijl links:', 'Map verlaten.'],
];
const scrollKeys: [string, string][] = [
  ['Alt+Pijl omhoog/omlaag:', 'Tekstpagina omhoog/omlaag scrollen'],
  ['AltGr+Pijl omhoog/omlaag:', 'Tekstpagina omhoog/omlaag scrollen'],
];

export const nl: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'Wat is lyrovane?',
      sections: [
        S('Beschrijving', `${b('lyrovane')} is een podiumassistent voor solisten, toetsenisten en muzikanten die zingen en spelen. Het bewaart je teksten en audiobestanden op één plek en haalt ze in seconden tevoorschijn.`),
        S('Ondersteunde formaten', keys(['Muziek:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Tekst:', '.TXT (tekstbestanden)'])),
        S('Talen', 'De interface is volledig beschikbaar in elf talen: Turks, Engels, Chinees, Russisch, Hindi, Spaans, Duits, Frans, Nederlands, Portugees en Arabisch.'),
      ],
    },
    start: {
      title: 'Start',
      sections: [
        S('Eerste installatie', `Klik bij het eerste gebruik op het mappictogram ${folderIcon()} in het linkerpaneel om je tekstmap (in tekstmodus) en je nummermap (in nummermodus) in te stellen. Dat hoeft maar één keer: lyrovane onthoudt beide paden en laadt ze bij elke start.`),
        S('Opbouw van het repertoire', 'Elke bibliotheek is één hoofdmap met submappen. Geef de submappen een naam per genre (Pop, Rock, Jazz) of per locatie en bewaar de teksten erin. Submappen kunnen zelf ook submappen hebben: een map Slow kan bijvoorbeeld Jazz, Bossanova, Bolero en Chillout bevatten.'),
        T('Zet nummers zoals 01, 02 voor de mapnamen om hun volgorde in de lijst te bepalen.'),
      ],
    },
    'lyrics-songs': {
      title: 'Teksten en nummers',
      sections: [
        S('TEKSTEN', 'In tekstmodus staan je repertoiremappen in het linkerpaneel. Met de pijlen omhoog en omlaag blader je erdoor, pijl rechts opent een map en pijl links sluit hem. De tekst van de actieve regel verschijnt in het rechterpaneel.'),
        S('NUMMERS', 'Nummermodus werkt hetzelfde: blader met de pijltjestoetsen door de mappen; het rechterpaneel toont de tekst die aan het actieve nummer gekoppeld is.'),
        T('Teksten langer dan het scherm: scroll het rechterpaneel met Alt en de pijlen omhoog/omlaag, of met AltGr en de pijlen omhoog/omlaag.'),
      ],
    },
    shortcuts: {
      title: 'Sneltoetsen',
      sections: [
        S('Navigatie', lines(navigationKeys(true), keys(
          ['ESC:', 'Sluit de geopende panelen (zoeken, filteren, EQ, extra informatie, extra geluiden, volumekalibratie), één per druk.'],
          ...arrowKeys, ...scrollKeys,
        ))),
        S('Linkermenu openen / sluiten', keys(['M- of m-toets:', 'Verbergt en toont het linkerpaneel.'])),
        S('Automatisch scrollen', prompterKeys),
        S('Filteren', filterKeys),
        S('Afspeelbediening', keys(
          ['Spatie:', 'Afspelen/Stoppen/Doorgaan'],
          ['R:', 'Nummer opnieuw afspelen'],
          ['F:', 'Spelend nummer in de lijst vinden'],
          ['P:', 'Lijst automatisch afspelen'],
          ['Alt+P:', 'Medley automatisch afspelen'],
        )),
        S('GELUID-TOON', keys(
          ['E:', 'EQ-paneel'],
          ['V:', 'Volumekalibratie'],
          ['S:', 'Extra geluiden (Sampler)'],
          ['Alt+(+/-):', 'Transponeren (een halve toon per druk, tot 6 omhoog of omlaag)'],
          ['H/Y/HY:', 'Snelheid (H sneller, Y langzamer met 0,05 tussen 0,5x en 2,0x; H en Y samen: 1,0x)'],
          ['(+)/(-):', 'Algemeen volume (in stappen van 5, van 0 tot 100)'],
        )),
        S('Bewerken', keys(
          ['T:', 'Tekst aan nummer koppelen'],
          ['Alt+T:', 'Teksteditor'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (pagina scrollen)',
      sections: [
        S('Beschrijving', 'Tijdens het optreden schuift de tekst vanzelf soepel omhoog.'),
        S('Gebruik', lines(
          'In het onderdeel Prompter (pagina scrollen) van de instellingen staat het scrollen standaard aan (een selectievakje zet het uit); daar stel je ook de snelheid in, van 1 tot 10 in stappen van 0,5, en sla je die op.',
          '',
          keys(
            ['A-toets:', 'Start het scrollen; nog een A stopt het.'],
            ['Alt+A-toets:', 'Zet de tekst meteen weer helemaal bovenaan.'],
            ['A + (+):', 'Verhoogt de snelheid tijdens het optreden.'],
            ['A + (-):', 'Verlaagt de snelheid tijdens het optreden.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Zoeken en filteren',
      sections: [
        S('Beschrijving', lines(
          `${b('Zoeken:')} vindt meteen een nummer tussen duizenden. Turkse letters en hun gewone vormen tellen als hetzelfde (ı en i, ş en s, ğ en g enzovoort).`,
          `${b('Filteren:')} toont de teksten en nummers waarvan de extra informatie past bij de gekozen waarden voor Toonsoort, Ritme, Tempo en Groep.`,
        )),
        S('Hoe gebruik je het?', lines(
          `${b('Zoeken:')} druk op 3 en typ de naam van het nummer. ENTER gaat naar de resultaten; ESC of 3 sluit het zoeken en het laatst gekozen bestand blijft geselecteerd.`,
          `${b('Filteren:')} 4 opent het filterpaneel met de criteria Toonsoort, Ritme, Tempo en Groep. Tab gaat Toonsoort → Ritme → Tempo → Groep, Shift+Tab terug Groep → Tempo → Ritme → Toonsoort. De sneltoets ${b('Alt+F')} of de knop ${b('FILTEREN')} past het filter toe; ESC of 4 beëindigt het filteren en het laatst gekozen bestand blijft geselecteerd.`,
        )),
        T('ESC verlaat het zoeken meteen en brengt je terug naar de hoofdlijst.'),
      ],
    },
    'play-modes': {
      title: 'Crossfade & medley',
      sections: [
        S('Beschrijving', `${b('Crossfade:')} een naadloze, zachte overgang tussen nummers tijdens het optreden.`),
        S('Hoe gebruik je het?', lines(
          `${b('Lijstmodus (P):')} speelt de nummers van de gekozen map op volgorde, elk nummer loopt vloeiend over in het volgende (als de overgang bij automatisch afspelen in de instellingen aan staat, zoals standaard).`,
          `${b('Medleymodus (Alt+P):')} speelt de nummers van de map op dezelfde manier zonder te stoppen na elkaar; de lijst selecteert en toont het nummer dat speelt.`,
        )),
        T('Met de instelling voor handmatige crossfade aan loopt een nieuw gestart nummer vloeiend over uit het nummer dat speelt.'),
      ],
    },
    transpose: {
      title: 'Transponeren (toonhoogte wijzigen)',
      sections: [
        S('Beschrijving', 'Verandert de toonhoogte van het audiobestand meteen met maximaal 6 halve tonen omhoog of omlaag, zonder de snelheid van het nummer te veranderen.'),
        S('Hoe gebruik je het?', lines(
          `${b('Toetsenbord:')} Alt met + verhoogt, Alt met - verlaagt de toonhoogte.`,
          `${b('Muis:')} de knoppen + en − van de transponeerregeling in de afspeelbalk.`,
        )),
        T('Past de toonsoort niet bij de solist, dan hoef je het nummer niet te stoppen: houd tijdens het optreden Alt ingedrukt en breng de toonsoort in seconden naar de solist.'),
        S('Opslaan', 'Het niveau van het getransponeerde geluid (het transponeervolume in het EQ-paneel) wordt met de knop "OPSLAAN" van het paneel voor het nummer bewaard en komt bij elke opening terug. Het transponeren zelf begint bij elk geladen nummer op 0.'),
      ],
    },
    speed: {
      title: 'Afspeelsnelheid wijzigen (BPM)',
      sections: [
        S('Beschrijving', 'Verandert het tempo van een nummer zonder de toonhoogte te veranderen.'),
        S('Hoe gebruik je het?', lines(
          keys(
            ['H:', 'Sneller'],
            ['Y:', 'Langzamer'],
            ['HY (tegelijk):', 'Terug naar normale snelheid (1,0x)'],
          ),
          'Elke druk verandert de snelheid met 0,05, tussen 0,5x en 2,0x.',
        )),
      ],
    },
    eq: {
      title: '3-bands EQ (klank)',
      sections: [
        S('Beschrijving', 'Aparte instellingen voor lage, middentonen en hoge tonen voor elk nummer.'),
        S('Hoe gebruik je het?', `De toets ${b('E')} opent het EQ-paneel; met de schuifregelaars stel je de klank in.`),
        S('Opslaan', 'De EQ-instellingen worden voor elk nummer apart bewaard. Eenmaal opgeslagen klinkt het nummer bij elke opening hetzelfde.'),
      ],
    },
    sampler: {
      title: 'Extra geluiden',
      sections: [
        S('Beschrijving', 'Tot vijf extra geluiden (applaus, fluitjes, kreten, gelach en dergelijke) in MP3, WAV, M4A, FLAC, OGG en AAC verrijken je optreden. De BPM-knop van een vak opent het scherm met BPM-instellingen, waar je het volume, de afspeelsnelheid en de transpositie van het geluid instelt.'),
        S('Hoe gebruik je het?', `De toets ${b('S')} opent het paneel. Zolang het open is, spelen de toetsen 5, 6, 7, 8 en 9 van het numerieke toetsenblok meteen de geluiden van de vakken 5 tot 9.`),
        T('Laad de geluiden als map (een set) of één voor één met de knop (+) in elk vak.'),
      ],
    },
    'extra-info': {
      title: 'Extra informatie',
      sections: [
        S('Beschrijving', 'Geheugensteuntjes voor elk tekstbestand of nummer: Toonsoort (de noot waarop het nummer gezongen wordt), Ritme, Tempo en Groep. Ze staan naast de titel in het rechterpaneel.'),
      ],
    },
    link: {
      title: 'Tekst koppelen & automatisch matchen',
      sections: [
        S('BELANGRIJKE OPMERKING', note('Wordt een tekstbestand gekoppeld aan een audiobestand in één map, dan is het ook gekoppeld aan het nummer met dezelfde naam in je andere mappen.')),
        S('Beschrijving', 'Koppelt een audiobestand (MP3, WAV, FLAC, M4A, AAC, OGG) aan een tekstbestand met de songtekst.'),
        S('Hoe gebruik je het?', `Selecteer het nummer in de lijst, druk op ${b('T')} en kies het tekstbestand van dat nummer op je computer. Vanaf dan verschijnt de tekst vanzelf zodra het nummer geopend wordt.`),
        T('De matchknop in de instellingen koppelt met één klik alle nummers en teksten met dezelfde naam.'),
      ],
    },
    editor: {
      title: 'Teksteditor',
      sections: [
        S('Beschrijving', 'Snelle aanpassingen van de tekst en het kleuren van akkoorden.'),
        S('Hoe gebruik je het?', `De sneltoets ${b('Alt+T')} opent de ingebouwde editor; na het bewerken slaat OPSLAAN de tekst op.`),
      ],
    },
    chords: {
      title: 'Akkoordherkenning en kleuring',
      sections: [
        S('BESCHRIJVING', 'Akkoorden die in je tekstbestanden met de gewone akkoordnamen geschreven zijn (majeur, mineur, kwint, septiem, sus, slash-akkoorden en dergelijke), herkent het programma en toont het in kleur. Kies de kleur met de optie akkoordkleur in het onderdeel Teksten (rechterpaneel) van de instellingen.'),
      ],
    },
    gain: {
      title: 'Volumekalibratie (Gain)',
      sections: [
        S('Beschrijving', 'Brengt audiobestanden (MP3, WAV, FLAC, M4A, AAC, OGG) uit verschillende bronnen naar één luidheid door ze te meten en op het gekozen dB-niveau af te stellen.'),
        S('Hoe gebruik je het?', lines(
          'Selecteer de map en open het paneel met V.',
          `${b('LIJST-modus:')} alle audiobestanden van de map worden verwerkt: ANALYSEREN meet ze, jij stelt het doel-dB-niveau in, daarna brengen TOEPASSEN en OPSLAAN elk bestand op dat niveau.`,
          `${b('NUMMER-modus:')} het volumeniveau, de 3-bands EQ, het transponeervolume en de afspeelsnelheid van elk nummer worden een voor een ingesteld en opgeslagen, en komen bij elke start terug.`,
        )),
      ],
    },
    backup: {
      title: 'Back-up en herstel',
      sections: [
        S('BESCHRIJVING', 'Al je persoonlijke instellingen worden als één *.lrv-bestand opgeslagen waar je maar wilt (je computer, een USB-stick enzovoort).'),
        S('HOE DOE JE HET', lines(
          `${b('Back-up:')} maak het back-upbestand met de back-upknop in het onderdeel Back-up van de instellingen.`,
          `${b('Back-up herstellen:')} haal het terug met de herstelknop van hetzelfde onderdeel.`,
        )),
        S('WAT WORDT OPGESLAGEN', bullets(
          'De paden van de hoofdmappen van teksten en nummers',
          'De instellingen van de volumekalibratie',
          'De extra geluiden die voor elk tekstbestand of nummer bewaard zijn',
          'De klankinstellingen (3-bands EQ) die voor elk nummer bewaard zijn',
          'De afspeelsnelheid (BPM) die voor elk nummer bewaard is',
          'De transponeervolumeversterking die voor elk nummer bewaard is',
        )),
        S('BELANGRIJKE OPMERKING', lines(
          'Alle opgeslagen instellingen blijven bewaard en komen bij elke start terug.',
          'Maak een back-up zodra het programma helemaal is ingericht.',
        )),
      ],
    },
    settings: {
      title: 'Instellingen',
      sections: [
        S('ALGEMEEN', lines(
          'Hoe het programma zich gedraagt.',
          bullets(
            `${b('Referentietoonsoort (toetsenbord):')} kies de toonsoort waarin je je instrument bespeelt; de toonsoort van het nummer uit het paneel extra informatie verschijnt dan met de transpositie naast de titel. Toetsenbord in MI en nummer in SOL geven "SOL +3 / -9".`,
            `${b('Afteltimer:')} toont de resterende tijd van het spelende nummer, aftellend, rechtsboven in het rechterpaneel.`,
            `${b('Overgang bij automatisch afspelen:')} het eindigende nummer loopt vloeiend over in het volgende in plaats van abrupt te stoppen.`,
            `${b('Crossfade bij afspelen (handmatige overgang):')} een ander nummer starten terwijl er een speelt, laat het ene in het andere overlopen.`,
            `${b('Gegevens resetten:')} zet het programma terug naar de toestand van de eerste start en wist bibliotheekpaden, kalibratiegegevens, snelheden, EQ-instellingen en toegewezen extra geluiden.`,
          ),
        )),
        S('LIJSTMENU (LINKERPANEEL)', lines(
          'Het uiterlijk van de nummerlijst.',
          bullets(
            `${b('Lijstweergave:')} standaard of slim.`,
            `${b('Breedte linkerpaneel:')} in pixels.`,
            `${b('Lettergrootte en rijhoogte:')} van de lijst.`,
            `${b('Pictogramgrootte:')} van de lijstpictogrammen.`,
            `${b('Kleuren:')} van de lijsttekst, de markering (actieve rij), het tekstpictogram en het pictogram van de begeleidingstrack, uit het palet of als HEX-code.`,
          ),
        )),
        S('TEKSTEN (RECHTERPANEEL)', lines(
          'Het uiterlijk van de teksten.',
          bullets(
            `${b('Lettergrootte en tekstkleur:')} van de teksten.`,
            `${b('Akkoordkleur en vette akkoorden:')} hoe de akkoorden opvallen.`,
            `${b('Bulk bijsnijden:')} verwijdert met één klik de lege regels aan het begin en eind van elk tekstbestand (.txt).`,
            `${b('Hoofdletters omzetten:')} zet de hele bibliotheek, of één nummer vanuit de teksteditor, in hoofdletters of gewone zinsopbouw; akkoorden en tekst tussen haken blijven behouden.`,
          ),
        )),
        S('PROMPTER (AUTOMATISCH SCROLLEN)', lines(
          'Het automatisch scrollen van de teksten.',
          bullets(
            `${b('Selectievakje:')} zet het automatisch scrollen aan of uit.`,
            `${b('Scrollsnelheid:')} de standaardsnelheid, tussen 1 en 10.`,
            `${b('Live tip:')} A start en stopt het scrollen, Alt+A zet terug naar boven, A + (+) en A + (-) veranderen de snelheid tijdens het scrollen.`,
          ),
        )),
        S('NUMMERS EN TEKSTEN MATCHEN', lines(
          'Nummers aan hun teksten koppelen.',
          bullets(
            `${b('Automatisch koppelen (matchknop):')} vergelijkt op bestandsnaam de audiobestanden van de nummermap met de tekstbestanden van de tekstmap en koppelt de overeenkomende met één klik, zodat een geselecteerd nummer meteen zijn tekst opent.`,
          ),
        )),
        S('BACK-UP EN HERSTEL', lines(
          'Je instellingen veilig.',
          bullets(
            `${b('Back-up:')} slaat alle mappaden en het transponeervolume, de EQ-instellingen, de afspeelsnelheden (BPM) en de extra geluiden van elk nummer op als één .lrv-bestand op je computer.`,
            `${b('Herstellen:')} haalt alles terug uit zo'n bestand.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Schermpictogrammen en functies',
      sections: [
        C(screenIconLines('nl', [
          ['Linkerpaneel:', 'Opent of sluit de nummerlijst (het linkerpaneel).'],
          ['Spelend nummer vinden:', 'Selecteert en markeert het spelende nummer in zijn map van de lijst (zichtbaar zolang een nummer geladen is).'],
          ['Pagina scrollen:', 'Start of stopt het automatisch scrollen van de tekst (zichtbaar zolang de prompter in de instellingen aan staat).'],
          ['Automatisch afspelen:', 'Speelt de nummers van de gekozen map na elkaar; tik opnieuw om te stoppen.'],
          ['Extra geluiden:', 'Opent het paneel met extra geluiden zoals applaus en fluitjes.'],
          ['Infopaneel:', 'Voegt informatie zoals Toonsoort, Ritme en Tempo aan het nummer toe.'],
          ['EQ:', 'Opent de 3-bands equalizer en het snelheidspaneel (nummermodus).'],
          ['Audiokalibratie:', 'Stelt de volumeniveaus (gain) van de nummers bij (nummermodus).'],
          ['Zoeken:', 'Opent de zoekbalk voor nummers of teksten.'],
          ['Filter:', 'Filtert de nummers op criteria zoals Toonsoort en Ritme.'],
          ['Tekst koppelen:', 'Koppelt met de hand een tekstbestand aan het geselecteerde nummer (nummermodus).'],
          ['Teksteditor:', 'Bewerkt de tekst in de ingebouwde editor; de wijzigingen gaan rechtstreeks in de tekstbestanden.'],
          ['Instellingen:', 'Weergave- en systeeminstellingen.'],
          ['Help:', 'Opent dit helpboek.'],
          ['Taal:', 'Wijzigt de taal van de interface.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Sneltoetsen extern toetsenbord',
      sections: [
        S('Informatie', 'Met een Bluetooth- of USB-toetsenbord aan de tablet werken de sneltoetsen van de desktopversie (Spatie, P, Alt+P, T enzovoort) op dezelfde manier.'),
        S('Linkermenu openen / sluiten', keys(['M- of m-toets:', 'Verbergt en toont het linkerpaneel.'])),
        S('Automatisch scrollen', prompterKeys),
        S('Filteren', filterKeys),
        S('Navigatie', lines(navigationKeys(false), keys(
          ['ESC:', 'Sluit de geopende panelen (zoeken, filteren, EQ, extra informatie, extra geluiden en dergelijke).'],
          ...arrowKeys,
          ['Spatie:', 'Afspelen/Stoppen/Doorgaan'],
          ['R:', 'Nummer opnieuw afspelen'],
          ['F:', 'Spelend nummer in de lijst vinden'],
          ['Alt+(+/-):', 'Transponeren'],
          ['H/Y/HY:', 'Snelheid'],
          ['(+)/(-):', 'Algemeen volume'],
          ...scrollKeys,
        ))),
      ],
    },
    differences: {
      transpose: {
        0: S('Beschrijving', 'Verandert de toonhoogte van het audiobestand meteen met maximaal 12 halve tonen omhoog of omlaag, zonder de snelheid van het nummer te veranderen.'),
        1: S('Hoe gebruik je het?', lines(
          `${b('Afspeelbalk:')} tik op de knoppen (+) en (−).`,
          `${b('Scherm:')} de knoppen + en − van het transponeergedeelte in het rechterpaneel.`,
          'De knoppen werken zolang er een nummer geladen is.',
        )),
      },
      eq: {
        1: S('Hoe gebruik je het?', `Het EQ-pictogram ${b(icon('bi-sliders2-vertical'))} opent het EQ-paneel (nummermodus); met de schuifregelaars stel je de klank in.`),
      },
      sampler: {
        1: S('Hoe gebruik je het?', `Het pictogram extra geluiden ${b(icon('bi-music-note-beamed'))} opent het paneel. Met een aangesloten toetsenbord spelen de cijfertoetsen 5, 6, 7, 8 en 9 de geluiden van de vakken 5 tot 9.`),
      },
      link: {
        2: S('Hoe gebruik je het?', `Selecteer het nummer, tik op het pictogram tekst koppelen ${b(icon('bi-fonts'))} en kies in de bestandskiezer het tekstbestand van dat nummer. Vanaf dan verschijnt de tekst vanzelf zodra het nummer geopend wordt.`),
      },
      editor: {
        1: S('Hoe gebruik je het?', `Het editorpictogram ${b(icon('bi-pencil-square'))} opent de ingebouwde editor; na het bewerken slaat OPSLAAN de tekst op.`),
      },
    },
  },
};
