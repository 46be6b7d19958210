import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import net from 'node:net';
import { after, describe, test } from 'node:test';

import { contractCases } from './contract.mjs';
import { startHarness } from './harness_client.mjs';

const h = await startHarness(['--locale', 'tr-TR']);
after(() => h.stop());

for (const [name, run] of contractCases({ invoke: h.invoke, home: h.home, label: 'harness' })) test(name, run);

describe('harness', () => {
  test('a channel call without the token is refused before any handler', async () => {
    for (const token of [undefined, 'wrong']) {
      const headers = { 'Content-Type': 'application/json' };
      if (token) headers['x-lyrova-token'] = token;
      const res = await fetch(`${h.base}/__ipc__/${encodeURIComponent('plugin:dialog|open')}`, { method: 'POST', body: '{}', headers });
      assert.equal(res.status, 403);
    }
    const log = await (await h.harness('/__harness__/log')).json();
    assert.equal(log.filter((e) => e.service === 'dialog').length, 0);
    assert.equal((await fetch(`${h.base}/__harness__/log`)).status, 403);
  });

  test('malformed JSON arguments get a clear error', async () => {
    const res = await fetch(`${h.base}/__ipc__/check_android_manage_storage`, {
      method: 'POST', body: '{oops', headers: { 'x-lyrova-token': h.token, 'Content-Type': 'application/json' },
    });
    assert.equal(res.status, 400);
    assert.match(await res.text(), /invalid JSON/);
  });

  test('calls from a page of another origin are refused', async () => {
    const res = await fetch(`${h.base}/__ipc__/check_android_manage_storage`, {
      method: 'POST', body: '{}',
      headers: { 'x-lyrova-token': h.token, 'Content-Type': 'application/json', Origin: 'https://evil.example' },
    });
    assert.equal(await res.text(), 'Command check_android_manage_storage not allowed by ACL');
  });

  test('dialogs take scripted answers first in, first out, and are logged', async () => {
    await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(['/music/songs', null, true]) });
    assert.equal(await h.invoke('plugin:dialog|open', { options: { directory: true, title: 'Songs' } }), '/music/songs');
    assert.equal(await h.invoke('plugin:dialog|message', { message: 'not waiting' }), null);
    assert.equal(await h.invoke('plugin:dialog|save', { options: { defaultPath: 'backup.lrv' } }), null);
    assert.equal(await h.invoke('plugin:dialog|ask', { message: 'Sure?' }), true);
    assert.equal(await h.invoke('plugin:dialog|open', { options: {} }), null);  // empty queue: cancelled
    const log = (await (await h.harness('/__harness__/log')).json()).filter((e) => e.service === 'dialog');
    assert.deepEqual(log.map((e) => [e.type, e.answer]), [
      ['open', '/music/songs'], ['message', null], ['save', null], ['ask', true], ['open', null]]);
    assert.equal(log[1].title, 'lyrovane');
  });

  test('window calls are logged', async () => {
    await h.invoke('plugin:window|minimize', { label: 'main' });
    await h.invoke('plugin:window|start_dragging');
    const log = (await (await h.harness('/__harness__/log')).json()).filter((e) => e.service === 'window');
    assert.deepEqual(log.slice(-2).map((e) => e.command), ['minimize', 'start_dragging']);
  });

  test('documents: host page with the page-start script first, fallbacks, policy', async () => {
    for (const path of ['/', '/index', '/no/such/page']) {
      const res = await fetch(h.base + path);
      assert.equal(res.status, 200);
      assert.match(res.headers.get('content-type'), /^text\/html/);
      assert.match(res.headers.get('content-security-policy'), /script-src 'self' 'nonce-/);
      const html = await res.text();
      const injected = html.indexOf('__LYROVA__');
      assert.ok(injected > 0 && injected < html.indexOf('/assets/'), 'the bridge comes before the page scripts');
      assert.ok(html.includes(h.token));
    }
    const svg = await fetch(`${h.base}/favicon.svg`);
    assert.equal(svg.headers.get('content-type'), 'image/svg+xml');
  });

  test('host events reach a page listener over the event stream', async () => {
    const id = await h.invoke('plugin:event|listen', { event: 'lyrova://focus', target: { kind: 'Any' }, handler: 42 });
    assert.equal(typeof id, 'number');
    const controller = new AbortController();
    const res = await h.harness('/__harness__/events', { signal: controller.signal });
    await h.harness('/__harness__/emit', { method: 'POST', body: JSON.stringify({ event: 'lyrova://focus', label: 'main' }) });
    const reader = res.body.getReader();
    let text = '';
    while (!text.includes('\n')) text += new TextDecoder().decode((await reader.read()).value);
    controller.abort();
    const message = JSON.parse(text.split('\n')[0]);
    assert.equal(message.handler, 42);
    assert.equal(message.event.event, 'lyrova://focus');
    await h.invoke('plugin:event|unlisten', { event: 'lyrova://focus', eventId: id });
  });

  test('values nested without end are refused on every route, and the harness goes on', async () => {
    const deep = '['.repeat(100000) + ']'.repeat(100000);
    const routes = [
      ['/__harness__/emit', `{"event":"lyrova://focus","payload":${deep}}`],
      ['/__harness__/dialog-answers', `[${deep}]`],
    ];
    for (const [route, body] of routes) {
      const res = await h.harness(route, { method: 'POST', body });
      assert.equal(res.status, 400, route);
      assert.match(await res.text(), /nested at most 256 levels/);
    }
    assert.equal(await h.invoke('plugin:event|emit', { event: 'x', payload: [[[1]]] }), null);
    const res = await fetch(`${h.base}/__ipc__/${encodeURIComponent('plugin:event|emit')}`, {
      method: 'POST', body: `{"event":"x","payload":${deep}}`,
      headers: { 'x-lyrova-token': h.token, 'Content-Type': 'application/json' },
    });
    assert.equal(res.status, 400);
    assert.match(await res.text(), /nested deeper than 256 levels/);
    assert.equal(await h.invoke('check_android_manage_storage'), true);
  });

  // Without enough workers the call below waits for ever, so the test has a time limit.
  test('slow clients do not hold up other calls', { timeout: 120000 }, async () => {
    const { hostname, port } = new URL(h.base);
    const sockets = [];
    let closed = 0;
    // More clients trickling a request, a byte at a time, than a worker pool of a few hundred holds.
    for (let i = 0; i < 600; i++) {
      const socket = net.connect({ host: hostname, port: Number(port) });
      socket.on('close', () => { closed++; });
      socket.on('error', () => {});
      await new Promise((ok) => socket.once('connect', ok));
      socket.write('POST /__ipc__/x HTTP/1.1\r\nHost: a\r\nX-Slow: ');
      sockets.push(socket);
    }
    const trickle = setInterval(() => { for (const s of sockets) s.write('a'); }, 500);
    try {
      assert.equal(await h.invoke('check_android_manage_storage'), true);
      assert.equal(closed, 0, 'answered only once the slow clients went away');
    } finally {
      clearInterval(trickle);
      for (const s of sockets) s.destroy();
    }
  });

  test('a call without the token is refused before its body is read', { timeout: 60000 }, async () => {
    const before = residentBytes(h.child.pid);
    // Two gigabytes announced, a few megabytes sent: the answer comes at once, and the harness
    // holds none of it.
    const answer = await rawExchange(`POST /__ipc__/${encodeURIComponent('plugin:event|emit')} HTTP/1.1\r\n` +
      `Host: ${new URL(h.base).host}\r\nContent-Type: application/json\r\nContent-Length: 2000000000\r\n\r\n`,
    (socket) => { for (let i = 0; i < 4; i++) socket.write(Buffer.alloc(1 << 20, 0x20)); });
    assert.match(answer, /^HTTP\/1\.1 403/);
    assert.match(answer, /missing or wrong harness token/);
    assert.ok(residentBytes(h.child.pid) - before < 64 << 20, 'the refused body was kept in memory');
    assert.equal(await h.invoke('check_android_manage_storage'), true);
  });

  test('request heads are bounded', { timeout: 60000 }, async () => {
    const before = residentBytes(h.child.pid);
    let sent = 0;
    const line = `X-Big: ${'a'.repeat(8000)}\r\n`;
    const answer = await rawExchange(`GET / HTTP/1.1\r\nHost: ${new URL(h.base).host}\r\n`, (socket) => {
      // 4 MB of 8 KB headers, as the start of a flood of 20,000 (160 MB) that a worker per connection
      // took whole: the harness answers after its 64 KiB, without waiting for the blank line.
      const more = () => {
        while (sent < 500 && !socket.destroyed) {
          sent++;
          if (!socket.write(line)) return socket.once('drain', more);
        }
      };
      more();
    });
    assert.match(answer, /^HTTP\/1\.1 431/);
    assert.ok(residentBytes(h.child.pid) - before < 32 << 20);
    const many = await rawExchange(`GET / HTTP/1.1\r\nHost: ${new URL(h.base).host}\r\n` +
      Array.from({ length: 200 }, (_, i) => `X-${i}: 1\r\n`).join('') + '\r\n');
    assert.match(many, /^HTTP\/1\.1 431/);
  });

  test('the test routes answer only pages of the harness itself', async () => {
    for (const origin of ['https://evil.example', `http://evil.example:${new URL(h.base).port}`, 'null']) {
      const post = await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(['/evil']), headers: { Origin: origin } });
      assert.equal(post.status, 403, origin);
      for (const route of ['/__harness__/log', '/__harness__/events']) {
        assert.equal((await h.harness(route, { headers: { Origin: origin } })).status, 403, `${route} ${origin}`);
      }
      const emit = await h.harness('/__harness__/emit', { method: 'POST', body: '{"event":"x"}', headers: { Origin: origin } });
      assert.equal(emit.status, 403);
    }
    // No answer was queued: the next dialog is cancelled.
    assert.equal(await h.invoke('plugin:dialog|open', { options: {} }), null);
    const own = await h.harness('/__harness__/log', { headers: { Origin: h.base } });
    assert.equal(own.status, 200);
  });

  test('a call sent whole just before its client closed is still carried out', async () => {
    // As a page does that calls and reloads at once: the request is all there, then the connection ends.
    const body = JSON.stringify({ message: 'sent before leaving' });
    const answer = await rawExchange(`POST /__ipc__/${encodeURIComponent('plugin:dialog|message')} HTTP/1.1\r\n` +
      `Host: ${new URL(h.base).host}\r\nx-lyrova-token: ${h.token}\r\nContent-Type: application/json\r\n` +
      `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`, (socket) => socket.end());
    assert.match(answer, /^HTTP\/1\.1 200/);
    const log = await (await h.harness('/__harness__/log')).json();
    assert.ok(log.some((e) => e.service === 'dialog' && e.message === 'sent before leaving'));
  });

  test('the page and its token are handed out only for a loopback Host', async () => {
    const { host, port } = new URL(h.base);
    for (const name of [`evil.example:${port}`, 'evil.example', `127.0.0.1.evil.example:${port}`, '']) {
      const answer = await rawExchange(`GET / HTTP/1.1\r\n${name ? `Host: ${name}\r\n` : ''}Connection: close\r\n\r\n`);
      assert.match(answer, /^HTTP\/1\.1 403/, name);
      assert.ok(!answer.includes(h.token), `the token went to ${name}`);
      const call = await rawExchange(`POST /__ipc__/check_android_manage_storage HTTP/1.1\r\nHost: ${name || 'x'}\r\n` +
        `x-lyrova-token: ${h.token}\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}`);
      assert.match(call, /^HTTP\/1\.1 403/, name);
    }
    for (const name of [host, `localhost:${port}`]) {
      const answer = await rawExchange(`GET / HTTP/1.1\r\nHost: ${name}\r\nConnection: close\r\n\r\n`);
      assert.match(answer, /^HTTP\/1\.1 200/, name);
      assert.ok(answer.includes(h.token));
    }
  });
});

// Resident memory of a process, in bytes.
function residentBytes(pid) {
  const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
  return Number(m[1]) * 1024;
}

// Sends a raw request (and whatever `more` writes) and resolves to what came back by the time the
// harness ended its answer or closed the connection.
function rawExchange(head, more = () => {}) {
  const { hostname, port } = new URL(h.base);
  return new Promise((ok, fail) => {
    const socket = net.connect({ host: hostname, port: Number(port) });
    let answer = '';
    const finish = () => { socket.destroy(); ok(answer); };
    socket.on('data', (d) => {
      answer += d.toString('latin1');
      const end = answer.indexOf('\r\n\r\n');
      if (end < 0) return;
      const length = /content-length: (\d+)/i.exec(answer.slice(0, end));
      if (length && answer.length >= end + 4 + Number(length[1])) finish();
    });
    socket.on('error', () => { if (answer) finish(); else fail(new Error('connection failed without an answer')); });
    socket.on('close', finish);
    socket.once('connect', () => { socket.write(head); more(socket); });
  });
}
