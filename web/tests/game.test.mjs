// The game in a phone's browser and a desktop's, driven as a player drives it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { desktop, openGame, outputFolder, pagePoint, phone, phoneWithSensor, print, printed, startBrowser, vec, waitFor, touchIntoLevelOne } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });


// Flies level 1 for three seconds and reports what its frames cost the main thread. The
// figure is for the report; a budget is checked only when ZORVATEL_WEB_FRAME_BUDGET_MS asks.
async function measureFlight(device, name) {
  // A phone with a motion sensor that reads, so that nothing pauses the flight.
  const context = device.hasTouch ? await phoneWithSensor(env, device) : null;
  const { page } = await openGame(env, device, { context });
  // A desktop window has a mouse, not a touch screen.
  const taps = device.hasTouch ? await touchSession(page) : { tap: (x, y) => page.mouse.click(x, y) };
  await touchIntoLevelOne(page, taps);
  await page.evaluate(() => Module.ccall('zorvatel_frame_costs', 'string', ['number'], [1]));
  await page.waitForTimeout(3000);
  const costs = JSON.parse(await page.evaluate(() => Module.ccall('zorvatel_frame_costs', 'string', ['number'], [0])));
  console.log(`# ${name} frame cost in flight (ms): ${JSON.stringify(costs)}`);
  assert.ok(costs.frames > 10, `frames ran: ${costs.frames}`);
  const budget = Number(process.env.ZORVATEL_WEB_FRAME_BUDGET_MS || 0);
  if (budget) assert.ok(costs.p95 < budget, `95% of the frames under ${budget} ms: ${costs.p95}`);
  await page.context().close();
}

