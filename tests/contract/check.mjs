// The few assertions the contract cases use, for node and for a page alike.
function fail(message) { throw new Error(message); }
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

export const assert = {
  equal(actual, expected, message) {
    if (actual !== expected) fail(message || `expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  },
  deepEqual(actual, expected, message) {
    if (!same(actual, expected)) fail(message || `expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  },
  ok(value, message) { if (!value) fail(message || 'expected a true value'); },
  match(text, pattern, message) { if (!pattern.test(text)) fail(message || `${JSON.stringify(text)} does not match ${pattern}`); },
  async rejects(promise, check) {
    let error;
    try { await promise; } catch (e) { error = e; }
    if (error === undefined) fail('expected the call to fail');
    if (check && !check(error)) fail(`unexpected error: ${error}`);
  },
};
