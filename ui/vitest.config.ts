import { readdirSync, readFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join, relative } from 'node:path';

import type { Plugin } from 'vite';
import { defineConfig, mergeConfig } from 'vitest/config';

import viteConfig from './vite.config';

// Pure logic runs under node, which starts in a fraction of jsdom's time. A test file gets
// jsdom when it is a .test.tsx, or when its own text names the DOM (its globals, Testing
// Library, react-dom, jsdom) or imports a component (.tsx): decided from the files at every
// run, so a new test file never needs an annotation.
const DOM_NAMES = new RegExp([
  String.raw`\b(?:document|window|self|globalThis\.(?:document|window|localStorage)|localStorage|sessionStorage|navigator|location|history)\b`,
  String.raw`\b(?:HTML\w*Element|Element|Node|NodeList|DOMParser|DOMRect|Range|Selection|getSelection|getComputedStyle|matchMedia)\b`,
  String.raw`\b(?:requestAnimationFrame|cancelAnimationFrame|\w+Observer|customElements|innerHTML|innerText|contentEditable)\b`,
  String.raw`\b(?:KeyboardEvent|MouseEvent|PointerEvent|FocusEvent|InputEvent|WheelEvent|TouchEvent|DragEvent|ClipboardEvent|UIEvent)\b`,
  String.raw`\b(?:Audio|Image|FileReader|XMLHttpRequest|AudioContext|OfflineAudioContext|MediaError)\b`,
  String.raw`@testing-library|react-dom|jsdom|@vitest-environment`,
  String.raw`from\s+['"][^'"]+\.tsx['"]`,
].join('|'));

const SKIPPED = new Set(['node_modules', 'e2e', 'dist']);

function testFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    if (e.isDirectory()) return SKIPPED.has(e.name) ? [] : testFiles(join(dir, e.name));
    return /\.test\.tsx?$/.test(e.name) ? [join(dir, e.name)] : [];
  });
}

const all = testFiles(__dirname).map((f) => relative(__dirname, f).split('\\').join('/'));
// Line and block comments say "the window" and "the document" in prose; only the code counts.
const code = (f: string) => readFileSync(join(__dirname, f), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|\s)\/\/.*$/gm, '$1');
const needsDom = (f: string) => f.endsWith('.tsx') || DOM_NAMES.test(code(f));
const domFiles = all.filter(needsDom);
const exclude = ['node_modules/**', 'e2e/**'];

// Given one worker, Vitest hands a vm pool's worker every file of a project at once, and they
// would share one context (its window, storage and modules): two workers keep one per file.
const twoWorkersAtLeast: Plugin = {
  name: 'lyrova-two-workers-at-least',
  configureVitest({ vitest, project }) {
    const workers = project.config.maxWorkers || vitest.config.maxWorkers || availableParallelism() - 1;
    if (workers < 2) project.config.maxWorkers = 2;
  },
};

// The benchmarks keep a process per file, one after another, as their figures were taken.
const benchmarks = (mode: string) => mode === 'benchmark';

export default defineConfig(({ mode }) => mergeConfig(viteConfig, defineConfig({
  plugins: benchmarks(mode) ? [] : [twoWorkersAtLeast],
  test: {
    // Each file still runs in a context of its own (a fresh jsdom window, fresh modules), but in
    // a worker thread that stays: a process per file loaded node, Vitest and jsdom again each
    // time, three quarters of the suite's CPU.
    pool: benchmarks(mode) ? 'forks' : 'vmThreads',
    // A busy machine stretches the heavier cases; a hang still ends the run.
    testTimeout: 30000,
    // Each project names its own files (a list given here would be added to theirs).
    benchmark: { include: ['bench/**/*.bench.ts'] },
    projects: [
      { extends: true, test: { name: 'dom', environment: 'jsdom', include: domFiles, exclude, setupFiles: ['tests/waitSetup.ts', 'tests/domSetup.ts'] } },
      { extends: true, test: { name: 'logic', environment: 'node', include: ['**/*.test.ts', '**/*.test.tsx'], exclude: [...exclude, ...domFiles], setupFiles: ['tests/waitSetup.ts'] } },
    ],
  },
})));
