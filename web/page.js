// The page around the game: loading progress, a level's files fetched when first needed, the
// first tap (sound, full screen, motion sensor permission), the device's motion sensor, the
// end of a game, the offline cache and the notice of a new version.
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
    if (m) showProgress(m[1] / m[2]);
  },
  onRuntimeInitialized() {
    byId('loading').hidden = true;
    // The canvas follows the window's size from now on (the game letterboxes its portrait view).
    window.dispatchEvent(new Event('resize'));
  },
  firstFrame() {
    Module.firstFrameAt = performance.now();
    coverTheGame();
    tellTheSafeArea();
    keepForOffline().then(takeInAllPacks);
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

function showProgress(share) { byId('bar').firstElementChild.style.width = `${100 * share}%`; }

byId('again').addEventListener('click', () => location.reload());
byId('reload').addEventListener('click', () => location.reload());

// ---- a level's files, fetched when first needed ------------------------------------------

// The first visit downloads what the menu needs; the levels' files (the flight's shared parts,
// each place's land and music, the level files) come in packs, listed in packs.json with the
// packs each scene needs. The game asks Module.sceneReady before it loads a scene and waits,
// held still, until the answer is yes: meanwhile the loading bar shows the download, and a
// pack that cannot be fetched (offline, never kept) says so with RETRY. The offline cache
// keeps every pack once the game runs; the page then takes them all in, in the order the
// levels need them, so that later levels start at once.
let packList = null;
const packs = [];  // by pack: { state: 'loading' | 'ready' | 'failed', got: bytes so far }
let waitShown = false;

function packIndex() {
  if (!packList) packList = JSON.parse(Module.FS.readFile('/game/packs.json', { encoding: 'utf8' }));
  return packList;
}

async function readPack(number) {
  const pack = packIndex().packs[number];
  const status = packs[number] = { state: 'loading', got: 0 };
  try {
    const response = await fetch(pack.file);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    const bytes = new Uint8Array(pack.bytes);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (status.got + value.length > pack.bytes) throw new Error('longer than listed');
      bytes.set(value, status.got);
      status.got += value.length;
    }
    if (status.got !== pack.bytes) throw new Error(`${status.got} of ${pack.bytes} bytes`);
    for (const [path, offset, size] of pack.files) {
      const file = `/game/${path}`;
      Module.FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      Module.FS.writeFile(file, bytes.subarray(offset, offset + size));
    }
    status.state = 'ready';
  } catch (err) {
    console.warn(`zorvatel: cannot fetch ${pack.file}:`, err);
    status.state = 'failed';
  }
}

function fetchPack(number) {
  if (!packs[number] || packs[number].state === 'failed') return readPack(number);
  return Promise.resolve();
}

Module.sceneReady = (index) => {
  let needed;
  try {
    needed = packIndex().scenes[index] || [];
  } catch (err) {  // no list of packs: the game's own files are all there is, and it says what is missing
    console.warn('zorvatel: no packs.json', err);
    return 1;
  }
  const missing = needed.filter((n) => !packs[n] || packs[n].state !== 'ready');
  if (!missing.length) {
    if (waitShown) byId('loading').hidden = byId('missing').hidden = true;
    waitShown = false;
    return 1;
  }
  waitShown = true;
  if (missing.some((n) => packs[n] && packs[n].state === 'failed')) {
    byId('loading').hidden = true;
    byId('missing').hidden = false;
    return 0;
  }
  for (const n of missing) fetchPack(n);
  const total = needed.reduce((sum, n) => sum + packIndex().packs[n].bytes, 0);
  const got = needed.reduce((sum, n) => sum + packs[n].got, 0);
  showProgress(total ? got / total : 1);
  byId('status').textContent = 'Loading the level…';
  byId('loading').hidden = false;
  return 0;
};

byId('retry').addEventListener('click', () => {
  byId('missing').hidden = true;
  for (let n = 0; n < packs.length; ++n) if (packs[n] && packs[n].state === 'failed') readPack(n);
});

// Once the game runs (and its offline cache, where there is one, holds the packs), every
// pack is taken in, one after the other.
async function takeInAllPacks() {
  for (let n = 0; n < packIndex().packs.length; ++n) {
    if (!packs[n]) await readPack(n);
  }
}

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
  if (state === 'working' && !byId('sensor').hidden) {
    byId('sensor').hidden = true;
    coverTheGame();
  }
}
function tellAboutTheSensor() {
  if (!touchScreen || (sensor !== 'missing' && sensor !== 'refused')) return;
  if (!Module._zorvatel_tilt_steering || !Module._zorvatel_tilt_steering()) return;
  clearInterval(sensorWatch);
  byId('sensor-why').textContent = sensor === 'refused'
    ? 'Tilt cannot steer: the motion sensor was not allowed.'
    : 'Tilt cannot steer: this device gives no motion sensor readings.';
  byId('sensor').hidden = false;
  coverTheGame();
}
const sensorWatch = setInterval(tellAboutTheSensor, 500);
byId('sensor-ok').addEventListener('click', () => {
  byId('sensor').hidden = true;
  coverTheGame();
});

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

// ---- held sideways, or told of the sensor --------------------------------------------------

// The page asks for the phone to be turned upright (index.html's #turn), or tells that tilt
// cannot steer (#sensor); meanwhile the game waits, as it does in a window that lost its
// focus, and comes back as from one (a flight under its settings menu, paused).
const sideways = window.matchMedia('(orientation: landscape) and (max-height: 600px) and (pointer: coarse)');
let covered = false;
function coverTheGame() {
  const cover = sideways.matches || !byId('sensor').hidden;
  // Before its first frame the game cannot be told yet (it is, at that frame).
  if (cover === covered || !Module.firstFrameAt) return;
  covered = cover;
  Module._zorvatel_cover(cover ? 1 : 0);
}
sideways.addEventListener('change', coverTheGame);

// ---- the screen's safe area ----------------------------------------------------------------

// A phone's notch, rounded corners and gesture strip, as CSS gives them (#safe's padding):
// the game keeps its view and controls clear of them. Told again whenever they may change.
function tellTheSafeArea() {
  if (!Module.firstFrameAt) return;  // the game is not running yet: told at its first frame
  const style = getComputedStyle(byId('safe'));
  const inset = (side) => parseFloat(style[`padding${side}`]) || 0;
  Module._zorvatel_safe_area(inset('Top'), inset('Right'), inset('Bottom'), inset('Left'));
}
window.addEventListener('resize', tellTheSafeArea);
if (window.screen && screen.orientation) screen.orientation.addEventListener('change', tellTheSafeArea);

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
// Resolves once the cache holds everything (or there is none, or it failed).
function keepForOffline() {
  if (!('serviceWorker' in navigator) || /[?&]nosw\b/.test(location.search)) return Promise.resolve();
  if (location.protocol !== 'https:' && location.hostname !== 'localhost' && location.hostname !== '127.0.0.1')
    return Promise.resolve();  // browsers allow service workers only there
  return navigator.serviceWorker.register('sw.js')
    .then((registration) => {
      offerUpdates(registration);
      return navigator.serviceWorker.ready;
    })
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
