// Writes scriptFonts.css: the font faces for the scripts that Open Sans lacks (Cyrillic from Open
// Sans itself, Devanagari, Arabic, and the Chinese characters of the page's own texts), declared
// under the family name "Open Sans" with unicode ranges, so every style that names Open Sans draws
// them without a change to its font list. A full Chinese face is over a megabyte per weight; the
// page carries a subset of just the characters its sources hold (fonts/noto-sans-sc-ui-*.woff2).
//
//   node i18n/scriptFonts.mjs          (from ui/) rewrites the subsets and the style sheet
//   node i18n/scriptFonts.mjs --check  fails when the style sheet is out of date
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const uiRoot = join(here, '..');
const fontsource = join(uiRoot, 'node_modules', '@fontsource');
export const OUTPUT = join(here, 'scriptFonts.css');
const SUBSET_DIR = join(here, 'fonts');
const subsetName = (weight) => `noto-sans-sc-ui-${weight}.woff2`;

// The weights Open Sans is declared in, each with the script face file drawn at it. Declaring exactly
// these keeps every weight's set of faces complete; a bold request takes the 600 set, as for Latin.
const WEIGHTS = [
  [300, 400],
  [400, 400],
  [500, 600],
  [600, 600],
];

// Parses "U+0900-097F,U+20A8" into [first, last] pairs.
export function parseRanges(text) {
  return text
    .split(',')
    .map((part) => part.trim().replace(/^U\+/i, ''))
    .filter(Boolean)
    .map((part) => {
      const [first, last = first] = part.split('-');
      return [parseInt(first, 16), parseInt(last, 16)];
    });
}

export function inRanges(ranges, codePoint) {
  return ranges.some(([first, last]) => codePoint >= first && codePoint <= last);
}

function formatRanges(ranges) {
  return ranges
    .map(([first, last]) => {
      const hex = (n) => n.toString(16).toUpperCase().padStart(4, '0');
      return first === last ? `U+${hex(first)}` : `U+${hex(first)}-${hex(last)}`;
    })
    .join(',');
}

// The ranges minus those of the faces already declared, so that no script face takes over a
// character (a hyphen, a joiner) from Open Sans.
function subtract(ranges, taken) {
  let out = ranges.map((r) => [...r]);
  for (const [tFirst, tLast] of taken) {
    const next = [];
    for (const [first, last] of out) {
      if (tLast < first || tFirst > last) {
        next.push([first, last]);
        continue;
      }
      if (first < tFirst) next.push([first, tFirst - 1]);
      if (last > tLast) next.push([tLast + 1, last]);
    }
    out = next;
  }
  return out;
}

function unicodeOf(pkg) {
  return JSON.parse(readFileSync(join(fontsource, pkg, 'unicode.json'), 'utf8'));
}

const openSans = unicodeOf('open-sans');
// What the base style sheet's Open Sans faces cover.
export const OPEN_SANS_LATIN = [...parseRanges(openSans.latin), ...parseRanges(openSans['latin-ext'])];

// Folders whose texts the page never shows.
const NOT_SHOWN = new Set(['node_modules', 'tests', 'e2e', 'bench', 'scripts']);

// Every Han character in the page's sources: the message tables, the language menu, any help text.
// Tests are left out: their texts are never shown.
export function hanCharactersInSources(root = uiRoot) {
  const found = new Set();
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      if (NOT_SHOWN.has(name) || name.startsWith('.')) continue;
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (/\.(ts|tsx|md|json)$/.test(name) && !/\.test\.tsx?$|package(-lock)?\.json$/.test(name)) {
        for (const ch of readFileSync(path, 'utf8').match(/[\p{Script=Han}\u3000-\u303F\uFF00-\uFFEF]/gu) ?? []) {
          found.add(ch.codePointAt(0));
        }
      }
    }
  };
  walk(root);
  return [...found].sort((a, b) => a - b);
}

