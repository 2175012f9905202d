// The browser keeps the game's saves in its IndexedDB: they survive a reload, and a damaged
// one is put aside as on the desktop.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, pagePoint, phone, print, startBrowser, waitFor } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// Reloads the page in the same profile (the same IndexedDB) and waits for the game again.
async function reopen(game) {
  await game.page.close();
  return openGame(env, phone, { context: game.context });
}

// Once every save so far is in IndexedDB.
const saved = (page) => page.waitForFunction(() => !Module.savesPending());

describe('saves in the browser', () => {
  test('cash earned with the rewarded video is still there after a reload', async () => {
    let game = await openGame(env, phone);
    const start = Number(await print(game.page, 'data.cash'));
    const touch = await touchSession(game.page);
    const video = await pagePoint(game.page, 360, 970);
    await touch.tap(video.x, video.y);
    // The first tap loads the placeholder video; a second one shows it once it has loaded.
    await game.page.waitForTimeout(1500);
    await touch.tap(video.x, video.y);
    const earned = await waitFor(game.page, 'data.cash', (v) => Number(v) > start, 20000);
    await saved(game.page);
    game = await reopen(game);
    assert.equal(await print(game.page, 'data.cash'), earned);
    await game.context.close();
  });

  test('a control mode chosen by touch in the settings menu is still chosen after a reload', async () => {
    // Into level 1 by touch: PLAY, then the level's settings button and its BUTTONS entry.
    const enterLevelOne = async (page) => {
      const touch = await touchSession(page);
      const play = await pagePoint(page, 360, 740);
      await touch.tap(play.x, play.y);
      await waitFor(page, 'scene', (s) => s.startsWith('1 '), 30000);
      await waitFor(page, 'settings_menu_controler.open_settings', '1');
      return touch;
    };
    let game = await openGame(env, phone);
    let touch = await enterLevelOne(game.page);
    assert.equal(await print(game.page, 'settings_menu_controler.mode2_ok'), 'true', 'tilt and drag by default');
    const settings = await pagePoint(game.page, 686, 130);
    await touch.tap(settings.x, settings.y);
    await waitFor(game.page, 'menu_mode1:active', 'true');
    await game.page.waitForTimeout(600);  // the menu's entries come one after the other
    const buttons = await pagePoint(game.page, 215, 370);
    await touch.tap(buttons.x, buttons.y);
    await waitFor(game.page, 'settings_menu_controler.mode2_ok', 'false');
    await saved(game.page);
    game = await reopen(game);
    touch = await enterLevelOne(game.page);
    await game.page.waitForTimeout(300);
    assert.equal(await print(game.page, 'settings_menu_controler.mode2_ok'), 'false', 'the arrow buttons still chosen');
    await game.context.close();
  });

  test('a damaged save is kept aside and a new game starts', async () => {
    let game = await openGame(env, phone);
    const fresh = await print(game.page, 'data.cash');
    await game.page.evaluate(() => {
      Module.FS.writeFile('/save/data/gamedata.dat', new Uint8Array([1, 2, 3, 250, 251, 252]));
      Module.persistSaves();
    });
    await saved(game.page);
    game = await reopen(game);
    assert.equal(await print(game.page, 'data.cash'), fresh, 'a new save with the starting cash');
    const names = await game.page.evaluate(() => Module.FS.readdir('/save/data'));
    assert.ok(names.some((n) => n.startsWith('gamedata.dat.bad-')), `the damaged save is kept: ${names}`);
    // The new save and the kept one both reach IndexedDB: a further reload still has both.
    await saved(game.page);
    game = await reopen(game);
    const again = await game.page.evaluate(() => Module.FS.readdir('/save/data'));
    assert.ok(again.some((n) => n.startsWith('gamedata.dat.bad-')), `still kept: ${again}`);
    assert.equal(await print(game.page, 'data.cash'), fresh);
    await game.context.close();
  });
});
