// The commands the main window's grant lets through, read from the manifests the host reads.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const ROOT = join(__dirname, '..', '..');
type Entry = string | { identifier: string };
export type Manifest = { commands?: string[]; default?: string[]; permissions?: Record<string, { allow?: string[] }> };

export const readManifest = (path: string) => JSON.parse(readFileSync(join(ROOT, path), 'utf8'));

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

let mainGrant: Set<string> | null = null;
export const mainWindowGrant = (): Set<string> =>
  (mainGrant ??= grantedCommands(readManifest('manifest/capability.json'), readManifest('manifest/manifests.json')));
