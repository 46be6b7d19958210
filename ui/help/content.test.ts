// One check over all 22 books: structure, icons, markup and the numbers they state.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

import { describe, expect, it } from 'vitest';

import { LANGUAGE_CODES } from '../i18n/languages';
import { headerInfoLineOf } from '../library/searchFilter';
import { PROMPTER_MAX_SPEED, PROMPTER_MIN_SPEED, PROMPTER_SPEED_STEP } from '../lyrics/prompter';
import { SPEED_MAX, SPEED_MIN, SPEED_STEP, TRANSPOSE_MAX, TRANSPOSE_MIN, VOLUME_KEY_STEP } from '../playback/playbackRules';
import { DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { HELP_BOOK_CONTENT } from './content';
import { tokenizeHelpMarkup } from './helpMarkup';
import { DESKTOP_CHAPTERS, SCREEN_ICON_ORDER, TABLET_CHAPTERS, TABLET_FUNCTION_ICONS } from './structure';
import type { HelpChapter, HelpPlatform, HelpSection } from './types';

const require = createRequire(import.meta.url);
const ICON_FONT: Record<string, number> = JSON.parse(
  readFileSync(require.resolve('bootstrap-icons/font/bootstrap-icons.json'), 'utf8'),
);
const PLATFORMS: HelpPlatform[] = ['desktop', 'tablet'];
const books = LANGUAGE_CODES.flatMap((lang) => PLATFORMS.map((platform) => ({ lang, platform })));

const chapterOf = (lang: string, platform: HelpPlatform, id: string): HelpChapter =>
  HELP_BOOK_CONTENT[lang][platform].find((c) => c.id === id)!;
const shapeOf = (s: HelpSection): string =>
  s.proTip !== undefined ? (s.subtitle === undefined && s.content === undefined ? 'T' : 'bad')
    : s.subtitle !== undefined && s.content !== undefined ? 'S'
      : s.subtitle === undefined && s.content !== undefined ? 'C' : 'bad';

// Section shapes of every chapter, then the departures some languages make.
const SHAPES: Record<string, string> = {
  intro: 'SSS', start: 'SST', 'lyrics-songs': 'SST', shortcuts: 'SSSSSSS', prompter: 'SS', search: 'SST',
  'play-modes': 'SST', transpose: 'SSTS', speed: 'SS', eq: 'SSS', sampler: 'SST', 'extra-info': 'S', link: 'SSST',
  editor: 'SS', chords: 'S', gain: 'SS', backup: 'SSSS', settings: 'SSSSSS',
  'screen-icons': 'C', 'external-keyboard': 'SSSSS',
};
const EDITOR_WITH_CHORD_SECTION = new Set(['ru', 'es', 'de', 'fr', 'pt', 'hi', 'ar']);
function expectedShape(lang: string, id: string): string {
  if (lang === 'zh' && id === 'shortcuts') return 'SSSSSS';
  if (lang === 'zh' && id === 'external-keyboard') return 'SSSS';
  if (id === 'editor' && EDITOR_WITH_CHORD_SECTION.has(lang)) return 'SSS';
  return SHAPES[id];
}

const strip = (markup: string) => markup.replace(/<[^>]*>/g, ' ');
const textsOf = (s: HelpSection) => [s.subtitle, s.content && strip(s.content), s.proTip].filter(Boolean).join(' ');
// Numbers as written, with a decimal point or comma; digits inside names such as MP3 are not numbers.
function numbersIn(text: string): number[] {
  return [...text.matchAll(/(?<![A-Za-z\d.,])\d+(?:[.,]\d+)?(?![A-Za-wyz\d])/g)].map((m) => Number(m[0].replace(',', '.')));
}
const numbersOf = (sections: readonly HelpSection[]) => new Set(sections.flatMap((s) => numbersIn(textsOf(s))));

describe('the help books', () => {
  it('hold every language with a desktop and a tablet book, and nothing else', () => {
    expect(Object.keys(HELP_BOOK_CONTENT).sort()).toEqual([...LANGUAGE_CODES].sort());
    for (const lang of LANGUAGE_CODES) expect(Object.keys(HELP_BOOK_CONTENT[lang]).sort()).toEqual(['desktop', 'tablet']);
  });

  it.each(books)('$lang $platform: ids, order and icons of the chapter table', ({ lang, platform }) => {
    const table = platform === 'desktop' ? DESKTOP_CHAPTERS : TABLET_CHAPTERS;
    const book = HELP_BOOK_CONTENT[lang][platform];
    expect(book.map((c) => [c.id, c.icon])).toEqual(table.map((c) => [c.id, c.icon]));
    expect(new Set(book.map((c) => c.id)).size).toBe(book.length);
    for (const c of book) expect(c.id).toMatch(/^[a-z]+(-[a-z]+)*$/);
  });

  it.each(books)('$lang $platform: section shapes, plain-text fields and the one menu title', ({ lang, platform }) => {
    for (const chapter of HELP_BOOK_CONTENT[lang][platform]) {
      expect(chapter.sections.map(shapeOf).join(''), chapter.id).toBe(expectedShape(lang, chapter.id));
      for (const field of [chapter.title, chapter.menuTitle, ...chapter.sections.flatMap((s) => [s.subtitle, s.proTip])]) {
        if (field !== undefined) expect(field, chapter.id).not.toMatch(/[<>]|^\s*$/);
      }
      expect(chapter.menuTitle !== undefined, chapter.id).toBe(lang === 'tr' && chapter.id === 'link');
    }
  });

  it('give the English and Turkish titles and the English headings as written', () => {
    const titles = (lang: string) => HELP_BOOK_CONTENT[lang].tablet.map((c) => c.title);
    expect(titles('en').slice(0, 5)).toEqual(['What is lyrovane?', 'Start', 'Lyrics and Songs', 'Screen Icons and Functions', 'External Keyboard Shortcuts']);
    expect(titles('tr').slice(0, 5)).toEqual(['lyrovane Nedir?', 'Başlangıç', 'Sözler ve Şarkılar', 'Ekran İkonları ve İşlevleri', 'Harici Klavye Kısayolları']);
    expect(chapterOf('en', 'desktop', 'shortcuts').sections.map((s) => s.subtitle)).toEqual([
      'Navigation', 'Open / Close Left Menu', 'Automatic Page Scrolling', 'Filtering', 'Playback Controls', 'SOUND-TONE-EXTRA INFO', 'Editing',
    ]);
    expect(chapterOf('en', 'tablet', 'external-keyboard').sections.map((s) => s.subtitle)).toEqual([
      'Information', 'Open / Close Left Menu', 'Automatic Page Scrolling', 'Filtering', 'Navigation',
    ]);
    expect(chapterOf('tr', 'desktop', 'link').menuTitle).toBe('Şarkı-Söz Bağlama ve Eşleştirme');
    expect(chapterOf('tr', 'desktop', 'link').title).toBe('Şarkı-Söz Bağlama & Otomatik Eşleştirme');
  });

  it.each(books)('$lang $platform: only the allowed markup, balanced, with icons of the bundled font', ({ lang, platform }) => {
    for (const chapter of HELP_BOOK_CONTENT[lang][platform]) {
      expect(ICON_FONT, chapter.icon).toHaveProperty(chapter.icon.replace(/^bi-/, ''));
      for (const section of chapter.sections) {
        if (section.content === undefined) continue;
        const open: string[] = [];
        for (const token of tokenizeHelpMarkup(section.content)) {
          if (token.kind === 'text') expect(token.text, `${chapter.id}: ${token.text}`).not.toMatch(/[<>&]/);
          else if (token.kind === 'icon') expect(ICON_FONT, token.name).toHaveProperty(token.name.replace(/^bi-/, ''));
          else if (token.kind === 'open') open.push(token.element === 'note' || token.element === 'badge' ? 'span' : token.element);
          else if (token.kind === 'close') expect(open.pop(), chapter.id).toBe(token.element);
        }
        expect(open, chapter.id).toEqual([]);
      }
    }
  });

  it.each(LANGUAGE_CODES)('%s: the same sections on both layouts, apart from the tablet\'s own', (lang) => {
    const desktop = HELP_BOOK_CONTENT[lang].desktop;
    const tablet = HELP_BOOK_CONTENT[lang].tablet;
    const differs = (id: string) => {
      const d = desktop.find((c) => c.id === id)!.sections;
      const t = tablet.find((c) => c.id === id)!.sections;
      return d.map((s, i) => (JSON.stringify(s) === JSON.stringify(t[i]) ? '' : String(i))).join('');
    };
    const expected: Record<string, string> = { transpose: lang === 'zh' || lang === 'fr' ? '0' : '01', eq: '1', sampler: '1', link: '2', editor: '1' };
    if (lang === 'en' || lang === 'tr') Object.assign(expected, { start: '0', gain: '1' });
    for (const c of DESKTOP_CHAPTERS) {
      if (c.id !== 'shortcuts') expect(differs(c.id), c.id).toBe(expected[c.id] ?? '');
    }
  });

  it.each(LANGUAGE_CODES)('%s tablet: each function names the header icon that the screen-icons page lists', (lang) => {
    const page = chapterOf(lang, 'tablet', 'screen-icons').sections[0].content!;
    const listed = [...page.matchAll(/class="bi (bi-[a-z0-9-]+)"/g)].map((m) => m[1]);
    expect(listed).toEqual(SCREEN_ICON_ORDER.slice(0, -1));
    expect(page).toContain(`<b><span style="font-weight: bold; font-size: 1rem; margin: 0 4px;">${lang.toUpperCase()}</span>`);
    for (const [id, name] of Object.entries(TABLET_FUNCTION_ICONS)) {
      const howTo = chapterOf(lang, 'tablet', id).sections[id === 'link' ? 2 : 1].content!;
      const named = id !== 'gain' || lang === 'en' || lang === 'tr';
      expect(howTo.includes(`<b><i class="bi ${name}"></i></b>`), `${id}`).toBe(named);
    }
  });

  it.each(books)('$lang $platform: the numbers are the program\'s own', ({ lang, platform }) => {
    const transposeLimit = platform === 'desktop' ? TRANSPOSE_MAX : 12;
    expect(TRANSPOSE_MIN).toBe(-TRANSPOSE_MAX);
    // Speed, transposition and the prompter say exactly these numbers and no others.
    expect(numbersOf(chapterOf(lang, platform, 'speed').sections)).toEqual(new Set([SPEED_MIN, SPEED_MAX, SPEED_STEP, 1]));
    expect(numbersOf(chapterOf(lang, platform, 'transpose').sections)).toEqual(new Set([transposeLimit, 0]));
    expect(numbersOf(chapterOf(lang, platform, 'prompter').sections))
      .toEqual(new Set([PROMPTER_MIN_SPEED, PROMPTER_MAX_SPEED, PROMPTER_SPEED_STEP]));
    const keysChapter = chapterOf(lang, platform, platform === 'desktop' ? 'shortcuts' : 'external-keyboard');
    const scrolling = keysChapter.sections.find((s) => s.content?.includes('<b>A + (+):</b>'));
    if (lang === 'zh') expect(scrolling).toBeUndefined();
    else expect(numbersOf([scrolling!])).toEqual(new Set([PROMPTER_SPEED_STEP, PROMPTER_MAX_SPEED, PROMPTER_MIN_SPEED]));
    const settings = chapterOf(lang, platform, 'settings').sections;
    expect(settings[0].content).toContain(`"${headerInfoLineOf({ ton: 'SOL' }, 'MI')}"`);
    expect(numbersOf([settings[3]])).toEqual(new Set([PROMPTER_MIN_SPEED, PROMPTER_MAX_SPEED]));
    if (platform === 'desktop') {
      const sound = keysChapter.sections[lang === 'zh' ? 4 : 5];
      expect(numbersOf([sound])).toEqual(new Set([TRANSPOSE_MAX, SPEED_STEP, SPEED_MIN, SPEED_MAX, 1, VOLUME_KEY_STEP, 0, 100]));
    }
    // Nowhere a number the program does not have.
    const allowed = new Set([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 0.05, 0.5, 1.5, 2, transposeLimit]);
    for (const chapter of HELP_BOOK_CONTENT[lang][platform]) {
      for (const n of numbersOf(chapter.sections)) expect(allowed.has(n), `${chapter.id}: ${n}`).toBe(true);
    }
    expect(DEFAULT_SETTINGS.prompterSpeed).toBe(1.5);
  });
});

