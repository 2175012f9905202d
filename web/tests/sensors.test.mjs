// Tilt steering on a phone whose motion sensor is missing or refused: the player is told, and
// pointed to the stick, with the flight paused under the notice; a phone whose sensor reads is
// left alone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openGame, outputFolder, pagePoint, phone, print, startBrowser, vec, waitFor, touchIntoLevelOne } from './harness.mjs';
import { touchSession } from './touch.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await env.close(); });


// A phone as the page meets it: its sensor's readings (or none), and iOS's permission
// question answered `answer` (or no such question).
async function phoneWith(context, { readings = false, answer = null }) {
  await context.addInitScript(([reads, reply]) => {
    if (reply) DeviceMotionEvent.requestPermission = () => Promise.resolve(reply);
    if (reads) {
      setInterval(() => {
        const event = new Event('devicemotion');
        event.accelerationIncludingGravity = { x: 0, y: -9.8, z: 0 };
        window.dispatchEvent(event);
      }, 50);
    }
  }, [readings, answer]);
}

describe('tilt steering without a motion sensor', () => {
  const cases = [
    { name: 'no readings', readings: false, answer: null, told: /gives no motion sensor readings/ },
    { name: 'iOS asked and refused', readings: false, answer: 'denied', told: /was not allowed/ },
    { name: 'a sensor that reads', readings: true, answer: null, told: null },
  ];
  for (const { name, readings, answer, told } of cases) {
    test(`${name}: ${told ? 'the player is told and pointed to the stick' : 'nothing is said'}`, async () => {
      const context = await env.browser.newContext(phone);
      await phoneWith(context, { readings, answer });
      const { page, problems } = await openGame(env, phone, { context });
      const touch = await touchSession(page);
      await touchIntoLevelOne(page, touch);
      if (told) {
        await page.waitForSelector('#sensor:not([hidden])', { timeout: 10000 });
        const text = await page.textContent('#sensor');
        assert.match(text, told);
        assert.match(text, /Drag anywhere to steer with the stick/);
        await page.screenshot({ path: join(outputFolder, `sensor_${answer || 'missing'}.png`) });
        const [, y0] = vec(await print(page, 'player:position'));
        await page.waitForTimeout(700);
        const [, y1] = vec(await print(page, 'player:position'));
        assert.equal(y1, y0, 'the flight waits while the notice shows');
        const ok = await page.evaluate(() => {
          const box = document.getElementById('sensor-ok').getBoundingClientRect();
          return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        });
        await touch.tap(ok.x, ok.y);
        await page.waitForSelector('#sensor', { state: 'hidden', timeout: 5000 });
        // Back under the settings menu, paused, as after any time away; RESUME goes on.
        await waitFor(page, 'menu_resume:active', 'true', 5000);
        await page.waitForTimeout(700);  // the menu's entries come one after the other
        const resume = await pagePoint(page, 360, 480);
        await touch.tap(resume.x, resume.y);
        await waitFor(page, 'player:position', (p) => vec(p)[1] > y1 + 0.1, 5000);
      } else {
        await page.waitForTimeout(4000);
        assert.equal(await page.isHidden('#sensor'), true, 'nothing to tell');
      }
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
