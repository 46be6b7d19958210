// One place for the settings defaults: a style sheet's root values for the theme variables are
// those of the settings record of its layout, so nothing changes when the settings first apply.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS, TABLET_DEFAULT_SETTINGS, type Settings } from './settingsRecord';
import { themeVariables } from './theme';

const UI = join(__dirname, '..');

function rootVariables(css: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const block of css.matchAll(/:root\s*\{([^}]*)\}/g)) {
    for (const m of block[1].matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g)) out[m[1]] = m[2].trim();
  }
  return out;
}

describe('style sheet defaults', () => {
  it('the base sheet holds the settings defaults', () => {
    const declared = rootVariables(readFileSync(join(UI, 'app/base.css'), 'utf8'));
    const defaults = DEFAULT_SETTINGS;
    const expected = Object.fromEntries(themeVariables(defaults, true).filter(([name]) => name in declared));
    expect(Object.keys(expected).length).toBeGreaterThan(0);
    const shown = Object.fromEntries(Object.keys(expected).map((name) => [name, declared[name]]));
    expect(shown).toEqual(expected);
  });

  // A layout's own root value would stand until the settings first apply.
  it.each<[string, Readonly<Settings>]>([
    ['desktop/desktop.css', DEFAULT_SETTINGS],
    ['tablet/tablet.css', TABLET_DEFAULT_SETTINGS],
  ])('%s sets no theme variable of its own: the base sheet\'s are in force', (sheet, defaults) => {
    const declared = rootVariables(readFileSync(join(UI, sheet), 'utf8'));
    const themed = new Set(themeVariables(defaults, true).map(([name]) => name));
    expect(Object.keys(declared).filter((name) => themed.has(name))).toEqual([]);
  });

  it('the base sheet declares every sized and coloured list and lyrics variable', () => {
    const declared = rootVariables(readFileSync(join(UI, 'app/base.css'), 'utf8'));
    for (const name of ['--left-panel-width', '--list-row-height', '--list-font-size', '--lyrics-font-size',
      '--highlight-color', '--highlight-text-color', '--list-text-color', '--lyrics-text-color']) {
      expect(declared).toHaveProperty([name]);
    }
  });
});
