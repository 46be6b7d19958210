// With LYROVA_E2E_STEPS=FILE, every awaited call on a page (its keyboard, mouse, touchscreen and
// locators too) adds a line to FILE: when it started (s), how long it took (ms), the test line
// that made it, the call and its first argument. Without it the page is returned as it is.
import { appendFileSync } from 'node:fs';

const out = process.env.LYROVA_E2E_STEPS;
const started = Date.now();

function testLine() {
  const frames = new Error().stack.split('\n');
  const frame = frames.find((l) => /e2e\/[^/]*\.test\.mjs/.test(l)) ?? frames.find((l) => /e2e\/(?!steps\.mjs)/.test(l)) ?? '';
  const m = /([^/]*\.mjs):(\d+)/.exec(frame);
  return m ? `${m[1]}:${m[2]}` : '?';
}

export function timeSteps(target, name = 'page') {
  if (!out) return target;
  return new Proxy(target, {
    get(object, prop) {
      const value = Reflect.get(object, prop, object);
      if (typeof prop === 'symbol') return value;
      if (typeof value !== 'function') {
        return ['keyboard', 'mouse', 'touchscreen'].includes(prop) ? timeSteps(value, `${name}.${prop}`) : value;
      }
      if (['on', 'off', 'once'].includes(prop)) return value.bind(object);
      return (...args) => {
        const at = testLine();
        const start = Date.now();
        const log = (note = '') => appendFileSync(out, [((start - started) / 1000).toFixed(1), Date.now() - start, at,
          `${name}.${prop}${note}`, String(args[0]).replace(/\s+/g, ' ').slice(0, 80)].join('\t') + '\n');
        const result = value.apply(object, args);
        if (typeof result?.then === 'function') {
          return result.then((r) => { log(); return r; }, (e) => { log(' failed'); throw e; });
        }
        return result?.constructor?.name === 'Locator' ? timeSteps(result, 'locator') : result;
      };
    },
  });
}