// Consecutive code points joined into ranges.
function compact(codePoints) {
  const ranges = [];
  for (const cp of codePoints) {
    const last = ranges[ranges.length - 1];
    if (last && cp === last[1] + 1) last[1] = cp;
    else ranges.push([cp, cp]);
  }
  return ranges;
}

// Signs of the texts that Open Sans lacks and the Chinese face draws: the arrow of the
// auto-link example (aaa.txt → aaa.mp3).
const SIGNS = ['→'];

// The characters the Chinese subset holds: those of the sources that Open Sans does not draw.
export function chineseCodePoints(root = uiRoot) {
  const wanted = new Set([...hanCharactersInSources(root), ...SIGNS.map((sign) => sign.codePointAt(0))]);
  return [...wanted].filter((cp) => !inRanges(OPEN_SANS_LATIN, cp)).sort((a, b) => a - b);
}

function face(src, weight, ranges, note) {
  return [
    `/* ${note} */`,
    '@font-face {',
    "  font-family: 'Open Sans';",
    '  font-style: normal;',
    `  font-weight: ${weight};`,
    '  font-display: swap;',
    `  src: url('${src}') format('woff2');`,
    `  unicode-range: ${formatRanges(ranges)};`,
    '}',
    '',
  ].join('\n');
}

export function generateScriptFontsCss(root = uiRoot) {
  const parts = [
    '/* Generated by scriptFonts.mjs from the fonts in node_modules/@fontsource; do not edit. */',
    '/* The scripts Open Sans lacks, under its family name so that every font list naming it draws them. */',
    '',
  ];
  const cyrillic = subtract(parseRanges(openSans.cyrillic), OPEN_SANS_LATIN);
  for (const [weight] of WEIGHTS) {
    parts.push(face(`@fontsource/open-sans/files/open-sans-cyrillic-${weight}-normal.woff2`, weight, cyrillic, `Cyrillic ${weight}`));
  }
  const scripts = [
    ['noto-sans-devanagari', 'devanagari', 'Devanagari'],
    ['noto-sans-arabic', 'arabic', 'Arabic'],
  ];
  for (const [pkg, subset, label] of scripts) {
    const ranges = subtract(parseRanges(unicodeOf(pkg)[subset]), OPEN_SANS_LATIN);
    for (const [weight, fileWeight] of WEIGHTS) {
      parts.push(face(`@fontsource/${pkg}/files/${pkg}-${subset}-${fileWeight}-normal.woff2`, weight, ranges, `${label} ${weight}`));
    }
  }
  const chinese = compact(chineseCodePoints(root));
  for (const [weight, fileWeight] of WEIGHTS) {
    parts.push(face(`./fonts/${subsetName(fileWeight)}`, weight, chinese, `Chinese ${weight}, the page's own characters`));
  }
  return parts.join('\n');
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const css = generateScriptFontsCss();
  if (process.argv.includes('--check')) {
    if (readFileSync(OUTPUT, 'utf8') !== css) {
      console.error(`${relative(process.cwd(), OUTPUT)} is out of date: run node i18n/scriptFonts.mjs`);
      process.exit(1);
    }
  } else {
    // Loaded only here: the check and the tests need no font tools.
    const { default: subsetFont } = await import('subset-font');
    const text = String.fromCodePoint(...chineseCodePoints());
    mkdirSync(SUBSET_DIR, { recursive: true });
    for (const fileWeight of new Set(WEIGHTS.map(([, w]) => w))) {
      const source = join(fontsource, 'noto-sans-sc', 'files', `noto-sans-sc-chinese-simplified-${fileWeight}-normal.woff2`);
      const subset = await subsetFont(readFileSync(source), text, { targetFormat: 'woff2' });
      writeFileSync(join(SUBSET_DIR, subsetName(fileWeight)), subset);
      console.log(`wrote ${relative(process.cwd(), join(SUBSET_DIR, subsetName(fileWeight)))}: ${subset.length} bytes`);
    }
    writeFileSync(OUTPUT, css);
    console.log(`wrote ${relative(process.cwd(), OUTPUT)}`);
  }
}
