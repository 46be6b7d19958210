// The fake host behind every suite answers the host's command contract as the real host does.
import { describe, expect, it } from 'vitest';

import { contractCases } from '../../tests/contract/contract.mjs';
import { FakeHost } from './fakeHost';

describe('the fake host', () => {
  const host = new FakeHost({ home: '/home/tester' });
  const invoke = (command: string, args?: unknown, options?: { headers?: Record<string, string> }) => host.invoke(command, args as never, options);
  for (const [name, run] of contractCases({ invoke, home: host.home, label: 'fake host' })) it(name, run);

  it('removes a folder with contents only recursively, and only inside the program\'s data folders', async () => {
    const h = new FakeHost({ home: '/home/tester' });
    const own = '/home/tester/.config/com.qerlan.lyrovane';
    h.addFile(`${own}/a/b.txt`, 'b').addFile('/home/tester/Songs/c.txt', 'c');
    const remove = (path: string, recursive: boolean) => h.invoke('plugin:fs|remove', { path, options: { recursive } });
    await expect(remove(`${own}/a`, false)).rejects.toMatch(/Directory not empty/);
    await expect(remove('/home/tester/Songs', true)).rejects.toMatch(/only allowed inside the program's own data folders/);
    expect(h.text('/home/tester/Songs/c.txt')).toBe('c');
    await remove(`${own}/a`, true);
    expect(h.files.has(`${own}/a/b.txt`)).toBe(false);
    await remove('/home/tester/Songs/c.txt', false);
    expect(h.files.size).toBe(0);
  });
});
