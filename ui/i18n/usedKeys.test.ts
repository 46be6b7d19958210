// Every message key the page's own code reads with text() is held by every language's table, so no
// language silently shows the call site's English or Turkish fallback. The keys come from a scan of
// the page's sources: literal keys, template keys, conditional keys, and keys passed in through a
// local helper's parameter or an object property.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

import { describe, expect, it } from 'vitest';

import { KEYS_IN_NO_TABLE } from './keys';
import { LANGUAGE_CODES, type LanguageCode } from './languages';
import { buildTranslationMap, patchTranslations, type Layout, type TranslationMap } from './translations';

const uiRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
const SKIPPED_FOLDERS = new Set(['node_modules', 'dist', 'e2e', 'tests', 'bench', 'public']);

function pageSources(folder = uiRoot): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return SKIPPED_FOLDERS.has(entry.name) ? [] : pageSources(path);
    return /\.tsx?$/.test(entry.name) && !/\.(test|d)\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

// Only files that take text() from the message module; other functions of that name read other things.
const IMPORTS_TEXT = /import\s*\{[^}]*\btext\b[^}]*\}\s*from\s*'(?:\.\.?\/)+(?:i18n\/)?translations'/;

// The arguments of the call whose "(" is at open, split at top-level commas.
function callArguments(source: string, open: number): { args: string[]; end: number } {
  const args: string[] = [];
  let depth = 0;
  let start = open + 1;
  for (let i = open; i < source.length; i++) {
    const c = source[i];
    if (c === "'" || c === '"' || c === '`') {
      const close = source.indexOf(c, i + 1);
      i = close < 0 ? source.length : close;
    } else if ('([{'.includes(c)) depth++;
    else if (')]}'.includes(c)) {
      depth--;
      if (depth === 0) {
        args.push(source.slice(start, i).trim());
        return { args: args.filter(Boolean), end: i };
      }
    } else if (c === ',' && depth === 1) {
      args.push(source.slice(start, i).trim());
      start = i + 1;
    }
  }
  return { args, end: source.length };
}