describe('on a phone', () => {
  test('PLAY leads into level 1, and a drag on the stick steers the aircraft', async () => {
    const { page, problems } = await openGame(env, phone, { context: await phoneWithSensor(env) });
    const touch = await touchSession(page);
    await touchIntoLevelOne(page, touch);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(outputFolder, 'phone_flight.png') });
    const stick = await pagePoint(page, 112, 1108);
    const [x0] = vec(await print(page, 'player:position'));
    await touch.down([stick.x, stick.y]);
    for (let dx = 10; dx <= 60; dx += 10) {
      await touch.move([stick.x + dx, stick.y]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(600);
    const [x1] = vec(await print(page, 'player:position'));
    await touch.up();
    assert.ok(x1 - x0 > 0.3, `the aircraft moved right: ${x0} -> ${x1}`);
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  test('a second finger fires while the first holds the stick', async () => {
    const { page, problems } = await openGame(env, phone, { context: await phoneWithSensor(env) });
    const touch = await touchSession(page);
    await touchIntoLevelOne(page, touch);
    const stick = await pagePoint(page, 112, 1108);
    const river = await pagePoint(page, 360, 500);
    const held = [stick.x + 50, stick.y];
    await touch.down([stick.x, stick.y]);
    await touch.move(held);
    await page.waitForTimeout(200);
    assert.equal(await printed(page, 'pulletM:position'), null, 'no bullet before the second finger');
    const [x0] = vec(await print(page, 'player:position'));
    await touch.down(held, [river.x, river.y]);
    await waitFor(page, 'pulletM:position', () => true);
    await touch.move(held);  // the first finger stays on the stick after the second lifts
    const [x1] = vec(await print(page, 'player:position'));
    await touch.up();
    assert.ok(x1 > x0, `still steering right while firing: ${x0} -> ${x1}`);
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  test('the device tilting right moves the aircraft right in tilt mode', async () => {
    const { page } = await openGame(env, phone);
    const touch = await touchSession(page);
    await touchIntoLevelOne(page, touch);
    // Held tilted to the right: the browser reports gravity along -x (Android's convention).
    await page.evaluate(() => {
      window.tiltTimer = setInterval(() => {
        const event = new Event('devicemotion');
        event.accelerationIncludingGravity = { x: -4.9, y: 0, z: -8.5 };
        window.dispatchEvent(event);
      }, 16);
    });
    const moved = await waitFor(page, 'accelermeter.X_move', (v) => Number(v) > 5);
    assert.ok(Math.abs(Number(moved) - 0.5 * Number(await print(page, 'accelermeter.movespeed'))) < 0.2,
              `half a g sideways: X_move ${moved}`);
    await page.evaluate(() => clearInterval(window.tiltTimer));
    await page.context().close();
  });

  test('sound starts with the first tap, not before', async () => {
    const { page } = await openGame(env, phone);
    const audio = () => page.evaluate(() => Module.audioContexts.map((c) => ({ state: c.state, time: c.currentTime })));
    await page.waitForTimeout(500);
    const held = await audio();
    assert.ok(held.length > 0, 'the game opened its audio');
    assert.ok(held.every((c) => c.state === 'suspended' && c.time < 0.1), `silent before a tap: ${JSON.stringify(held)}`);
    const touch = await touchSession(page);
    await touch.tap(20, 20);
    await page.waitForFunction(() => Module.audioContexts.every((c) => c.state === 'running'));
    const t0 = (await audio())[0].time;
    await page.waitForTimeout(300);
    assert.ok((await audio())[0].time > t0, 'the audio clock runs');
    await page.context().close();
  });

  test('the frame cost in flight is measured at a phone viewport', async () => {
    await measureFlight(phone, 'phone');
  });
});

describe('on a desktop', () => {
  test('the menu fills the middle of a wide window, letterboxed', async () => {
    const { page, problems } = await openGame(env, desktop);
    await page.waitForTimeout(1000);
    const shot = await page.screenshot({ path: join(outputFolder, 'desktop_menu.png') });
    const { width, height } = desktop.viewport;
    const colours = await page.evaluate(async ([png, w, h]) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const c = new OffscreenCanvas(w, h).getContext('2d');
      c.drawImage(image, 0, 0);
      const at = (x, y) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3));
      return { edge: at(5, h / 2), middle: at(w / 2, h / 2) };
    }, [shot.toString('base64'), width, height]);
    assert.deepEqual(colours.edge, [0, 0, 0], 'black bars beside the portrait view');
    assert.ok(colours.middle.some((v) => v > 30), `the menu is drawn: ${colours.middle}`);
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  test('the frame cost in flight is measured at a desktop viewport', async () => {
    await measureFlight(desktop, 'desktop');
  });
});

describe('the menu', () => {
  const native = process.env.ZORVATEL_NATIVE;
  test('looks as the desktop build draws it', { skip: native ? false : 'no desktop build to compare with (ZORVATEL_NATIVE)' }, async () => {
    const { mkdtempSync, readFileSync } = await import('node:fs');
    const { tmpdir } = await import('node:os');
    const { execFileSync } = await import('node:child_process');
    const folder = mkdtempSync(join(tmpdir(), 'zorvatel-menu-'));
    const reference = join(outputFolder, 'native_menu.png');
    execFileSync(native, ['--headless', '--seconds', '2.5', '--data-dir', join(folder, 'data'),
                          '--screenshot', reference],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
    const { page } = await openGame(env, phone);
    await page.waitForTimeout(2500);
    const shot = await page.screenshot({ path: join(outputFolder, 'phone_menu.png') });
    const difference = await page.evaluate(async ([a, b]) => {
      const pixels = async (png) => {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const c = new OffscreenCanvas(720, 1280).getContext('2d');
        c.drawImage(image, 0, 0, 720, 1280);
        return c.getImageData(0, 0, 720, 1280).data;
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      let sum = 0, far = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2])) / 3;
        sum += d;
        if (d > 64) far++;
      }
      return { mean: sum / (p.length / 4), far: far / (p.length / 4) };
    }, [shot.toString('base64'), readFileSync(reference).toString('base64')]);
    console.log(`# menu against the desktop build: ${JSON.stringify(difference)}`);
    assert.ok(difference.mean < 8, `mean difference ${difference.mean.toFixed(2)} of 255`);
    assert.ok(difference.far < 0.02, `${(100 * difference.far).toFixed(2)}% of the pixels differ a lot`);
    await page.context().close();
  });
});
