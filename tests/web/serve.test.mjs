// The local server of the browser build refuses what a static site has no
// use for: other methods, other Host names, and files outside its folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const SERVE = join(dirname(fileURLToPath(import.meta.url)), '../../web/serve.mjs');
let dir, server, port;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'hgl-serve-'));
  mkdirSync(join(dir, 'site'));
  mkdirSync(join(dir, 'outside'));
  writeFileSync(join(dir, 'site/index.html'), '<p>page</p>');
  writeFileSync(join(dir, 'outside/secret.txt'), 'secret');
  symlinkSync(join(dir, 'outside/secret.txt'), join(dir, 'site/secret.txt'));
  symlinkSync(join(dir, 'outside'), join(dir, 'site/linkdir'));
  server = await serve(join(dir, 'site'));
  port = server.address().port;
});

after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

function fetch(method, path, host = `127.0.0.1:${port}`) {
  return new Promise((done, fail) => {
    const r = request({ host: '127.0.0.1', port, method, path, headers: { Host: host } }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => done({ status: res.statusCode, body }));
    });
    r.on('error', fail);
    r.end();
  });
}

test('the page is served to GET and HEAD, by either local name', async () => {
  assert.deepEqual(await fetch('GET', '/'), { status: 200, body: '<p>page</p>' });
  assert.deepEqual(await fetch('GET', '/index.html', `localhost:${port}`), { status: 200, body: '<p>page</p>' });
  assert.deepEqual(await fetch('HEAD', '/'), { status: 200, body: '' });
});

test('other methods, other hosts and files outside the folder are refused', async () => {
  for (const method of ['POST', 'DELETE', 'PUT'])
    assert.equal((await fetch(method, '/index.html')).status, 405, method);
  for (const host of ['evil.example', `evil.example:${port}`, '127.0.0.1', `127.0.0.1:${port + 1}`])
    assert.equal((await fetch('GET', '/', host)).status, 403, host);
  for (const path of ['/secret.txt', '/linkdir/secret.txt', '/../outside/secret.txt', '/%2e%2e/outside/secret.txt',
                      '/linkdir/', '/nothing.js'])
    assert.equal((await fetch('GET', path)).status, 404, path);
});

test('a port in use is named in one line', () => {
  const run = spawnSync('node', [SERVE, join(dir, 'site'), String(port)], { encoding: 'utf8' });
  assert.equal(run.status, 1);
  assert.match(run.stderr, new RegExp(`^serve: port ${port} is in use; choose another with PORT.*\\n$`));
});
