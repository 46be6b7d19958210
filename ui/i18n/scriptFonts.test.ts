// The faces the page carries draw every character of every message table, at every weight the
// page declares Open Sans in, and the style sheet matches the sources it was made from.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { describe, expect, it } from 'vitest';

import { SUPPORTED_LANGUAGES } from './languages';
import { chineseCodePoints, generateScriptFontsCss, inRanges, OPEN_SANS_LATIN, OUTPUT, parseRanges } from './scriptFonts.mjs';
import { buildTranslationMap, patchTranslations } from './translations';

const css = readFileSync(OUTPUT, 'utf8');
const uiRoot = join(dirname(OUTPUT), '..');

interface Face {
  weight: number;
  src: string;
  ranges: [number, number][];
}

const faces: Face[] = [...css.matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body]) => ({
  weight: Number(/font-weight:\s*(\d+)/.exec(body)![1]),
  src: /url\('([^']+)'\)/.exec(body)![1],
  ranges: parseRanges(/unicode-range:\s*([^;]+);/.exec(body)![1]),
}));

const WEIGHTS = [300, 400, 500, 600];

function allTexts(): string[] {
  const map = buildTranslationMap();
  patchTranslations(map);
  return [
    ...Object.values(map).flatMap((entry) => [...Object.values(entry.desktop), ...Object.values(entry.tablet)]),
    ...SUPPORTED_LANGUAGES.map((language) => language.name),
  ];
}

describe('script faces', () => {
  it('are up to date with the sources', () => {
    expect(css).toBe(generateScriptFontsCss());
  });

  it('declare each script at the four weights of Open Sans, from files the build can find', () => {
    expect(new Set(faces.map((f) => f.weight))).toEqual(new Set(WEIGHTS));
    for (const face of faces) {
      const path = face.src.startsWith('@')
        ? join(uiRoot, 'node_modules', face.src)
        : join(dirname(OUTPUT), face.src);
      expect(existsSync(path), face.src).toBe(true);
      // No script face takes a character over from the Latin faces.
      for (const [first, last] of face.ranges) {
        expect(inRanges(OPEN_SANS_LATIN, first) || inRanges(OPEN_SANS_LATIN, last), face.src).toBe(false);
      }
    }
  });

  it.each(WEIGHTS)('draw every character of every table at weight %i', (weight) => {
    const atWeight = faces.filter((f) => f.weight === weight);
    const missing = new Set<string>();
    for (const value of allTexts()) {
      for (const ch of value) {
        const cp = ch.codePointAt(0)!;
        if (!inRanges(OPEN_SANS_LATIN, cp) && !atWeight.some((f) => inRanges(f.ranges, cp))) missing.add(ch);
      }
    }
    expect([...missing].join('')).toBe('');
  });

  it('keep the Chinese subset to the page\'s own characters', () => {
    const han = chineseCodePoints();
    expect(han.length).toBeGreaterThan(100);
    expect(han.length).toBeLessThan(1000);
    expect(han).toContain('歌'.codePointAt(0));
  });
});
