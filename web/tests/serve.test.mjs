// The development server (web/serve.mjs) on a small folder of its own: which body each browser
// gets, and that a rebuilt file is never sent as its old self.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtempSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { servePage } from '../serve.mjs';

const folder = mkdtempSync(join(tmpdir(), 'zorvatel-serve-'));
let server;
before(async () => { server = await servePage(folder); });
after(() => new Promise((resolve) => server.close(resolve)));

// The raw answer (no decoding): status, headers and body bytes.
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.address().port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (part) => parts.push(part));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end();
  });
}

// A file written at a given time (seconds since the epoch), so versions differ for sure.
function write(name, bytes, time) {
  writeFileSync(join(folder, name), bytes);
  utimesSync(join(folder, name), time, time);
}

describe('the development server', () => {
  test('a rebuilt file reaches the browser, compressed or not, and its old tag no longer matches', async () => {
    write('game.js', 'let version = 1;\n'.repeat(50), 1000);
    const first = await get('/game.js', { 'accept-encoding': 'gzip' });
    assert.equal(gunzipSync(first.body).toString().slice(0, 16), 'let version = 1;');
    write('game.js', 'let version = 22;\n'.repeat(50), 2000);
    for (const accept of ['gzip', 'gzip, deflate, br', '']) {
      const again = await get('/game.js', { 'accept-encoding': accept, 'if-none-match': first.headers.etag });
      assert.equal(again.status, 200, `accept-encoding "${accept}": a new body, not "unchanged"`);
      const text = again.headers['content-encoding'] === 'gzip' ? gunzipSync(again.body) : again.body;
      assert.equal(text.toString().slice(0, 17), 'let version = 22;', `accept-encoding "${accept}"`);
    }
  });

  test('each browser gets the copy it takes: the build\'s Brotli, its gzip, or the bytes', async () => {
    const text = 'the page\n'.repeat(100);
    write('page.html', text, 3000);
    write('page.html.br', brotliCompressSync(text), 3000);
    write('page.html.gz', gzipSync(text), 3000);
    const cases = [
      { accept: 'gzip, deflate, br', coding: 'br' },
      { accept: 'gzip', coding: 'gzip' },
      { accept: 'identity', coding: undefined },
    ];
    const tags = new Set();
    for (const { accept, coding } of cases) {
      const answer = await get('/page.html', { 'accept-encoding': accept });
      assert.equal(answer.headers['content-encoding'], coding, accept);
      assert.equal(answer.headers.vary, 'Accept-Encoding');
      assert.equal(answer.headers['content-type'], 'text/html; charset=utf-8');
      tags.add(answer.headers.etag);
      const unchanged = await get('/page.html', { 'accept-encoding': accept, 'if-none-match': answer.headers.etag });
      assert.equal(unchanged.status, 304, `asked again with "${accept}"`);
    }
    assert.equal(tags.size, cases.length, 'each coding has its own tag');
  });

  test('a precompressed copy older than its file is not sent', async () => {
    write('level.json', '{"old": true}', 4000);
    write('level.json.br', brotliCompressSync('{"old": true}'), 4000);
    write('level.json', '{"new": true}', 5000);
    const answer = await get('/level.json', { 'accept-encoding': 'br' });
    assert.equal(answer.headers['content-encoding'], undefined);
    assert.equal(answer.body.toString(), '{"new": true}');
  });

  test('pictures and sounds go as they are; paths outside the folder are not found', async () => {
    write('icon.png', Buffer.from([137, 80, 78, 71, 1, 2, 3]), 6000);
    write('boom.ogg', Buffer.from('OggS....'), 6000);
    for (const [path, type] of [['/icon.png', 'image/png'], ['/boom.ogg', 'audio/ogg']]) {
      const answer = await get(path, { 'accept-encoding': 'gzip, br' });
      assert.equal(answer.headers['content-encoding'], undefined, path);
      assert.equal(answer.headers['content-type'], type, path);
    }
    assert.equal((await get('/../etc/passwd')).status, 404);
    assert.equal((await get('/%2e%2e/etc/passwd')).status, 404);
    assert.equal((await get('/missing.js')).status, 404);
  });
});
