import { afterEach, beforeEach, describe, expect, it } from 'vitest';

import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { dialogStartFolder, forgetDialogChoices, rememberDialogChoice } from './dialogFolders';

beforeEach(() => { localStorage.clear(); forgetDialogChoices(); setHostBridge(new FakeHost({ home: '/home/u' })); });
afterEach(() => setHostBridge(null));

describe('where a dialog starts', () => {
  it.each<[string, Record<string, string>, 'sounds' | 'backup', string]>([
    ['no library: the home folder', {}, 'sounds', '/home/u'],
    ['sounds: the songs library first', { lyricsPath: '/L', infraPath: '/S' }, 'sounds', '/S'],
    ['sounds: the lyrics library without songs', { lyricsPath: '/L' }, 'sounds', '/L'],
    ['backup: the lyrics library first', { lyricsPath: '/L', infraPath: '/S' }, 'backup', '/L'],
  ])('%s', async (_name, stored, kind, start) => {
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
    expect(await dialogStartFolder(kind)).toBe(start);
  });

  it('then where the last dialog of its kind chose: a file\'s folder, a chosen folder; a cancel changes nothing', async () => {
    localStorage.setItem('lyricsPath', '/L');
    rememberDialogChoice('backup', '/home/u/Backups/b.lrv', false);
    rememberDialogChoice('backup', null, false);
    rememberDialogChoice('sounds', ['/home/u/Sets/Live'], true);
    expect(await dialogStartFolder('backup')).toBe('/home/u/Backups');
    expect(await dialogStartFolder('sounds')).toBe('/home/u/Sets/Live');
  });
});
