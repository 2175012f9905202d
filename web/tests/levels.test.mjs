// A level's files come when the level is first asked for: the game waits for them, held still
// under the loading bar, and a pack that cannot be fetched says so and is fetched again on
// RETRY, never a crash or a stall.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openGame, outputFolder, pagePoint, phone, print, startBrowser, waitFor } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

describe('a level\'s files, fetched when first needed', () => {
  test('a pack that cannot be fetched is told with RETRY; retried, the loading bar shows until it comes', async () => {
    const context = await env.browser.newContext(phone);
    // No network for the packs at first (the page also tries to take them all in at once).
    let packs = 'refused';
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(/pack_\d+\.data/, async (route) => {
      if (packs === 'refused') return route.abort('internetdisconnected');
      await held;
      return route.continue();
    });
    const { page, problems } = await openGame(env, phone, { context });
    const touch = await touchSession(page);
    const play = await pagePoint(page, 360, 740);
    await touch.tap(play.x, play.y);
    await page.waitForSelector('#missing:not([hidden])', { timeout: 20000 });
    assert.match(await page.textContent('#missing'), /could not be fetched/);
    await page.screenshot({ path: join(outputFolder, 'level_files_missing.png') });
    assert.match(await print(page, 'scene'), /^0 /, 'the menu waits');
    await page.waitForTimeout(500);
    assert.match(await print(page, 'scene'), /^0 /);

    packs = 'slow';
    const retry = await page.evaluate(() => {
      const box = document.getElementById('retry').getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await touch.tap(retry.x, retry.y);
    await page.waitForSelector('#loading:not([hidden])', { timeout: 5000 });
    assert.equal(await page.isHidden('#missing'), true);
    assert.match(await page.textContent('#loading'), /Loading the level/);
    await page.screenshot({ path: join(outputFolder, 'level_files_loading.png') });
    await page.waitForTimeout(500);
    assert.match(await print(page, 'scene'), /^0 /, 'still waiting for the files');
    release();
    await waitFor(page, 'scene', (s) => s.startsWith('1 '), 20000);
    await page.waitForSelector('#loading', { state: 'hidden', timeout: 5000 });
    // The browser's own line for each refused fetch is all that went wrong.
    assert.deepEqual(problems.filter((p) => !/Failed to load resource/.test(p)), []);
    await context.close();
  });
});
