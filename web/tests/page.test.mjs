// The page as a small web app: EXIT (and YES) offering to play again, full screen on a phone's
// first touch, installable, what the first visit costs on a phone's links, a repeat visit with
// no network that still has every level.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, openGame, pagePoint, phone, print, startBrowser, waitFor } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// A phone's links: a slow mobile one and a good one, each with its round trip.
const slowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const tenMegabits = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 2e6 / 8 };

// A first visit over LINK up to the game's first frame: the bytes over the wire by then (and
// by file), and the time. Printed for the report; only the bytes are checked.
async function firstVisit(context, link, name) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  const urls = new Map(), byFile = {};
  let bytes = 0;
  cdp.on('Network.requestWillBeSent', (event) => urls.set(event.requestId, event.request.url));
  cdp.on('Network.loadingFinished', (event) => {
    bytes += event.encodedDataLength;
    const file = new URL(urls.get(event.requestId) || 'http://x/?').pathname.split('/').pop() || 'index.html';
    byFile[file] = (byFile[file] || 0) + event.encodedDataLength;
  });
  await page.goto(env.url);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 90000 });
  const seconds = (await page.evaluate(() => Module.firstFrameAt)) / 1000;
  const atFirstFrame = bytes;
  const files = Object.entries(byFile).map(([f, b]) => `${f} ${(b / 1e3).toFixed(0)} kB`).join(', ');
  console.log(`# first visit at ${name}: ${(atFirstFrame / 1e6).toFixed(2)} MB over the wire, first frame after ${seconds.toFixed(2)} s (${files})`);
  // 1.23 MB when this was written: the menu's files and the program (1.94 MB while every
  // level's files came first).
  assert.ok(atFirstFrame <= 1.5e6, `at most 1.5 MB before the first frame: ${atFirstFrame} bytes`);
  return { page, cdp };
}

describe('the page', () => {
  test('EXIT ends the game and PLAY AGAIN starts it anew', async () => {
    const { page, context } = await openGame(env, phone);
    const touch = await touchSession(page);
    const exit = await pagePoint(page, 520, 1110);
    await touch.tap(exit.x, exit.y);
    // EXIT asks first: YES sits left of NO on the question.
    await page.waitForFunction(() => Module.ccall('zorvatel_print', 'string', ['string'], ['quit_question:active'])
                               === 'quit_question:active=true', null, { timeout: 10000 });
    const yes = await pagePoint(page, 250, 700);
    await touch.tap(yes.x, yes.y);
    await page.waitForSelector('#over:not([hidden])', { timeout: 10000 });
    await touch.tap(...Object.values(await page.evaluate(() => {
      const box = document.getElementById('again').getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    })));
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._zorvatel_print
                               && Module.ccall('zorvatel_print', 'string', ['string'], ['scene']).startsWith('scene=0'),
                               null, { timeout: 60000 });
    assert.equal(await page.isHidden('#over'), true);
    await context.close();
  });

  test('the first touch goes full screen; a click on a desktop leaves the window as it is', async () => {
    const onPhone = await openGame(env, phone);
    const fullScreen = (page) => page.evaluate(() => document.fullscreenElement !== null);
    assert.equal(await fullScreen(onPhone.page), false);
    await (await touchSession(onPhone.page)).tap(20, 20);
    await onPhone.page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
    await onPhone.context.close();
    const onDesktop = await openGame(env, desktop);
    await onDesktop.page.mouse.click(20, 20);
    await onDesktop.page.waitForTimeout(500);
    assert.equal(await fullScreen(onDesktop.page), false);
    await onDesktop.context.close();
  });

  // The first visit fills the offline cache; the second finds no server at all. Runs last in
  // this file: it stops the server.
  test('the browser finds the page installable, with its id and its icons', async () => {
    const context = await env.browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(env.url);
    await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Playwright's profiles are private windows, where nothing installs: that one is the
    // test's, not the page's.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [], 'installable');
    const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(new URL(manifest.id, env.url).href, env.url);
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    for (const wanted of ['512x512 any', '512x512 maskable']) assert.ok(icons.includes(wanted), `${wanted}: ${icons}`);
    for (const icon of manifest.icons) {
      const answer = await page.request.get(new URL(icon.src, env.url).href);
      assert.equal(answer.status(), 200, icon.src);
      const bytes = await answer.body();
      const [w, h] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is as large as the manifest says`);
    }
    await context.close();
  });

  test('the first visit over a slow mobile link', async () => {
    const context = await env.browser.newContext(phone);
    await firstVisit(context, slowLink, '1.6 Mbit/s, 150 ms');
    await context.close();
  });

  // The offline cache holds every level's files once the first visit's game runs: with the
  // server gone, every scene's files are there and the first level plays.
  test('the first visit over a 10 Mbit/s link, then a repeat visit with the server gone', async () => {
    const context = await env.browser.newContext(phone);
    const { page, cdp } = await firstVisit(context, tenMegabits, '10 Mbit/s, 40 ms');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await env.stopServer();
    await cdp.send('Network.emulateNetworkConditions', { ...tenMegabits, offline: true });
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60000 });
    assert.match(await print(page, 'scene'), /^0 /);
    await page.waitForFunction(() => {
      for (let scene = 1; scene <= 10; ++scene) if (!Module.sceneReady(scene)) return false;
      return true;
    }, null, { timeout: 20000, polling: 250 });
    const play = await pagePoint(page, 360, 740);
    await (await touchSession(page)).tap(play.x, play.y);
    await waitFor(page, 'scene', (s) => s.startsWith('1 '), 30000);
    await context.close();
  });
});
