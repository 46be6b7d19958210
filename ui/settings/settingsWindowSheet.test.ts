// The settings window shares the help viewer's frame class names: every rule of its sheet
// must stay inside the window, or it would restyle the help viewer.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

const sheet = readFileSync(join(__dirname, 'settingsWindow.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

// The selector lists of the style rules, keyframe steps left out.
function selectorLists(css: string): string[] {
  const lists: string[] = [];
  let depth = 0;
  let start = 0;
  let inKeyframes = false;
  for (let i = 0; i < css.length; i++) {
    if (css[i] === '{') {
      const prelude = css.slice(start, i).trim();
      if (prelude.startsWith('@keyframes')) inKeyframes = true;
      else if (!(inKeyframes && depth === 1)) lists.push(prelude);
      depth++;
      start = i + 1;
    } else if (css[i] === '}') {
      depth--;
      if (depth === 0) inKeyframes = false;
      start = i + 1;
    }
  }
  return lists;
}

describe('the settings window sheet', () => {
  it('scopes every selector to the window', () => {
    const selectors = selectorLists(sheet).flatMap((list) => list.split(',').map((s) => s.trim()));
    expect(selectors.length).toBeGreaterThan(50);
    const outside = selectors.filter((s) => !/^\.settings-window(--tablet)?(\s|$|[.:[])/.test(s));
    expect(outside).toEqual([]);
  });

  it('names its animations after the window', () => {
    expect([...sheet.matchAll(/@keyframes\s+([\w-]+)/g)].map((m) => m[1]).every((n) => n.startsWith('settings-'))).toBe(true);
  });
});
