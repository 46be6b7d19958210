// Every command the page's host module sends must be in the main window's grant, or the host
// refuses it at run time ("not allowed by ACL").
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

import { grantedCommands, readManifest as read } from './hostGrant';

const ROOT = join(__dirname, '..', '..');

export function sentCommands(source: string): string[] {
  return [...new Set([...source.matchAll(/\binvoke(?:<[^>]*>)?\(\s*'([^']+)'/g)].map((m) => m[1]))].sort();
}

describe('the host grant', () => {
  const granted = grantedCommands(read('manifest/capability.json'), read('manifest/manifests.json'));

  it('holds every command the host module sends', () => {
    const sent = sentCommands(readFileSync(join(ROOT, 'ui/platform/host.ts'), 'utf8'));
    expect(sent.length).toBeGreaterThan(20);
    expect(sent.filter((c) => !granted.has(c))).toEqual([]);
  });

  it.each([
    [['core:window:allow-close'], 'plugin:window|close', true],
    [['core:default'], 'plugin:event|listen', true],
    [['dialog:default'], 'plugin:dialog|open', true],
    [['main-ability'], 'select_folder', true],
    [['fs:allow-exists'], 'plugin:fs|remove', false],
    [[], 'plugin:fs|exists', false],
  ])('%j grants %s: %j', (permissions, command, expected) => {
    expect(grantedCommands({ permissions }, read('manifest/manifests.json')).has(command)).toBe(expected);
  });
});
