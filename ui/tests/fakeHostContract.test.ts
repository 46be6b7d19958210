// The fake host behind every suite answers the host's command contract as the real host does.
import { describe, it } from 'vitest';

import { contractCases } from '../../tests/contract/contract.mjs';
import { FakeHost } from './fakeHost';

describe('the fake host', () => {
  const host = new FakeHost({ home: '/home/tester' });
  const invoke = (command: string, args?: unknown, options?: { headers?: Record<string, string> }) => host.invoke(command, args as never, options);
  for (const [name, run] of contractCases({ invoke, home: host.home, label: 'fake host' })) it(name, run);
});
