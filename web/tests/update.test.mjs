// A new build reaching a player who has the old one kept offline: the page running the old
// build says a new version is ready, and its RELOAD brings the new one.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageFolder, phone, startBrowser } from './harness.mjs';
import { servePage } from '../serve.mjs';

let env, server, folder;
before(async () => {
  env = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), 'zorvatel-update-'));
  cpSync(pageFolder, folder, { recursive: true });
  server = await servePage(folder);
});
after(async () => {
  await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
  await env.close();
});

// What a rebuild changes: the page (marked as build 2, its precompressed copies dropped so the
// server sends the new text) and the worker's stamp.
function rebuild() {
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="2">'));
  for (const copy of ['index.html.br', 'index.html.gz']) rmSync(join(folder, copy), { force: true });
  const worker = join(folder, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/zorvatel-([0-9a-f]+)/, 'zorvatel-$1b2'));
}

const running = (page) => page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60000 });
const build = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content || '1');

describe('a new version', () => {
  test('is announced on the first visit after a rebuild, and RELOAD brings it', async () => {
    const context = await env.browser.newContext(phone);
    const page = await context.newPage();
    const url = `http://localhost:${server.address().port}/`;
    await page.goto(url);
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.equal(await page.isHidden('#update'), true, 'nothing to announce on the first visit');

    rebuild();
    await page.reload();
    await running(page);
    assert.equal(await build(page), '1', 'the kept build starts at once');
    await page.waitForSelector('#update:not([hidden])', { timeout: 30000 });
    assert.match(await page.textContent('#update'), /A new version is ready/);

    await page.click('#update-reload');
    // One reload, or two where the browser held the new worker back until the old page went.
    const deadline = Date.now() + 30000;
    while (Date.now() < deadline && await build(page).catch(() => '?') !== '2') await page.waitForTimeout(200);
    await running(page);
    assert.equal(await build(page), '2', 'RELOAD runs the new build');
    assert.equal(await page.isHidden('#update'), true);
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, `the old build's cache is gone: ${caches}`);
    assert.match(caches[0], /b2$/);
    await context.close();
  });
});
