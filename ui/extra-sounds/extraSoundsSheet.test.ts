// The extra sounds' sheet styles only its own panel and the sound editor: a bare shared class
// (the settings window's buttons and check boxes) would restyle every other view.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

const sheet = readFileSync(join(__dirname, 'extraSounds.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

function selectors(css: string): string[] {
  const found: string[] = [];
  for (const m of css.matchAll(/([^{}]+)\{/g)) {
    const prelude = m[1].trim();
    if (prelude.startsWith('@') || /^(from|to|\d+%)$/.test(prelude)) continue;
    found.push(...prelude.split(',').map((s) => s.trim()));
  }
  return found;
}

// Class-name stems that belong to the panel and the editor.
const OWN = /^(\.info-panel)?\.(extra-sounds?-|box-|bpm-)/;

describe('the extra sounds sheet', () => {
  it('starts every selector with one of its own classes', () => {
    const list = selectors(sheet);
    expect(list.length).toBeGreaterThan(40);
    expect(list.filter((s) => !OWN.test(s))).toEqual([]);
  });
});
