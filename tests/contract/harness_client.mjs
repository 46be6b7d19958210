// Starts the loopback harness on a free port and talks to it as the page bridge does.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export async function startHarness(extraArgs = []) {
  const exe = resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness');
  const home = mkdtempSync(join(tmpdir(), 'lyrova-home-'));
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

  async function invoke(command, args = {}, options = {}) {
    const headers = { 'x-lyrova-token': token, ...(options.headers || {}) };
    let body;
    if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
      body = args;
      headers['Content-Type'] = 'application/octet-stream';
    } else {
      body = JSON.stringify(args ?? {});
      headers['Content-Type'] = 'application/json';
    }
    const res = await fetch(`${base}/__ipc__/${encodeURIComponent(command)}`, { method: 'POST', body, headers });
    if (!res.ok) throw await res.text();
    if ((res.headers.get('content-type') || '').startsWith('application/octet-stream')) return await res.arrayBuffer();
    const text = await res.text();
    return text ? JSON.parse(text) : null;
  }

  async function harness(path, init = {}) {
    return fetch(`${base}${path}`, { ...init, headers: { 'x-lyrova-token': token, ...(init.headers || {}) } });
  }

  function stop() {
    child.kill('SIGTERM');
    rmSync(home, { recursive: true, force: true });
  }

  return { base, token, home, invoke, harness, stop, child };
}
