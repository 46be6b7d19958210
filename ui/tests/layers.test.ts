// The folders are layers: a module imports only from its own folder or from folders below it.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative, sep } from 'node:path';

import { describe, expect, it } from 'vitest';

const UI = normalize(join(__dirname, '..'));

// Lowest first. Folders on one rank (the two layouts) never import each other. The model is
// what both layouts share; the root (app) sits on top and nothing imports it.
const RANKS: Record<string, number> = {
  platform: 0, core: 1, widgets: 2, i18n: 3, settings: 4, library: 5, lyrics: 6, playback: 7,
  'extra-sounds': 8, help: 9, model: 10, desktop: 11, tablet: 11, app: 12,
};
// Test support and benchmarks sit outside the layers: anything may be imported by them,
// and only tests may import them.
const OUTSIDE = new Set(['tests', 'bench', 'e2e', 'scripts', 'node_modules', 'public']);

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return OUTSIDE.has(name) && dir === UI ? [] : sources(path);
    return /\.(ts|tsx)$/.test(name) ? [path] : [];
  });
}

const folderOf = (path: string) => relative(UI, path).split(sep)[0];
const isTest = (path: string) => /\.test\.tsx?$/.test(path);

export interface ImportEdge { from: string; to: string; spec: string; dynamic: boolean }

export function importsOf(path: string, text: string): ImportEdge[] {
  const edges: ImportEdge[] = [];
  const pattern = /(?:^|\n)\s*(?:import|export)\b[^'";]*?\bfrom\s*['"](\.[^'"]+)['"]|(?:^|\n)\s*import\s*['"](\.[^'"]+)['"]|\bimport\(\s*['"](\.[^'"]+)['"]\s*\)/g;
  for (const m of text.matchAll(pattern)) {
    const spec = m[1] ?? m[2] ?? m[3];
    edges.push({ from: path, to: normalize(join(dirname(path), spec.split('?')[0])), spec, dynamic: m[3] !== undefined });
  }
  return edges;
}

// Why an import runs against the layers, or null when it is allowed.
export function violation(edge: ImportEdge): string | null {
  const from = folderOf(edge.from);
  const to = folderOf(edge.to);
  if (from === to || !(from in RANKS)) return null;
  if (OUTSIDE.has(to)) return isTest(edge.from) ? null : 'imports test support';
  if (!(to in RANKS)) return `imports "${to}", a folder without a layer`;
  // The root picks the layout at run time: it loads either one on demand only.
  if (from === 'app' && (to === 'desktop' || to === 'tablet') && !edge.dynamic) return `app loads ${to} only on demand`;
  if (RANKS[to] > RANKS[from]) return `${from} imports the higher layer ${to}`;
  if (RANKS[to] === RANKS[from]) return `${from} imports its neighbour ${to}`;
  return null;
}

describe('page layers', () => {
  it('no module imports a higher layer', () => {
    const found = sources(UI).flatMap((path) => importsOf(path, readFileSync(path, 'utf8')))
      .map((edge) => ({ edge, why: violation(edge) }))
      .filter((v) => v.why)
      .map(({ edge, why }) => `${relative(UI, edge.from)} -> ${edge.spec}: ${why}`);
    expect(found).toEqual([]);
  });

  it('every source folder has a layer', () => {
    const folders = readdirSync(UI).filter((n) => statSync(join(UI, n)).isDirectory() && !OUTSIDE.has(n));
    expect(folders.filter((f) => !(f in RANKS))).toEqual([]);
  });

  it.each([
    ['core/x.ts', "import { readFile } from '../platform/host';", null],
    ['platform/x.ts', "import { isLyricsPath } from '../core/constants';", 'platform imports the higher layer core'],
    ['library/x.ts', "export { text } from '../desktop/keys';", 'library imports the higher layer desktop'],
    ['lyrics/x.ts', "import '../desktop/desktop.css';", 'lyrics imports the higher layer desktop'],
    ['tablet/x.ts', "import { DesktopApp } from '../desktop/DesktopApp';", 'tablet imports its neighbour desktop'],
    ['app/x.ts', "const D = lazy(() => import('../desktop/DesktopApp'));", null],
    ['tablet/x.ts', "import { createModel } from '../model/model';", null],
    ['model/x.ts', "import { decideKeyDown } from '../desktop/keyboardMap';", 'model imports the higher layer desktop'],
    ['model/x.ts', "import { chooseLayout } from '../app/layoutChoice';", 'model imports the higher layer app'],
    ['desktop/x.ts', "import { scheduleSplashRemoval } from '../app/splash';", 'desktop imports the higher layer app'],
    ['app/x.ts', "import { DesktopApp } from '../desktop/DesktopApp';", 'app loads desktop only on demand'],
    ['playback/x.ts', "import type { Command } from '../model/commands';", 'playback imports the higher layer model'],
    ['library/x.ts', "import { fakeHost } from '../tests/fakeHost';", 'imports test support'],
    ['library/x.test.ts', "import { fakeHost } from '../tests/fakeHost';", null],
  ])('%s: %s', (file, line, expected) => {
    const edges = importsOf(join(UI, file), line);
    expect(edges).toHaveLength(1);
    expect(violation(edges[0])).toBe(expected);
  });
});
