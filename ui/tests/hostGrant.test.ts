// Every command the page's host module sends must be in the main window's grant, or the host
// refuses it at run time ("not allowed by ACL").
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { describe, expect, it } from 'vitest';

const ROOT = join(__dirname, '..', '..');
type Entry = string | { identifier: string };
type Manifest = { commands?: string[]; default?: string[]; permissions?: Record<string, { allow?: string[] }> };

// The channel names a capability grants: sets expanded, "allow-x" turned into the command "x".
export function grantedCommands(capability: { permissions: Entry[] }, manifests: Record<string, Manifest>): Set<string> {
  const granted = new Set<string>();
  const channelName = (key: string, command: string) => `plugin:${key.replace(/^core:/, '')}|${command}`;
  const grant = (id: string, within?: string): void => {
    const cut = id.lastIndexOf(':');
    const key = within ?? (cut < 0 ? '__app-acl__' : id.slice(0, cut));
    const name = within ? id : cut < 0 ? id : id.slice(cut + 1);
    const manifest = manifests[key];
    if (!manifest) return;
    if (name === 'default') { for (const d of manifest.default ?? []) grant(d, d.includes(':') ? undefined : key); return; }
    const own = manifest.permissions?.[name];
    if (own) { for (const c of own.allow ?? []) granted.add(key === '__app-acl__' ? c : channelName(key, c)); return; }
    if (name.startsWith('allow-')) granted.add(channelName(key, name.slice('allow-'.length).replace(/-/g, '_')));
  };
  for (const entry of capability.permissions) grant(typeof entry === 'string' ? entry : entry.identifier);
  return granted;
}

export function sentCommands(source: string): string[] {
  return [...new Set([...source.matchAll(/\binvoke(?:<[^>]*>)?\(\s*'([^']+)'/g)].map((m) => m[1]))].sort();
}

describe('the host grant', () => {
  const read = (path: string) => JSON.parse(readFileSync(join(ROOT, path), 'utf8'));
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
