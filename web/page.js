// The page around the game: loading progress, the first tap (sound, full screen, motion
// sensor permission), the device's motion sensor, the end of a game, the offline cache and
// the notice of a new version.
'use strict';

// Browsers keep sound off until the player touches the page (some, once the page had any
// activation, let it start at once): the audio the game opens is remembered here, held, and
// started on the first tap, so that every browser behaves alike.
const audioContexts = [];
let tapped = false;
for (const name of ['AudioContext', 'webkitAudioContext']) {
  const Original = window[name];
  if (!Original) continue;
  window[name] = class extends Original {
    constructor(...args) {
      super(...args);
      audioContexts.push(this);
      if (!tapped) this.suspend().catch(() => {});
    }
  };
}

const byId = (id) => document.getElementById(id);

var Module = {
  canvas: byId('canvas'),
  audioContexts,
  setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) byId('bar').firstElementChild.style.width = `${(100 * m[1]) / m[2]}%`;
  },
  onRuntimeInitialized() {
    byId('loading').hidden = true;
    // The canvas follows the window's size from now on (the game letterboxes its portrait view).
    window.dispatchEvent(new Event('resize'));
  },
  firstFrame() {
    Module.firstFrameAt = performance.now();
    if (sideways.matches) coverWhenSideways();
    keepForOffline();
  },
  gameOver() { byId('over').hidden = false; },
  gameFailed(why) {
    byId('why').textContent = why;
    byId('failed').hidden = false;
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
window.Module = Module;

byId('again').addEventListener('click', () => location.reload());
byId('reload').addEventListener('click', () => location.reload());

// ---- the first tap ------------------------------------------------------------------------

function firstTap(event) {
  if (tapped) return;
  tapped = true;
  for (const context of audioContexts) context.resume().catch(() => {});
  // Full screen and portrait where the browser allows them: phones, on a touch.
  if (event.pointerType === 'touch' || event.type === 'touchend') {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request && !document.fullscreenElement) {
      Promise.resolve(request.call(root, { navigationUI: 'hide' }))
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    }
  }
  // iOS shows the motion sensor only after the player agrees, asked on a tap.
  if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function')
    DeviceMotionEvent.requestPermission()
      .then((answer) => { if (answer === 'granted') listenToMotion(); else sensorIs('refused'); })
      .catch(() => sensorIs('refused'));
}
for (const type of ['pointerup', 'touchend', 'keydown'])
  window.addEventListener(type, firstTap, { capture: true });
// A sound opened after the first tap (the game opens its audio as it starts) plays at once.
setInterval(() => {
  if (tapped) for (const c of audioContexts) if (c.state === 'suspended') c.resume().catch(() => {});
}, 500);

// ---- the motion sensor --------------------------------------------------------------------

// What the page knows of it: 'waiting' (for a reading or the player's answer), 'working',
// 'missing' (no reading came) or 'refused' (the player said no). A phone steering by tilt
// without a working sensor is told so, once, and pointed to the stick.
let sensor = 'waiting';
const touchScreen = window.matchMedia('(pointer: coarse)').matches;
function sensorIs(state) {
  if (sensor === 'working') return;
  sensor = state;
  if (state === 'working') byId('sensor').hidden = true;
}
function tellAboutTheSensor() {
  if (!touchScreen || (sensor !== 'missing' && sensor !== 'refused')) return;
  if (!Module._zorvatel_tilt_steering || !Module._zorvatel_tilt_steering()) return;
  clearInterval(sensorWatch);
  byId('sensor-why').textContent = sensor === 'refused'
    ? 'Tilt cannot steer: the motion sensor was not allowed.'
    : 'Tilt cannot steer: this device gives no motion sensor readings.';
  byId('sensor').hidden = false;
}
const sensorWatch = setInterval(tellAboutTheSensor, 500);
byId('sensor-ok').addEventListener('click', () => { byId('sensor').hidden = true; });

// The game reads the device's acceleration in g, x across the screen to the right and y up
// along it, and -1 on z when the phone lies face up (as phone game engines report it).
// Browsers give metres per second squared with the opposite signs, and iOS flips them again.
const apple = /iPhone|iPad|iPod/.test(navigator.userAgent);
const toGame = (apple ? 1 : -1) / 9.81;
let listening = false;
function listenToMotion() {
  if (listening) return;
  listening = true;
  // A browser with no sensor to read sends no readings at all (or none with values).
  setTimeout(() => { if (sensor === 'waiting') sensorIs('missing'); }, 3000);
  window.addEventListener('devicemotion', (event) => {
    const a = event.accelerationIncludingGravity;
    if (!a || a.x === null || !Module._zorvatel_device_motion) return;
    sensorIs('working');
    Module._zorvatel_device_motion(a.x * toGame, a.y * toGame, (a.z || 0) * toGame);
  });
}
if (!window.DeviceMotionEvent) sensorIs('missing');
else if (typeof DeviceMotionEvent.requestPermission !== 'function') listenToMotion();

// ---- held sideways ------------------------------------------------------------------------

// The page asks for the phone to be turned upright (index.html's #turn); meanwhile the game
// waits, as it does in a window that lost its focus.
const sideways = window.matchMedia('(orientation: landscape) and (max-height: 600px) and (pointer: coarse)');
function coverWhenSideways() {
  if (Module._zorvatel_cover) Module._zorvatel_cover(sideways.matches ? 1 : 0);
}
sideways.addEventListener('change', coverWhenSideways);

// ---- the game away and back ---------------------------------------------------------------

document.addEventListener('visibilitychange', () => {
  for (const c of audioContexts) {
    if (document.hidden) c.suspend().catch(() => {});
    else if (tapped) c.resume().catch(() => {});
  }
});

// ---- repeat visits work offline -----------------------------------------------------------

// Registered once the game runs, so that the cache is filled from what the page has just
// loaded (revalidated, not fetched twice) and never competes with the first visit's download.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || /[?&]nosw\b/.test(location.search)) return;
  if (location.protocol !== 'https:' && location.hostname !== 'localhost' && location.hostname !== '127.0.0.1')
    return;  // browsers allow service workers only there
  navigator.serviceWorker.register('sw.js').then(offerUpdates)
    .catch((err) => console.warn('zorvatel: no offline cache', err));
}

// ---- a new version ------------------------------------------------------------------------

// A new build's worker fills its cache beside the one this page runs from, then waits: the
// page says a new version is ready, and RELOAD lets the new worker take over and reloads.
// A phone keeps a tab open for days, so coming back to the page looks for a new build too.
let takingOver = false;
function offerUpdates(registration) {
  const offer = (worker) => {
    byId('update').hidden = false;
    byId('update-reload').onclick = () => {
      takingOver = true;
      (registration.waiting || worker).postMessage('take over');
      // Chromium may hold the new worker back while this page still has requests open with
      // the old one: the reload then comes first, and the new worker takes over that page.
      setTimeout(() => location.reload(), 3000);
    };
  };
  const watch = (worker) => worker && worker.addEventListener('statechange', () => {
    if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
  });
  if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
  watch(registration.installing);
  registration.addEventListener('updatefound', () => watch(registration.installing));
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) registration.update().catch(() => {});
  });
}
// A new worker taking over this page (asked by RELOAD, here or on the page before a reload)
// means this page runs the old build: load the new one.
if ('serviceWorker' in navigator) {
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (takingOver || hadWorker) location.reload();
  });
}
