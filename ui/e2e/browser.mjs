// Debian's chromium with a fresh context against a fresh harness, collecting
// console errors, policy violations and any request outside the program's origin.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { startHarness } from '../../tests/contract/harness_client.mjs';
import { launchBrowser } from './chromium.mjs';
import { timeSteps } from './steps.mjs';

export const shots = resolve(process.env.LYROVA_SHOTS || '../build/e2e');
mkdirSync(shots, { recursive: true });

// One chromium per test file, and one context of it for each device the file's tests use: each
// test gets a page of its own in it, at its own harness's origin, so its storage and cache are
// its own. A page in a context that is already there costs half as much as a new context
// (a start is about a second of CPU less), and a file starts tens of them. An origin that comes
// again (a port given out twice) gets a fresh context, so nothing stored by an earlier test is
// found. The context goes with its last page, the browser with its last context.
let browser;
const contexts = new Map();
let live = 0;
async function newPage(options, origin) {
  browser ??= launchBrowser();
  const b = await browser;
  const key = JSON.stringify(options);
  const known = contexts.get(key);
  const shared = known && !known.origins.has(origin) ? known : { context: b.newContext(options), origins: new Set(), pages: 0 };
  if (shared !== known) { contexts.set(key, shared); live++; }
  shared.origins.add(origin);
  shared.pages++;
  const context = await shared.context;
  const page = await context.newPage();
  return {
    page,
    close: async () => {
      await page.close();
      if (--shared.pages > 0) return;
      if (contexts.get(key) === shared) contexts.delete(key);
      await context.close();
      if (--live === 0 && browser) { browser = undefined; await b.close(); }
    },
  };
}

// The help book opens at a first start; suites that do not test it start with it turned off.
// The splash is shortened to nothing unless a test keeps its real timings (realSplash).
// storage: local storage entries in place before the first start (kept as the page leaves
// them across reloads).
// device: the viewport and context options of another device (a touch tablet).
// home: a fixed home folder (see startHarness).
export async function openApp(harnessArgs, cleanups, { setupHome, helpAtStart = false, realSplash = false, storage = {}, beforeStart, device, home } = {}) {
  const h = await startHarness(harnessArgs, { home });
  cleanups.push(() => h.stop());
  const roots = setupHome ? setupHome(h.home) : {};
  const { viewport = { width: 1400, height: 860 }, ...deviceContext } = device ?? {};
  const { page: opened, close } = await newPage({ viewport, ...deviceContext }, h.base);
  cleanups.push(close);
  const problems = [];
  const page = timeSteps(tellWhatThePageShowed(opened, problems));
  // Every wait is for an event; the bound only has to hold on a busy machine.
  page.setDefaultTimeout(60000);
  const foreign = [];
  // A failed resource says which one: for a host call, the command that failed.
  const failedResource = (m) => {
    const url = m.location()?.url ?? '';
    return /^Failed to load resource/.test(m.text()) && url.startsWith(h.base) ? ` at ${decodeURIComponent(url.slice(h.base.length))}` : '';
  };
  // Chromium's line for a host call answered with an error names only the command. What the host
  // answered is taken in the page, before the bridge reads it, and added to that line, so a test
  // allows exactly the refusal it expects. Lines and answers of one command pair up in order.
  const unanswered = new Map();
  const answers = new Map();
  const queue = (map, key) => map.get(key) ?? map.set(key, []).get(key);
  const pair = (command) => {
    const lines = queue(unanswered, command), bodies = queue(answers, command);
    while (lines.length && bodies.length) {
      const i = lines.shift();
      problems[i] = `${problems[i]}: ${bodies.shift()}`;
    }
  };
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const at = failedResource(m);
    problems.push(`console: ${m.text()}${at}`);
    if (at.startsWith(' at /__ipc__/') && /the server responded with a status/.test(m.text())) {
      queue(unanswered, at.slice(4)).push(problems.length - 1);
      pair(at.slice(4));
    }
  });
  await opened.exposeBinding('__lyrovaRefusal', (_source, command, body) => {
    queue(answers, command).push(body);
    pair(command);
  });
  await page.addInitScript(() => {
    const real = window.fetch;
    window.fetch = async (...args) => {
      const answer = await real(...args);
      const path = new URL(answer.url).pathname;
      if (!answer.ok && path.startsWith('/__ipc__/')) void answer.clone().text().then((body) => window.__lyrovaRefusal(decodeURIComponent(path), body));
      return answer;
    };
  });
  // Resolves once every such line has its answer.
  const answered = () => until(() => [...unanswered.values()].every((lines) => !lines.length));
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(h.base) && !url.startsWith('data:') && !url.startsWith('blob:')) foreign.push(url);
  });
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`));
  });
  if (!realSplash) await page.addInitScript(() => { window.__LYROVA_SPLASH_SCALE__ = 0; });
  // A test's own scripts before the page's (an output tap, say).
  await beforeStart?.(page);
  if (!helpAtStart) {
    await page.addInitScript(() => {
      try {
        if (localStorage.getItem('lyrova-show-help-on-startup') === null) localStorage.setItem('lyrova-show-help-on-startup', 'false');
      } catch { /* a document without storage */ }
    });
  }
  if (Object.keys(storage).length) {
    // Once per tab (the mark lives in session storage, which a reload keeps): a reload finds
    // what the page stored, as at a real restart.
    await page.addInitScript((entries) => {
      try {
        if (sessionStorage.getItem('lyrova-e2e-seeded') !== null) return;
        sessionStorage.setItem('lyrova-e2e-seeded', '1');
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      } catch { /* a document without storage */ }
    }, storage);
  }
  await page.goto(`${h.base}/`);
  return { h, page, problems, answered, foreign, roots, shots };
}

// A page call that times out says what the page showed by then, not only what it waited for,
// and the console's errors so far.
const WAITS = ['waitForSelector', 'waitForFunction', 'waitForEvent', 'waitForURL', 'click', 'dblclick', 'tap', 'fill',
  'press', 'focus', 'hover', 'check', 'selectOption', 'textContent', 'innerText', 'inputValue', 'getAttribute', 'isDisabled'];
function tellWhatThePageShowed(page, problems) {
  for (const name of WAITS) {
    const call = page[name].bind(page);
    page[name] = async (...args) => {
      try {
        return await call(...args);
      } catch (e) {
        if (e?.name === 'TimeoutError') {
          e.message += `\nThe page showed: ${await whatThePageShows(page)}`;
          e.message += `\nIts console's errors: ${problems.length ? problems.join(' | ') : 'none'}`;
        }
        throw e;
      }
    };
  }
  return page;
}

