// Chords take the settings' colour and weight over any other rule, in the view and in the editor.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

const rulesFor = (file: string) => [...readFileSync(join(__dirname, file), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '')
  .matchAll(/([^{}]*\.chord-span[^{}]*)\{([^}]*)\}/g)].map((m) => ({ selector: m[1].trim(), body: m[2] }));

describe.each(['lyrics.css', 'editor.css'])('the chord rules of %s', (file) => {
  it.each([
    ['color', 'var(--chord-color, #00FF66) !important'],
    ['font-weight', 'var(--chord-font-weight, bold) !important'],
  ])('set %s from the settings, over any other rule', (property, value) => {
    const rules = rulesFor(file);
    expect(rules.length).toBeGreaterThan(0);
    for (const r of rules) {
      const declared = new RegExp(`(?:^|;|\\s)${property}\\s*:\\s*([^;]+)`).exec(r.body)?.[1].trim();
      expect(declared, r.selector).toBe(value);
    }
  });
});
