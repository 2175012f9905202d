// What the browser tests share: the built page served on localhost, the system's Chromium
// driven by Playwright, and reading the game's state through the page's test hook.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { servePage } from '../serve.mjs';

export const pageFolder = process.env.ZORVATEL_PAGE;
export const sourceRoot = process.env.ZORVATEL_ROOT;
export const outputFolder = process.env.ZORVATEL_TEST_OUTPUT || join(pageFolder, '..', 'test-output');
mkdirSync(outputFolder, { recursive: true });

// A phone held upright (a 360 x 640 dp screen at two pixels per dp) and a desktop window.
export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set CHROMIUM to its path)');
}

// Starts the server and the browser once for a test file; call close() at its end.
export async function startBrowser() {
  if (!pageFolder || !existsSync(join(pageFolder, 'zorvatel.wasm')))
    throw new Error('no built page: run scripts/web.sh first (ZORVATEL_PAGE names its folder)');
  const server = await servePage(pageFolder);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required',
           '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist'],
  });
  const url = `http://localhost:${server.address().port}/`;
  const stopServer = () => new Promise((resolve) => {
    if (!server.listening) return resolve();
    server.close(resolve);
    server.closeAllConnections();
  });
  return {
    url, browser, stopServer,
    async close() {
      await browser.close();
      await stopServer();
    },
  };
}

// A fresh profile (no saves) unless a context is given; the page with the game running.
export async function openGame(env, device, { context = null, query = '?nosw' } = {}) {
  const ctx = context || await env.browser.newContext(device);
  const page = await ctx.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._zorvatel_print
                             && !Module.ccall('zorvatel_print', 'string', ['string'], ['scene']).startsWith('error'),
                             null, { timeout: 60000 });
  return { page, context: ctx, problems };
}

// A context for a phone whose motion sensor reads, held level and upright, for tests that fly
// by other means: where it reads nothing, tilt mode's notice pauses the flight
// (sensors.test.mjs).
export async function phoneWithSensor(env, device = phone) {
  const context = await env.browser.newContext(device);
  await context.addInitScript(() => setInterval(() => {
    const event = new Event('devicemotion');
    event.accelerationIncludingGravity = { x: 0, y: -9.8, z: 0 };
    window.dispatchEvent(event);
  }, 50));
  return context;
}

// The value of a print expression ("scene", "player:position", "Class.field"), as text.
export async function print(page, expr) {
  const value = await printed(page, expr);
  if (value === null) throw new Error(`${expr}: names nothing now`);
  return value;
}

// As print, or null while the expression names nothing (an object not spawned yet).
export async function printed(page, expr) {
  const line = await page.evaluate((e) => Module.ccall('zorvatel_print', 'string', ['string'], [e]), expr);
  return line.startsWith('error') ? null : line.slice(line.indexOf('=') + 1);
}

// Polls an expression until it has the wanted value (or passes the wanted test); one that
// names nothing yet counts as not there.
export async function waitFor(page, expr, wanted, timeout = 20000) {
  const start = Date.now();
  let value;
  while (Date.now() - start < timeout) {
    value = await printed(page, expr);
    if (value !== null && (typeof wanted === 'function' ? wanted(value) : value === String(wanted))) return value;
    await page.waitForTimeout(100);
  }
  throw new Error(`${expr} stayed ${value}, not ${wanted}`);
}

// Where a point of the game's 720 x 1280 reference canvas is on the page (CSS pixels): the
// game letterboxes its portrait view into the canvas.
export async function pagePoint(page, x, y) {
  return page.evaluate(([rx, ry]) => {
    const box = Module.canvas.getBoundingClientRect();
    const scale = Math.min(box.width / 720, box.height / 1280);
    const left = box.left + (box.width - 720 * scale) / 2, top = box.top + (box.height - 1280 * scale) / 2;
    return { x: left + rx * scale, y: top + ry * scale };
  }, [x, y]);
}

// From the menu into level 1 with touches: PLAY, the loading bar, then START.
export async function touchIntoLevelOne(page, touch) {
  const play = await pagePoint(page, 360, 740);
  await touch.tap(play.x, play.y);
  await waitFor(page, 'scene', (s) => s.startsWith('1 '), 30000);
  await page.waitForTimeout(500);
  const start = await pagePoint(page, 360, 700);
  await touch.tap(start.x, start.y);
  await waitFor(page, 'moveupautomatic.run', 'true');
}

export const vec = (text) => text.replace(/[()]/g, '').split(/[ ,]+/).filter(Boolean).map(Number);
