// Starts the loopback harness on a free port and talks to it as the page bridge does.
import { spawn } from 'node:child_process';
import http from 'node:http';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

// `home`: a fixed home folder, made anew, for a test whose expected lines name its paths word
// for word; a fresh temporary one without.
export async function startHarness(extraArgs = [], { home: fixedHome } = {}) {
  const exe = resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness');
  if (fixedHome) {
    rmSync(fixedHome, { recursive: true, force: true });
    mkdirSync(fixedHome, { recursive: true });
  }
  const home = fixedHome ?? mkdtempSync(join(tmpdir(), 'lyrova-home-'));
  const token = `t-${process.pid}-${Date.now()}`;
  const child = spawn(exe, ['--port', '0', '--token', token, '--home', home, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const base = await new Promise((ok, fail) => {
    let out = '';
    const timer = setTimeout(() => fail(new Error(`harness did not start: ${stderr}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); fail(new Error(`harness exited ${code}: ${stderr}`)); });
  });

  // node:http with kept-alive sockets: node's fetch costs more per call than the host does.
  const agent = new http.Agent({ keepAlive: true, maxSockets: 16 });
  const { hostname, port } = new URL(base);

  function invoke(command, args = {}, options = {}) {
    const headers = { 'x-lyrova-token': token, ...(options.headers || {}) };
    let body;
    if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
      body = Buffer.from(args instanceof ArrayBuffer ? new Uint8Array(args) : args);
      headers['Content-Type'] = 'application/octet-stream';
    } else {
      body = Buffer.from(JSON.stringify(args ?? {}));
      headers['Content-Type'] = 'application/json';
    }
    headers['Content-Length'] = body.length;
    return new Promise((ok, fail) => {
      const req = http.request({ hostname, port, agent, method: 'POST', headers,
        path: `/__ipc__/${encodeURIComponent(command)}` }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => {
          const data = Buffer.concat(chunks);
          if (res.statusCode < 200 || res.statusCode > 299) return fail(data.toString('utf8'));
          if ((res.headers['content-type'] || '').startsWith('application/octet-stream')) {
            return ok(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
          }
          const text = data.toString('utf8');
          ok(text ? JSON.parse(text) : null);
        });
      });
      req.on('error', fail);
      req.end(body);
    });
  }

  // A document request through the same kept-alive sockets; resolves to its size.
  function get(path) {
    return new Promise((ok, fail) => {
      http.get({ hostname, port, agent, path }, (res) => {
        let size = 0;
        res.on('data', (c) => { size += c.length; });
        res.on('end', () => ok(size));
      }).on('error', fail);
    });
  }

  async function harness(path, init = {}) {
    return fetch(`${base}${path}`, { ...init, headers: { 'x-lyrova-token': token, ...(init.headers || {}) } });
  }

  function stop() {
    agent.destroy();
    child.kill('SIGTERM');
    rmSync(home, { recursive: true, force: true });
  }

  return { base, token, home, invoke, get, harness, stop, child };
}
