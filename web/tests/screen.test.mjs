// The whole screen of a phone: a tall one (19.5:9) shows the river above and below the game's
// view instead of black bands, the view and its controls keep clear of the screen's safe area
// (notch, gesture strip), and one held sideways asks to be turned upright while the game
// waits (upright again, under its settings menu, as after any time away).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openGame, outputFolder, pagePoint, phone, phoneWithSensor, print, startBrowser, vec, waitFor, touchIntoLevelOne } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });

// The phones here have a motion sensor that reads: the notice of a missing one, which pauses
// the flight, has tests of its own.
const openPhone = async (device) => openGame(env, device, { context: await phoneWithSensor(env, device) });

// A 19.5:9 phone (390 x 844 dp at three pixels per dp), upright.
const tallPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const flyLevelOne = async (page) => touchIntoLevelOne(page, await touchSession(page));

// The colours of a few points of a screenshot (CSS pixels).
async function colours(page, shot, points) {
  return page.evaluate(async ([png, pts]) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const k = image.width / window.innerWidth;
    return pts.map(([x, y]) => Array.from(c.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data.slice(0, 3)));
  }, [shot.toString('base64'), points]);
}

const isBlack = ([r, g, b]) => r + g + b < 30;

describe('a phone\'s whole screen', () => {
  test('a 19.5:9 phone in flight: the river and its banks fill the screen to its edges', async () => {
    const { page, problems } = await openPhone(tallPhone);
    await flyLevelOne(page);
    await page.waitForTimeout(500);
    const shot = await page.screenshot({ path: join(outputFolder, 'tall_phone_flight.png') });
    const { width, height } = tallPhone.viewport;
    // The game's view is 390 x 693 in the middle: 75 dp above and below it.
    const band = (height - (width * 1280) / 720) / 2;
    assert.ok(band > 70, `bands of ${band} dp`);
    const points = [];
    for (const y of [3, band / 2, height - band / 2, height - 3])
      for (const x of [10, width / 2, width - 10]) points.push([x, y]);
    const seen = await colours(page, shot, points);
    const black = points.filter((_, i) => isBlack(seen[i]));
    assert.deepEqual(black, [], `no black where the view ends: ${JSON.stringify(seen)}`);
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  // A 9:16 phone fills its screen with the view, so without the safe area the arrows and the
  // HUD would sit in the gesture strip and under the notch.
  test('the view and its controls keep clear of the safe area; a touch reaches them there', async () => {
    const { page, context, problems } = await openPhone(phone);
    const insets = { top: 24, right: 0, bottom: 24, left: 0 };
    const cdp = await context.newCDPSession(page);
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } catch {  // a Chromium without the emulation: the page reads the same CSS box
      await page.addStyleTag({ content: `#safe { padding: ${insets.top}px 0 ${insets.bottom}px 0 !important; }` });
    }
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await page.waitForTimeout(200);
    const view = JSON.parse(await page.evaluate(() => Module.ccall('zorvatel_view', 'string', [], [])));
    const { height } = phone.viewport;
    assert.ok(view.top >= insets.top - 0.5, `the view starts below the top inset: ${JSON.stringify(view)}`);
    assert.ok(view.top + view.height <= height - insets.bottom + 0.5, `the view ends above the bottom inset: ${JSON.stringify(view)}`);
    // PLAY where the view now draws it, by the browser's own touch.
    const scale = view.height / 1280;
    const touch = await touchSession(page);
    await touch.tap(view.left + 360 * scale, view.top + 740 * scale);
    await waitFor(page, 'scene', (s) => s.startsWith('1 '), 30000);
    await page.waitForTimeout(500);
    await touch.tap(view.left + 360 * scale, view.top + 700 * scale);
    await waitFor(page, 'moveupautomatic.run', 'true');
    await page.waitForTimeout(300);
    const shot = await page.screenshot({ path: join(outputFolder, 'safe_area_flight.png') });
    // Above, below and beside the view (narrowed to fit between the insets).
    const strips = [[180, insets.top / 2], [180, height - insets.bottom / 2], [view.left / 2, 320],
                    [360 - view.left / 2, 320]];
    const seen = await colours(page, shot, strips);
    assert.deepEqual(seen.filter(isBlack), [], `the world fills the strips: ${JSON.stringify(seen)}`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('held sideways it asks to be turned upright and the game waits; upright again it goes on', async () => {
    const { page, context, problems } = await openPhone(tallPhone);
    await flyLevelOne(page);
    assert.equal(await page.isVisible('#turn'), false, 'upright: nothing asked');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForSelector('#turn', { state: 'visible', timeout: 5000 });
    assert.match(await page.textContent('#turn'), /Turn your phone upright/);
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(outputFolder, 'tall_phone_sideways.png') });
    const [, y0] = vec(await print(page, 'player:position'));
    await page.waitForTimeout(700);
    const [, y1] = vec(await print(page, 'player:position'));
    assert.equal(y1, y0, 'the aircraft waits while the phone is sideways');
    // Upright again, the flight waits under the settings menu, as after any time away, and
    // RESUME by touch lets it go on.
    await page.setViewportSize(tallPhone.viewport);
    await page.waitForSelector('#turn', { state: 'hidden', timeout: 5000 });
    await waitFor(page, 'menu_resume:active', 'true', 5000);
    await page.waitForTimeout(700);  // the menu's entries come one after the other
    const resume = await pagePoint(page, 360, 480);
    await (await touchSession(page)).tap(resume.x, resume.y);
    await waitFor(page, 'player:position', (p) => vec(p)[1] > y1 + 0.1, 5000);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
