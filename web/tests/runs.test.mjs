// A whole run by touch on a phone: flown from the menu to game over, entered into the table of
// best runs under a name turned letter by letter, still there after a reload, and watched again
// from the menu's WATCH BEST RUN until LEAVE brings the menu back.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openGame, outputFolder, pagePoint, phone, phoneWithSensor, print, startBrowser, waitFor } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// A tap on a point of the game's 720 x 1280 canvas.
async function tapAt(page, touch, x, y) {
  const at = await pagePoint(page, x, y);
  await touch.tap(at.x, at.y);
}

// Fires (taps on GUN) until the run has scored: a run without points makes no table.
async function scoreSomePoints(page, touch) {
  const gun = await pagePoint(page, 630, 1112);
  for (let i = 0; i < 40 && Number(await print(page, 'run_tally.score')) === 0; ++i) {
    await touch.tap(gun.x, gun.y);
    await page.waitForTimeout(100);
  }
  assert.ok(Number(await print(page, 'run_tally.score')) > 0, 'the shots scored');
}

// The stick held hard left until the aircraft hits the bank and the death panel shows.
async function crashIntoTheBank(page, touch) {
  const stick = await pagePoint(page, 112, 1108);
  await touch.down([stick.x, stick.y]);
  for (let dx = 10; dx <= 70; dx += 20) {
    await touch.move([stick.x - dx, stick.y]);
    await page.waitForTimeout(30);
  }
  await waitFor(page, 'death_panel:active', 'true', 15000);
  await touch.up();
  await page.waitForTimeout(800);  // the panel's entries come one after the other
}

describe('a run by touch', () => {
  test('played to game over, named in the best runs, kept over a reload and watched again', async () => {
    let game = await openGame(env, phone, { context: await phoneWithSensor(env) });
    let { page } = game;
    const problems = [...game.problems];
    let touch = await touchSession(page);

    // PLAY, the loading bar, START: the aircraft climbs.
    await tapAt(page, touch, 360, 740);
    await waitFor(page, 'scene', (s) => s.startsWith('1 '), 30000);
    await page.waitForTimeout(500);
    await tapAt(page, touch, 360, 700);
    await waitFor(page, 'moveupautomatic.run', 'true');
    await scoreSomePoints(page, touch);

    // Into the bank until no life is left, with RESUME after every crash but the last.
    assert.equal(await print(page, 'death_panel:active'), 'false', 'no crash while scoring');
    const lives = Number(await print(page, 'datacontroler.life'));
    assert.ok(lives > 1, `lives to resume with: ${lives}`);
    let crashes = 0;
    for (;;) {
      await crashIntoTheBank(page, touch);
      ++crashes;
      assert.equal(await print(page, 'datacontroler.life'), String(lives - crashes), 'a crash costs a life');
      if (await print(page, 'game_over_banner:active') === 'true') break;
      assert.ok(crashes < lives, 'the lives run out');
      assert.equal(await print(page, 'resume_button:active'), 'true', 'a life is left to resume');
      await tapAt(page, touch, 360, 580);
      await waitFor(page, 'death_panel:active', 'false', 5000);
      await page.waitForTimeout(300);
      assert.equal(await print(page, 'moveupautomatic.run'), 'false', 'back on the river, waiting');
      await tapAt(page, touch, 360, 600);  // TAP TO FLY
      await waitFor(page, 'moveupautomatic.run', 'true', 5000);
    }
    assert.equal(crashes, lives, 'the crash that takes the last life ends the run');
    assert.equal(await print(page, 'run_tally.over'), 'true');
    const score = await print(page, 'run_tally.score');
    assert.equal(await print(page, 'run_tally.place'), '0', 'the first run tops an empty table');
    await page.screenshot({ path: join(outputFolder, 'runs_game_over.png') });

    // BEST RUNS on the game-over panel opens the table on the run's name, YOU at first:
    // ▼ on the first letter makes Y a Z, ▲ twice on the third makes U an S.
    await tapAt(page, touch, 360, 940);
    await waitFor(page, 'name_entry:active', 'true', 5000);
    await page.waitForTimeout(300);
    const letters = () => Promise.all([1, 2, 3].map(async (i) => JSON.parse(await print(page, `name_letter_${i}:text`))));
    assert.deepEqual(await letters(), ['Y', 'O', 'U']);
    await tapAt(page, touch, 170, 484);
    await page.waitForTimeout(150);
    await tapAt(page, touch, 370, 320);
    await page.waitForTimeout(150);
    await tapAt(page, touch, 370, 320);
    await waitFor(page, 'name_letter_3:text', '"S"', 3000);
    assert.deepEqual(await letters(), ['Z', 'O', 'S']);
    await tapAt(page, touch, 540, 402);  // OK
    await waitFor(page, 'name_entry:active', 'false', 3000);
    const row = JSON.parse(await print(page, 'best_run_row_1:text'));
    assert.match(row, new RegExp(`^1\\.\\s+ZOS\\s+${score}\\s+LEVEL 1`), 'the table shows the run under its name');
    await page.screenshot({ path: join(outputFolder, 'runs_table_named.png') });
    await page.waitForFunction(() => !Module.savesPending());

    // Reloaded: the table still has the run and its name, and the menu offers to watch it.
    await page.close();
    game = await openGame(env, phone, { context: game.context });
    page = game.page;
    touch = await touchSession(page);
    await page.waitForTimeout(1000);
    assert.equal(await print(page, 'watch_button:active'), 'true', 'WATCH BEST RUN is on the menu');
    await tapAt(page, touch, 575, 1215);
    await waitFor(page, 'best_runs_panel:active', 'true', 5000);
    assert.equal(JSON.parse(await print(page, 'best_run_row_1:text')), row);
    assert.equal(await print(page, 'name_entry:active'), 'false', 'a named run is not named again');
    await tapAt(page, touch, 360, 1090);  // CLOSE
    await waitFor(page, 'best_runs_panel:active', 'false', 3000);

    // WATCH BEST RUN plays the run: the REPLAY bar shows and the score rises; LEAVE ends it.
    await tapAt(page, touch, 582, 610);
    await waitFor(page, 'replay_bar:active', 'true', 30000);
    assert.equal(await print(page, 'run_tally.score'), '0', 'the watched run starts from nothing');
    await page.waitForTimeout(1000);
    await page.screenshot({ path: join(outputFolder, 'runs_replay.png') });
    await waitFor(page, 'run_tally.score', score, 30000);
    await tapAt(page, touch, 412, 206);  // LEAVE
    await waitFor(page, 'scene', '0 menu', 15000);
    assert.equal(await print(page, 'watch_button:active'), 'true', 'the record stays to be watched again');
    assert.deepEqual([...problems, ...game.problems], []);
    await game.context.close();
  });
});