// The layout, what lies on top in the middle of the window (an open window or overlay), the
// focused element and the text on screen, in one line.
export async function whatThePageShows(page) {
  const seen = page.evaluate(() => {
    const name = (e) => (e ? `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}${[...e.classList].map((c) => `.${c}`).join('')}` : 'nothing');
    const layout = document.querySelector('[data-layout]');
    // The outermost fixed element over the middle (a window's backdrop), else what is there.
    let top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    for (let e = top; e && e !== document.body; e = e.parentElement) if (getComputedStyle(e).position === 'fixed') top = e;
    const focus = document.activeElement && document.activeElement !== document.body ? document.activeElement : null;
    const text = (document.body?.innerText ?? '').replace(/\s+/g, ' ').trim();
    return `${layout ? `the ${layout.getAttribute('data-layout')} layout` : 'no layout'}`
      + `${document.getElementById('splash-screen') ? ' under the splash' : ''}; in the middle ${name(top)}; `
      + `focus on ${name(focus)}; text "${text.length > 600 ? `${text.slice(0, 600)}…` : text}"`;
  });
  const late = new Promise((r) => { setTimeout(() => r('nothing: the page did not answer within 5 s'), 5000).unref(); });
  return Promise.race([seen.catch((e) => `nothing: ${e.message.split('\n')[0]}`), late]);
}

// A songs root with the folder Set holding the given songs (name: bytes), chosen in songs mode
// with the focus on the main panel; settings stored before the layout starts.
export async function openSongsFolder(cleanups, songs, settings = {}, beforeStart = undefined) {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    beforeStart,
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      for (const [name, bytes] of Object.entries(songs)) writeFileSync(join(home, 'Songs', 'Set', name), bytes);
      return { songs: join(home, 'Songs') };
    },
    storage: { 'lyrova-settings': JSON.stringify(settings) },
  });
  const { page, h, roots } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
  await page.locator('.main-panel').focus();
  return { ...app, set: `${roots.songs}/Set` };
}

// Waits until a check on the disk holds (files the page writes through the host).
export async function until(check, bound = 60000) {
  const end = Date.now() + bound;
  while (!check()) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${check}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The texts of the message dialogs the page had the host show, once there are at least `count`;
// past the bound, the failure names the ones that came.
export async function dialogMessages(h, count = 0, bound = 60000) {
  const read = async () => (await (await h.harness('/__harness__/log')).json())
    .filter((e) => e.service === 'dialog' && e.type === 'message').map((e) => e.message);
  const end = Date.now() + bound;
  for (let shown = await read(); ; shown = await read()) {
    if (shown.length >= count) return shown;
    if (Date.now() > end) throw new Error(`waited ${bound / 1000} s for ${count} message dialogs; the page showed ${shown.length}: ${JSON.stringify(shown)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