const LITERAL = /^(['"])([A-Za-z0-9_]+)\1$/;
const literalKey = (expression: string) => LITERAL.exec(expression)?.[2];

// A local helper whose parameter reaches text(): the keys its call sites pass in that place.
function keysThroughHelper(source: string, before: number, parameter: string): string[] {
  const definitions = [...source.slice(0, before).matchAll(/\b(?:const|function)\s+([A-Za-z_$][\w$]*)\s*=?\s*\(([^)]*)\)/g)];
  for (const definition of definitions.reverse()) {
    const names = definition[2].split(',').map((p) => p.trim().split(/[\s:=?]/)[0]);
    const index = names.indexOf(parameter);
    if (index < 0) continue;
    const keys: string[] = [];
    for (const call of source.matchAll(new RegExp(`(?<![\\w$.])${definition[1]}\\(`, 'g'))) {
      if (call.index === definition.index! + definition[0].indexOf(definition[1])) continue;
      const key = literalKey(callArguments(source, call.index + call[0].length - 1).args[index] ?? '');
      if (key) keys.push(key);
    }
    return keys;
  }
  return [];
}

interface KeyUse {
  keys: string[];
  // Template keys such as `lyrics_${kind}_label`, as patterns.
  patterns: RegExp[];
}

function keysUsedIn(source: string): KeyUse {
  const use: KeyUse = { keys: [], patterns: [] };
  if (!IMPORTS_TEXT.test(source)) return use;
  for (const call of source.matchAll(/(?<![\w$.])text\(/g)) {
    const key = callArguments(source, call.index + call[0].length - 1).args[1];
    if (!key) continue;
    const literal = literalKey(key);
    const template = /^`([A-Za-z0-9_]*(?:\$\{[^}]+\}[A-Za-z0-9_]*)+)`$/.exec(key);
    const conditional = /\?\s*(['"][A-Za-z0-9_]+['"])\s*:\s*(['"][A-Za-z0-9_]+['"])$/.exec(key);
    const member = /^[A-Za-z_$][\w$]*\.([A-Za-z_$][\w$]*)$/.exec(key);
    if (literal) use.keys.push(literal);
    else if (template) use.patterns.push(new RegExp(`^${template[1].replace(/\$\{[^}]+\}/g, '[a-z0-9_]+')}$`));
    else if (conditional) use.keys.push(literalKey(conditional[1])!, literalKey(conditional[2])!);
    else if (member) {
      for (const m of source.matchAll(new RegExp(`\\b${member[1]}:\\s*(['"][A-Za-z0-9_]+['"])`, 'g'))) use.keys.push(literalKey(m[1])!);
    } else if (/^[A-Za-z_$][\w$]*$/.test(key)) use.keys.push(...keysThroughHelper(source, call.index, key));
  }
  return use;
}

// Left out of some tables on purpose; everywhere else the call site's fallback would be a fault.
const KNOWN_GAPS: Readonly<Record<string, readonly LanguageCode[]>> = {
  ...Object.fromEntries(KEYS_IN_NO_TABLE.map((key) => [key, LANGUAGE_CODES])),
  // Only Turkish, English and Arabic word the auto-link busy text; the others show "...".
  auto_link_processing: ['zh', 'ru', 'hi', 'es', 'de', 'fr', 'nl', 'pt'],
};

function merged(): TranslationMap {
  const map = buildTranslationMap();
  patchTranslations(map);
  return map;
}

describe('reading the sources', () => {
  it.each([
    ['a literal key', "import { text } from '../i18n/translations';\ntext(t, 'save_error', 'x');", ['save_error'], []],
    ['a template key', "import { formatCount, text } from '../i18n/translations';\ntext(t, `lyrics_${kind}_btn`)", [], ['lyrics_[a-z0-9_]+_btn']],
    ['a conditional key', "import { text } from '../i18n/translations';\ntext(t, m === 'list' ? 'a_b' : 'c_d')", ['a_b', 'c_d'], []],
    ['a helper parameter', "import { text } from '../i18n/translations';\nconst row = (field: 'x' | 'y', labelKey: string) => text(t, labelKey);\nrow('x', 'first_key'); row('y', 'second_key');", ['first_key', 'second_key'], []],
    ['an object property', "import { text } from '../../i18n/translations';\nconst S = [{ labelKey: 'general' }, { labelKey: 'list_menu' }];\ntext(t, s.labelKey, s.fallback)", ['general', 'list_menu'], []],
    ['another function named text', "const text = (p, s) => s;\ntext(p, 'Xing')", [], []],
  ] as const)('finds %s', (_name, source, keys, patterns) => {
    const use = keysUsedIn(source);
    expect(use.keys).toEqual(keys);
    expect(use.patterns.map((p) => p.source.slice(1, -1))).toEqual(patterns);
  });
});

describe('keys the page reads', () => {
  const map = merged();
  const uses = pageSources().map((path) => {
    const file = relative(uiRoot, path).split(sep).join('/');
    // The touch layout reads its own tables; everything else runs in the desktop layout.
    const layout: Layout = file.startsWith('tablet/') ? 'tablet' : 'desktop';
    return { file, layout, ...keysUsedIn(readFileSync(path, 'utf8')) };
  });

  it('are found in the sources, including those passed through helpers', () => {
    const all = new Set(uses.flatMap((use) => use.keys));
    expect(all.size).toBeGreaterThan(100);
    for (const key of ['library_task_busy', 'editor_not_text_warning', 'countdown_timer_label', 'general', 'tiz', 'ton', 'lyrics_mode', 'volume_adjuster_mode_song']) {
      expect(all, key).toContain(key);
    }
    expect(uses.some((use) => use.patterns.length > 0)).toBe(true);
  });

  it('are held by the table of every language', () => {
    const missing: string[] = [];
    for (const { file, layout, keys, patterns } of uses) {
      for (const lang of LANGUAGE_CODES) {
        const table = map[lang][layout];
        for (const key of keys) {
          if (!Object.hasOwn(table, key) && !KNOWN_GAPS[key]?.includes(lang)) missing.push(`${file}: ${key} (${lang} ${layout})`);
        }
        for (const pattern of patterns) {
          if (!Object.keys(table).some((key) => pattern.test(key))) missing.push(`${file}: ${pattern.source} (${lang} ${layout})`);
        }
      }
    }
    expect([...new Set(missing)]).toEqual([]);
  });

  it('leave out only what the tables leave out on purpose', () => {
    // A gap listed here that every table now holds, or that no code reads, should be dropped from the list.
    const read = new Set(uses.flatMap((use) => use.keys));
    for (const [key, languages] of Object.entries(KNOWN_GAPS)) {
      if (!read.has(key)) continue;
      for (const lang of languages) expect(Object.hasOwn(map[lang].desktop, key), `${key} ${lang}`).toBe(false);
    }
  });
});
