// The English books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const enterLines = numbered(
  'Switch to the Right Panel to read lyrics using arrow keys.',
  'Return to the Left Panel.',
  'List search results after typing criteria (Desktop).',
);

const prompterKeys = keys(
  ['A Shortcut:', 'Starts or stops the automatic page scrolling.'],
  ['Alt+A Shortcut:', 'Puts the lyrics back at the very top.'],
  ['A + (+):', 'Hold A and press + to raise the scrolling speed during the performance (in steps of 0.5, up to 10).'],
  ['A + (-):', 'Hold A and press - to lower it (in steps of 0.5, down to 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Filters by the chosen criteria.'],
    ['Tab key (Down):', 'Key → Rhythm → Tempo → Group'],
    ['Shift+Tab key (Up):', 'Group → Tempo → Rhythm → Key'],
  ),
  'These keys move between the filter categories.',
);

export const en: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'What is lyrovane?',
      sections: [
        S('Description', `${b('lyrovane')} is a stage assistant for soloists, keyboard players and musicians who sing and play. It keeps your lyrics and audio files in one place and brings them up in seconds.`),
        S('Supported Formats', keys(['Music:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Text:', '.TXT (Text files)'])),
        S('Language Support', 'The interface is fully available in eleven languages: Turkish, English, Chinese, Russian, Hindi, Spanish, German, French, Dutch, Portuguese and Arabic.'),
      ],
    },
    start: {
      title: 'Start',
      sections: [
        S('Initial Setup', `At first use, click the folder icon ${folderIcon()} in the left panel to define your lyrics folder (in lyrics mode) and your songs folder (in songs mode). You do this only once: lyrovane remembers both paths and loads them at every start.`),
        S('Repertoire Logic', 'Each library is one main folder with sub-folders. Name the sub-folders by genre (Pop, Rock, Jazz) or by venue and keep the lyrics in them. Sub-folders may have sub-folders of their own: for example, a Slow folder can hold Jazz, Bossanova, Bolero and Chillout.'),
        T('Put numbers such as 01, 02 in front of folder names to set their order in the list.'),
      ],
    },
    'lyrics-songs': {
      title: 'Lyrics and Songs',
      sections: [
        S('LYRICS', 'In lyrics mode the left panel holds your repertoire folders. The Up and Down arrows move through them, the Right arrow opens a folder and the Left arrow closes it. The lyrics of the active row show in the right panel.'),
        S('SONGS', 'Songs mode works the same way: move through the folders with the arrow keys; the right panel shows the lyrics linked to the active song.'),
        T('Lyrics longer than the screen: scroll the right panel with Alt and the Up/Down arrows, or with AltGr and the Up/Down arrows.'),
      ],
    },
    shortcuts: {
      title: 'Keyboard Shortcuts',
      sections: [
        S('Navigation', lines(
          keys(
            ['1:', 'Lyrics Mode'],
            ['2:', 'Songs Mode'],
            ['3:', 'Focus on Search Box'],
            ['4:', 'Open Search Filters'],
            ['5:', 'Play/stop the extra sound in box 5 (numeric keypad, extra-sounds panel open)'],
            ['6:', 'Play/stop the extra sound in box 6'],
            ['7:', 'Play/stop the extra sound in box 7'],
            ['8:', 'Play/stop the extra sound in box 8'],
            ['9:', 'Play/stop the extra sound in box 9'],
            ['ENTER:', ''],
          ),
          enterLines,
          keys(
            ['ESC:', 'Closes the open panels (search, filtering, EQ, extra information, extra sounds, volume calibration), one per press.'],
            ['Arrow Keys:', 'Move through folders and files in the left panel; after ENTER, read the lyrics in the right panel.'],
            ['Right Arrow:', 'Enter folder.'],
            ['Left Arrow:', 'Exit folder.'],
            ['Alt+Up/Down Arrow:', 'Scroll lyrics page up/down'],
            ['AltGr+Up/Down Arrow:', 'Scroll lyrics page up/down'],
          ),
        )),
        S('Open / Close Left Menu', keys(['M or m Shortcut:', 'Hides and shows the left panel.'])),
        S('Automatic Page Scrolling', prompterKeys),
        S('Filtering', filterKeys),
        S('Playback Controls', keys(
          ['Space:', 'Play/Stop/Continue'],
          ['R:', 'Replay Song'],
          ['F:', 'Find Playing Song in List'],
          ['P:', 'List Auto Play'],
          ['Alt+P:', 'Medley Auto Play'],
        )),
        S('SOUND-TONE-EXTRA INFO', keys(
          ['E:', 'EQ Panel'],
          ['V:', 'Volume Calibration'],
          ['S:', 'Extra Sounds (Sampler)'],
          ['i / I:', 'Open/Close Extra Info panel'],
          ['Alt+(+/-):', 'Transpose (one semitone per press, up to 6 up or down)'],
          ['H/Y/HY:', 'Speed Controls (H faster, Y slower by 0.05 within 0.5x to 2.0x; H and Y together: 1.0x)'],
          ['(+)/(-):', 'General Volume (in steps of 5, from 0 to 100)'],
        )),
        S('Editing', keys(
          ['T:', 'Link Lyrics to Song'],
          ['Alt+T:', 'Text Editor'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (Page Scrolling)',
      sections: [
        S('Description', 'During the performance the lyrics scroll up smoothly by themselves.'),
        S('How to Use', lines(
          'In the Prompter (Page Scrolling) section of the settings, page scrolling is on by default (a check box turns it off); set its speed there, from 1 to 10 in steps of 0.5, and save it.',
          '',
          keys(
            ['A Shortcut:', 'Starts the scrolling; press A again to stop it.'],
            ['Alt+A Shortcut:', 'Puts the lyrics back at the very top at once.'],
            ['A + (+):', 'Raises the speed during the performance.'],
            ['A + (-):', 'Lowers the speed during the performance.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Search And Filtering',
      sections: [
        S('Description', lines(
          `${b('Search:')} finds a song among thousands at once. Turkish letters and their plain forms count as the same (ı and i, ş and s, ğ and g and so on).`,
          `${b('Filtering:')} shows the lyrics and songs whose extra information matches the Key, Rhythm, Tempo and Group values you choose.`,
        )),
        S('How to Use?', lines(
          `${b('Search:')} press 3 and type the song name. ENTER moves to the results; ESC or 3 closes the search, and the file you selected last stays selected.`,
          `${b('Filtering:')} press 4 to open the filter panel with the criteria Key, Rhythm, Tempo and Group. Tab moves Key → Rhythm → Tempo → Group, Shift+Tab moves back Group → Tempo → Rhythm → Key. The ${b('Alt+F')} shortcut or the ${b('FILTER')} button applies the filter; ESC or 4 ends filtering, and the file you selected last stays selected.`,
        )),
        T('ESC leaves the search at once and brings you back to the main list.'),
      ],
    },
    'play-modes': {
      title: 'Crossfade & Medley',
      sections: [
        S('Description', `${b('Crossfade:')} a seamless, smooth transition between songs during the performance.`),
        S('How to Use?', lines(
          `${b('List mode (P):')} plays the songs of the chosen folder in order, each song fading into the next (when the auto-play transition of the settings is on, as it is by default).`,
          `${b('Medley mode (Alt+P):')} plays the songs of the folder one after the other in the same way, without stopping; the list selects and shows the song that is playing.`,
        )),
        T('With the manual crossfade setting on, starting another song while one is playing fades from the playing song into the new one.'),
      ],
    },
    transpose: {
      title: 'Transpose (Pitch Change)',
      sections: [
        S('Description', 'Changes the pitch of the audio file at once, by up to 6 semitones up or down, without changing the speed of the song.'),
        S('How to Use?', lines(
          `${b('Keyboard:')} Alt with + raises the pitch, Alt with - lowers it.`,
          `${b('Mouse:')} use the + and − buttons of the transpose control in the player bar.`,
        )),
        T("When the soloist's key does not fit, there is no need to stop the song: hold Alt during the performance and bring the key to the soloist in seconds."),
        S('Saving', 'The level of the transposed sound (the transpose volume in the EQ panel) is stored for the song with the panel\'s "SAVE" button and comes back whenever the song is opened. The transposition itself starts at 0 every time a song is loaded.'),
      ],
    },
    speed: {
      title: 'Changing Playback Speed (BPM)',
      sections: [
        S('Description', 'Changes the tempo of a song without changing its pitch.'),
        S('How to Use?', lines(
          keys(
            ['H:', 'Faster'],
            ['Y:', 'Slower'],
            ['HY (Simultaneously):', 'Back to normal speed (1.0x)'],
          ),
          'Each press changes the speed by 0.05, between 0.5x and 2.0x.',
        )),
      ],
    },
    eq: {
      title: '3-Band EQ (Tone)',
      sections: [
        S('Description', 'Separate bass, mid and treble settings for each song.'),
        S('How to Use?', `The ${b('E')} key opens the EQ panel; its sliders set the tone.`),
        S('Saving', 'The EQ settings are stored for each song separately. Once saved, the song sounds the same every time you open it.'),
      ],
    },
    sampler: {
      title: 'Extra Sounds',
      sections: [
        S('Description', 'Up to five extra sound files (applause, whistles, shouts, laughter and the like) in MP3, WAV, M4A, FLAC, OGG and AAC enrich your performance. The BPM button of an extra-sound box opens the BPM settings screen, where you set the sound\'s volume, playback speed and transposition.'),
        S('How to Use?', `The ${b('S')} key opens the panel. While it is open, the keys 5, 6, 7, 8 and 9 of the numeric keypad play the sounds of the boxes numbered 5 to 9 at once.`),
        T('Load the sounds as a folder (a set) or one by one with the (+) button inside each box.'),
      ],
    },
    'extra-info': {
      title: 'Extra Information',
      sections: [
        S('Description', 'Reminder information for each lyrics file or song: Key (the note the song is sung from), Rhythm, Tempo and Group. It is shown next to the song title in the right panel.'),
      ],
    },
    link: {
      title: 'Link Lyrics & Auto Match',
      sections: [
        S('IMPORTANT NOTE', note('Once a text file is linked to an audio file in one folder, it is also linked to the song of the same name in your other folders.')),
        S('Description', 'Links an audio file (MP3, WAV, FLAC, M4A, AAC, OGG) with a lyrics text file.'),
        S('How to Use?', `Select the song in the list, press ${b('T')} and choose that song's lyrics file on your computer. From then on the lyrics appear by themselves whenever the song is opened.`),
        T('The "MATCH" button in the settings links all songs and lyrics of the same name in one click.'),
      ],
    },
    editor: {
      title: 'Text Editor',
      sections: [
        S('Description', 'Quick edits of the lyrics and colouring of chords.'),
        S('How to Use?', `The ${b('Alt+T')} shortcut opens the built-in editor; after editing, SAVE stores the text.`),
      ],
    },
    chords: {
      title: 'Chord Recognition and Coloring',
      sections: [
        S('DESCRIPTION', 'Chords written in your lyrics files with the usual chord names (major, minor, 5th, 7th, sus, slash chords and the like) are recognised by the program and shown in colour. Choose the colour with the chord colour option in the Lyrics (Right Panel) section of the settings.'),
      ],
    },
    gain: {
      title: 'Volume Calibration (Gain)',
      sections: [
        S('Description', 'Brings audio files (MP3, WAV, FLAC, M4A, AAC, OGG) from different sources to one loudness, by measuring them and adjusting them to the dB level you choose.'),
        S('How to Use?', lines(
          'Select the folder and open the panel with V.',
          `${b('LIST mode:')} all audio files of the folder are processed: ANALYZE measures them, you set the target dB level, then APPLY and SAVE bring every file to that level.`,
          `${b('SONG mode:')} the volume level, 3-band EQ, transpose volume and playback speed of each song are set and saved one by one, and they come back at every start.`,
        )),
      ],
    },
    backup: {
      title: 'Backup and Restore',
      sections: [
        S('DESCRIPTION', 'All your personal settings are backed up as one *.lrv file wherever you want (your computer, a USB disk and so on).'),
        S('HOW TO DO', lines(
          `${b('Backup:')} make the backup file with the "BACKUP" button in the Backup section of the settings.`,
          `${b('Restore backup:')} bring it back with the "RESTORE" button of the same section.`,
        )),
        S('WHAT IS BACKED UP', bullets(
          'The main folder paths of lyrics and songs',
          'The volume calibration settings',
          'The extra sounds saved for each lyrics file or song',
          'The tone settings (3-band EQ) saved for each song',
          'The playback speed (BPM) saved for each song',
          'The transpose volume gain saved for each song',
        )),
        S('IMPORTANT NOTE', lines(
          'All saved settings are stored and come back at every start.',
          'Once the program is fully set up, make a backup.',
        )),
      ],
    },
    settings: {
      title: 'Settings',
      sections: [
        S('GENERAL', lines(
          'How the program behaves.',
          bullets(
            `${b('Reference key (keyboard):')} choose the key you play your instrument in; the song key chosen in the extra information panel then appears next to the song title with its transposition. Keyboard key MI and song key SOL give "SOL +3 / -9".`,
            `${b('Countdown timer:')} shows the time left of the playing song, counting down, at the top right of the right panel.`,
            `${b('Auto-play transition:')} in auto-play, the ending song fades into the next instead of stopping abruptly.`,
            `${b('Song playback fade (manual transition):')} starting another song while one is playing fades from one into the other.`,
            `${b('Reset data:')} returns the program to its first-start state, clearing the library paths, volume calibration data, speeds, EQ settings and extra sound assignments.`,
          ),
        )),
        S('LIST MENU (LEFT PANEL)', lines(
          'The look of the song list.',
          bullets(
            `${b('List view mode:')} standard or smart.`,
            `${b('Left panel width:')} in pixels.`,
            `${b('Font size and row height:')} of the list.`,
            `${b('Icon size:')} of the list icons.`,
            `${b('Colours:')} of the list text, the highlight (active row), the lyrics icon and the backing-track icon, from the palette or as a HEX code.`,
          ),
        )),
        S('LYRICS (RIGHT PANEL)', lines(
          'The look of the lyrics.',
          bullets(
            `${b('Font size and text colour:')} of the lyrics.`,
            `${b('Chord colour and bold chords:')} how the chords stand out.`,
            `${b('Bulk trim:')} removes the empty lines at the start and end of every lyrics file (.txt) in one click.`,
            `${b('Casing conversion:')} turns the whole library into upper case or normal sentence case, or one song from the text editor, keeping chords and bracketed text.`,
          ),
        )),
        S('PROMPTER (AUTO SCROLL)', lines(
          'The automatic scrolling of the lyrics.',
          bullets(
            `${b('Check box:')} turns the automatic scrolling on or off.`,
            `${b('Scroll speed:')} the default speed, between 1 and 10.`,
            `${b('Live tip:')} A starts and stops the scrolling, Alt+A puts it back at the top, A + (+) and A + (-) change the speed while it runs.`,
          ),
        )),
        S('SONG LYRICS MATCHING', lines(
          'Linking songs with their lyrics.',
          bullets(
            `${b('Auto link (Match button):')} compares the audio files of the songs folder with the text files of the lyrics folder by file name and links the matching ones in one click, so that a selected song opens its lyrics at once.`,
          ),
        )),
        S('BACKUP AND RESTORE', lines(
          'Keeping your settings safe.',
          bullets(
            `${b('Backup:')} saves all folder paths, the transpose volume, EQ settings, playback speeds (BPM) and extra sound assignments of each song as one .lrv file on your computer.`,
            `${b('Restore:')} brings them all back from such a file.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Screen Icons and Functions',
      sections: [
        C(screenIconLines('en', [
          ['Left Panel:', 'Opens or closes the song list (the left panel).'],
          ['Find Playing Song:', 'Selects and highlights the playing song in its folder of the list (shown while a song is loaded).'],
          ['Page Scroll:', 'Starts or stops the automatic scrolling of the lyrics (shown while the prompter is enabled in the settings).'],
          ['Auto Play:', 'Plays the songs of the selected folder one after the other; tap again to stop.'],
          ['Extra Sounds:', 'Opens the panel of extra sounds such as applause and whistles.'],
          ['Info Panel:', 'Adds information such as Key, Rhythm and Tempo to the song.'],
          ['EQ:', 'Opens the 3-band equaliser and speed panel (songs mode).'],
          ['Audio Calibration:', 'Adjusts the volume levels (gain) of the songs (songs mode).'],
          ['Search:', 'Opens the search bar for songs or lyrics.'],
          ['Filter:', 'Filters the songs by criteria such as Key and Rhythm.'],
          ['Link Lyrics:', 'Links a lyrics file to the selected song by hand (songs mode).'],
          ['Text Editor:', 'Edits the lyrics in the built-in editor; the changes go into the lyrics text files themselves.'],
          ['Settings:', 'Appearance and system settings.'],
          ['Help:', 'Opens this help book.'],
          ['Language:', 'Changes the interface language.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'External Keyboard Shortcuts',
      sections: [
        S('Information', 'With a Bluetooth or USB keyboard attached to the tablet, the shortcuts of the desktop layout (Space, P, Alt+P, T and so on) work the same way.'),
        S('Open / Close Left Menu', keys(['M or m Shortcut:', 'Hides and shows the left panel.'])),
        S('Automatic Page Scrolling', prompterKeys),
        S('Filtering', filterKeys),
        S('Navigation', lines(
          keys(
            ['1:', 'Lyrics Mode'],
            ['2:', 'Songs Mode'],
            ['3:', 'Focus on Search Box'],
            ['4:', 'Open Search Filters'],
            ['5:', 'Play/stop the extra sound in box 5'],
            ['6:', 'Play/stop the extra sound in box 6'],
            ['7:', 'Play/stop the extra sound in box 7'],
            ['8:', 'Play/stop the extra sound in box 8'],
            ['9:', 'Play/stop the extra sound in box 9'],
            ['ENTER:', ''],
          ),
          numbered('Switch to the Right Panel to read lyrics using arrow keys.', 'Return to the Left Panel.', 'List search results after typing criteria.'),
          keys(
            ['ESC:', 'Closes the open panels (search, filtering, EQ, extra information, extra sounds and the like).'],
            ['Arrow Keys:', 'Move through folders and files in the left panel; after ENTER, read the lyrics in the right panel.'],
            ['Right Arrow:', 'Enter folder.'],
            ['Left Arrow:', 'Exit folder.'],
            ['Space:', 'Play/Stop/Continue'],
            ['R:', 'Replay Song'],
            ['F:', 'Find Playing Song in List'],
            ['Alt+(+/-):', 'Transpose'],
            ['H/Y/HY:', 'Speed Controls'],
            ['(+)/(-):', 'General Volume'],
            ['Alt+Up/Down Arrow:', 'Scroll lyrics page up/down'],
            ['AltGr+Up/Down Arrow:', 'Scroll lyrics page up/down'],
          ),
        )),
      ],
    },
    differences: {
      start: {
        0: S('Initial Setup', `At first use, tap the folder icon ${folderIcon()} in the left panel to define your lyrics folder (in lyrics mode) and your songs folder (in songs mode), then choose them in the folder picker. You do this only once: lyrovane remembers both paths and loads them at every start.`),
      },
      transpose: {
        0: S('Description', 'Changes the pitch of the audio file at once, by up to 12 semitones up or down, without changing the speed of the song.'),
        1: S('How to Use?', lines(
          `${b('Player Bar:')} tap the (+) and (−) buttons.`,
          `${b('Screen:')} use the + and − buttons of the transpose section on the right panel.`,
          'The buttons work whenever a song is loaded.',
        )),
      },
      eq: {
        1: S('How to Use?', `The EQ icon ${b(icon('bi-sliders2-vertical'))} opens the EQ panel (songs mode); its sliders set the tone.`),
      },
      sampler: {
        1: S('How to Use?', `The extra-sounds icon ${b(icon('bi-music-note-beamed'))} opens the panel. With a keyboard attached, the number keys 5, 6, 7, 8 and 9 play the sounds of the boxes numbered 5 to 9.`),
      },
      link: {
        2: S('How to Use?', `Select the song, tap the link-lyrics icon ${b(icon('bi-fonts'))} and choose that song's lyrics file in the file picker. From then on the lyrics appear by themselves whenever the song is opened.`),
      },
      editor: {
        1: S('How to Use?', `The editor icon ${b(icon('bi-pencil-square'))} opens the built-in editor; after editing, SAVE stores the text.`),
      },
      gain: {
        1: S('How to Use?', lines(
          `Select the folder and open the panel with the volume-calibration icon ${b(icon('bi-megaphone'))}.`,
          `${b('LIST mode:')} all audio files of the folder are processed: ANALYZE measures them, you set the target dB level, then APPLY and SAVE bring every file to that level.`,
          `${b('SONG mode:')} the volume level, 3-band EQ, transpose volume and playback speed of each song are set and saved one by one, and they come back at every start.`,
        )),
      },
    },
  },
};
