// The game in a real browser: headless Chromium with a phone's screen and
// touch, the built page (build/web) served on 127.0.0.1 by the README's
// server (scripts/serve-web.mjs). What a player meets: the loading screen,
// the prepare panel, the world drawn once playing, sound after the first
// touch, a drag that walks, money and purchases kept through reloads, closes
// and a second tab, the page installable and playing offline, and a first
// visit over a slow link. Screenshots of each go to build/web/screenshots/.
//
// Run by scripts/test-web.sh after scripts/build-web.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serveFolder } from '../../scripts/serve-web.mjs';
import { Chromium } from './support/chromium.mjs';
import { decodePng } from './support/png.mjs';

const web = process.env.LAUNDRY_WEB_DIR ?? new URL('../../build/web', import.meta.url).pathname;
const shots = join(web, 'screenshots');
const dataDir = '/home/web_user/.local/share/laundry-shop';  // the page's data directory (apps/web/storage.js)
const phone = { width: 390, height: 844, scale: 2 };           // CSS pixels and pixel ratio of a common phone

let server, browser;
const figures = {};

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serveFolder(web);
  browser = await Chromium.launch(phone);
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (Object.keys(figures).length) console.log('figures: ' + JSON.stringify(figures));
});

// ---- reading the page

const inspect = (path, page = browser.page) => page.evaluate(`Module.laundryInspect(${JSON.stringify(path)})`);

async function waitFor(what, probe, seconds = 60, page = browser.page) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) {
      const status = await page.evaluate("document.getElementById('status')?.textContent").catch((e) => e.message);
      throw new Error(`timed out waiting for ${what}; the page shows "${status}"; it said:\n${page.console.slice(-15).join('\n')}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

const ready = (page = browser.page) => page.evaluate("typeof Module !== 'undefined' && !!Module.calledRun");

async function visible(path, page = browser.page) {
  if (!(await ready(page))) return null;
  const o = await inspect(path, page);
  return o.found && o.active ? o : null;
}

// The centre of an object's rectangle in CSS pixels of the page.
async function centreOf(o, page = browser.page) {
  const [x, y, w, h] = o.rect;
  const [left, top, width] = await page.evaluate('(({ left, top, width }) => [left, top, width])(Module.canvas.getBoundingClientRect())');
  const perCss = o.screen[0] / width;
  return [left + (x + w / 2) / perCss, top + (y + h / 2) / perCss];
}

async function shot(name, page = browser.page) {
  const png = await page.screenshot();
  writeFileSync(join(shots, name), png);
  return png;
}

// The money the coin display shows, as a number.
async function shownMoney(page = browser.page) {
  const count = await inspect('CoinDisplay/Count', page);
  assert.ok(count.found, 'the coin display is on screen');
  return Number(count.text);
}

// Two fingers spreading apart around a point: a page that allows it zooms in.
async function pinch([x, y]) {
  await browser.touch('touchStart', [[x - 10, y], [x + 10, y]]);
  for (let i = 1; i <= 10; ++i) {
    await browser.touch('touchMove', [[x - 10 - 8 * i, y - 10 * i], [x + 10 + 8 * i, y + 10 * i]]);
    await new Promise((r) => setTimeout(r, 30));
  }
  await browser.touch('touchEnd', []);
  await new Promise((r) => setTimeout(r, 300));
}

// A save made by the headless game under node: the browser must read the
// same slot format, and it starts the player with money to keep.
const earned = ['--seconds', '120', '--click', 'startBtn', '--autopilot', '--seed', '3'];
// Enough for the first zone, from the tester's coin button.
const rich = ['--seconds', '3', '--click', 'startBtn', '--click', 'addCoinBtn@2'];

function saveFromSim(how = earned) {
  const dir = mkdtempSync(join(tmpdir(), 'laundry-web-save-'));
  try {
    const report = JSON.parse(execFileSync('node', [join(web, 'laundry-sim.js'), ...how, '--data-dir', dir],
      { stdio: ['ignore', 'pipe', 'ignore'] }).toString());
    assert.ok(report.money > 0, `the sim earned money (${report.money})`);
    const slots = ['SaveData_1', 'SaveData_1_BackUp'].map((n) => [n, [...readFileSync(join(dir, n))]]);
    return { money: report.money + floorCashOf(readFileSync(join(dir, 'SaveData_1'), 'utf8')), slots };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Cash left lying on the floor of the level in play is in the save, and loading the level pays it
// into the coins: what the player sees at start is the money plus that cash.
function floorCashOf(slot) {
  const record = JSON.parse(slot.slice(slot.indexOf('\n') + 1));
  const level = record.levels.currentLevelID;
  return (record.shops ?? []).filter((s) => s.levelID === level).reduce((sum, s) => sum + (s.floorCash ?? 0), 0);
}

// Puts a save into the page's storage, as an earlier game would have left it.
function putSave(page, save) {
  return page.evaluate(`(() => {
    for (const [name, bytes] of ${JSON.stringify(save.slots)}) Module.FS.writeFile('${dataDir}/' + name, new Uint8Array(bytes));
    return new Promise((done, fail) => {
      // This page's game must not save over it as it goes (reloads save).
      Module.onDataSynced = () => { Module.laundrySyncData = () => {}; done(); };
      Module.laundrySyncData();
      setTimeout(() => fail(new Error('no write-back to IndexedDB within 10 s')), 10000);
    });
  })()`);
}

// A new tab at the page, once it shows the prepare panel.
async function openGame(url, save = null) {
  const page = await browser.openPage();
  await page.navigate(`${url}/laundry-shop.html`);
  await waitFor('the START button', () => visible('startBtn', page), 60, page);
  if (!save) return page;
  await putSave(page, save);
  await page.reload();
  await waitFor('the START button', () => visible('startBtn', page), 60, page);
  assert.equal(await shownMoney(page), save.money, 'the stored save is read at start');
  return page;
}

async function tap(path, page = browser.page) {
  const o = await waitFor(path, () => visible(path, page), 10, page);
  await page.touch('touchStart', [await centreOf(o, page)]);
  await page.touch('touchEnd', []);
}

async function startPlaying(page = browser.page) {
  await tap('startBtn', page);
  await waitFor('the playing panel', async () => !(await visible('startBtn', page)) && (await visible('PlayingPanel', page)), 10, page);
}

// Walks the player onto an unlock zone and stands there until it is paid
// for (its paying area is gone then); the money after the purchase. A walk that
// ends beside the zone is aimed again from where the player stands.
async function buyZone(page, zone) {
  const target = await inspect(zone, page);
  assert.ok(target.found && target.active, `${zone} is in the shop`);
  const flat = (o) => [o.position[0], o.position[2]];
  const [zx, zz] = flat(target);
  const away = async () => { const [px, pz] = flat(await inspect('Player', page)); return Math.hypot(px - zx, pz - zz); };
  const open = async () => (await inspect(`${zone}/Area`, page)).active;  // the paying area goes when paid
  for (let walk = 0; walk < 6 && (await open()); ++walk) {
    const [player, here] = [await inspect('Player', page), await inspect(zone, page)];  // the camera follows the player
    const [dx, dy] = [here.onScreen[0] - player.onScreen[0], here.onScreen[1] - player.onScreen[1]];
    const along = Math.hypot(dx, dy);
    const from = [phone.width / 2, phone.height * 0.6];
    await page.touch('touchStart', [from]);
    for (let i = 1; i <= 6; ++i) {
      await page.touch('touchMove', [[from[0] + (12 * i * dx) / along, from[1] + (12 * i * dy) / along]]);
      await new Promise((r) => setTimeout(r, 15));
    }
    const end = Date.now() + 3000;
    while (Date.now() < end && (await away()) > 0.35);
    await page.touch('touchEnd', []);
    // Standing on it, the zone takes the money step by step.
    const until = Date.now() + 4000;
    while (Date.now() < until && (await open())) await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(!(await open()), `${zone} was bought`);
  await new Promise((r) => setTimeout(r, 200));
  return shownMoney(page);
}

// How loud the game's output is over a moment (root mean square of the
// samples SDL hands to the browser).
function loudness(page = browser.page) {
  return page.evaluate(`new Promise((done) => {
    const audio = Module.SDL2.audio, context = Module.SDL2.audioContext;
    const tap = context.createAnalyser();
    tap.fftSize = 2048;
    audio.scriptProcessorNode.connect(tap);
    const samples = new Float32Array(tap.fftSize);
    let sum = 0, n = 0;
    const read = setInterval(() => {
      tap.getFloatTimeDomainData(samples);
      for (const v of samples) sum += v * v;
      n += samples.length;
    }, 50);
    setTimeout(() => { clearInterval(read); audio.scriptProcessorNode.disconnect(tap); done(Math.sqrt(sum / n)); }, 600);
  })`);
}

// The world as the player sees it: the floor covers much of the picture,
// hardly anything is black (an empty frame), and where the camera shows
// the player and the stations the picture is not the floor.
function assertWorldDrawn(png, things) {
  const picture = decodePng(png);
  const counts = new Map();
  let dark = 0, total = 0;
  for (let y = 0; y < picture.height; y += 4)
    for (let x = 0; x < picture.width; x += 4) {
      const [r, g, b] = picture.pixel(x, y);
      if (r < 40 && g < 40 && b < 40) ++dark;
      const key = [r >> 3, g >> 3, b >> 3].join();
      counts.set(key, (counts.get(key) ?? 0) + 1);
      ++total;
    }
  const [floorKey, floorCount] = [...counts].sort((a, b) => b[1] - a[1])[0];
  const floor = floorKey.split(',').map((v) => v * 8 + 4);
  assert.ok(dark / total < 0.05, `${Math.round((100 * dark) / total)} % of the picture is black`);
  assert.ok(floorCount / total > 0.2, `the floor's colour ${floor} covers ${Math.round((100 * floorCount) / total)} %`);
  assert.ok(Math.min(...floor) > 100, `the floor is light (${floor})`);
  for (const [name, o] of Object.entries(things)) {
    // A few pixels above the object's foot point, where its body is.
    const [x, y] = [o.onScreen[0], o.onScreen[1] - 0.02 * picture.height];
    let differ = 0;
    for (let j = -3; j <= 3; ++j)
      for (let i = -3; i <= 3; ++i) {
        const c = picture.pixel(Math.min(Math.max(x + 3 * i, 0), picture.width - 1), Math.min(Math.max(y + 3 * j, 0), picture.height - 1));
        if (Math.hypot(c[0] - floor[0], c[1] - floor[1], c[2] - floor[2]) > 30) ++differ;
      }
    assert.ok(differ >= 25, `${name} is drawn at ${o.onScreen.map(Math.round)} (${differ} of 49 pixels differ from the floor)`);
  }
}

// ---- the player's way through

test('the loading screen shows, then the prepare panel', async () => {
  // The loading screen is short: load as a slow phone would (the CPU slowed
  // down), and try again slower when it was gone before the screenshot was.
  let start = 0;
  for (let rate = 4; ; rate *= 2) {
    await browser.send('Emulation.setCPUThrottlingRate', { rate });
    start = Date.now();
    await browser.navigate(`${server.url}/laundry-shop.html`);
    const loading = await waitFor('the loading screen', () => visible('LoadBar'));
    assert.ok(loading.scenes.includes('GameLoading'), `the loading scene is loaded: ${loading.scenes}`);
    await shot('1-loading.png');
    const stillLoading = await visible('LoadBar');
    await browser.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    if (stillLoading) break;
    assert.ok(rate < 32, 'the loading screen stayed too short for a screenshot');
  }

  const startBtn = await waitFor('the START button', () => visible('startBtn'));
  figures.secondsToPreparePanelOnASlowedCpu = (Date.now() - start) / 1000;
  await new Promise((r) => setTimeout(r, 300));  // the panel's own entrance
  await shot('2-prepare.png');
  assert.ok((await inspect('PreparePanel')).active);
  assert.deepEqual(startBtn.screen, [phone.width * phone.scale, phone.height * phone.scale],
    'the canvas fills the phone screen at its pixel ratio');
  assert.equal(await browser.evaluate('document.scrollingElement.scrollHeight <= innerHeight'), true, 'nothing to scroll');
});

test('sound starts with the first touch; the sound toggle silences it and brings it back', async () => {
  const state = () => browser.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  assert.notEqual(await state(), 'running', 'no sound before the player has touched the page');
  // A touch on the panel's empty middle: the browser lets the page sound from here on.
  await browser.touch('touchStart', [[phone.width / 2, phone.height * 0.35]]);
  await browser.touch('touchEnd', []);
  await waitFor('the audio to run', async () => (await state()) === 'running', 20);
  const playing = await loudness();
  assert.ok(playing > 0.002, `the music sounds (${playing.toFixed(4)})`);
  await tap('PreparePanel/Root/soundToggle');
  await new Promise((r) => setTimeout(r, 300));  // what was already on its way to the speaker
  const muted = await loudness();
  assert.equal(muted, 0, 'the toggle silences everything');
  await tap('PreparePanel/Root/soundToggle');
  await new Promise((r) => setTimeout(r, 200));
  const again = await loudness();
  assert.ok(again > 0.002, `the toggle brings the sound back (${again.toFixed(4)})`);
  figures.loudness = { playing, muted, again };
});

test('a touch tap on START enters play; the world is drawn; log lines keep their level', async () => {
  await startPlaying();
  assert.ok(browser.console.some((l) => l.includes('GameController.GamePlaying()')), 'the game state is GamePlaying');
  await new Promise((r) => setTimeout(r, 500));  // the panel's exit
  const things = {};
  for (const name of ['Player', 'DropOffCounter', 'PickUpCounter', 'WashingMachine1', 'HRStation']) things[name] = await inspect(name);
  assertWorldDrawn(await shot('3-playing.png'), things);
  const levels = (prefix) => new Set(browser.page.entries.filter((e) => e.text.startsWith(prefix)).map((e) => e.level));
  assert.deepEqual([...levels('[Log] ')], ['log'], 'information lines are the console\'s log lines');
  assert.deepEqual(browser.page.entries.filter((e) => e.level === 'error'), [], 'no errors while starting and playing');
});

test('a touch drag moves the player; the page neither scrolls nor zooms', async () => {
  const before = (await inspect('Player')).position;
  // Drag up from the lower middle of the screen and hold, as a thumb does.
  const from = [phone.width / 2, phone.height * 0.7];
  await browser.touch('touchStart', [from]);
  for (let i = 1; i <= 10; ++i) {
    await browser.touch('touchMove', [[from[0], from[1] - 8 * i]]);
    await new Promise((r) => setTimeout(r, 30));
  }
  await new Promise((r) => setTimeout(r, 800));
  await shot('4-drag.png');
  await browser.touch('touchEnd', []);
  const after = (await inspect('Player')).position;
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  assert.ok(moved > 1, `the player walked ${moved.toFixed(2)} m (from ${before} to ${after})`);
  // Screen up is away from the camera: the player walks into the shop.
  assert.ok(after[2] > before[2], `the player walked up the screen (z ${before[2]} -> ${after[2]})`);
  await pinch([phone.width / 2, phone.height / 2]);
  assert.deepEqual(await browser.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1], 'the page neither scrolled nor zoomed');
});

test('a mouse drag moves the player as well', async () => {
  const before = (await inspect('Player')).position;
  const from = [phone.width / 2, phone.height * 0.6];
  const mouse = (type, [x, y]) => browser.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
  await mouse('mousePressed', from);
  for (let i = 1; i <= 10; ++i) {
    await mouse('mouseMoved', [from[0], from[1] + 8 * i]);
    await new Promise((r) => setTimeout(r, 30));
  }
  await new Promise((r) => setTimeout(r, 800));
  await mouse('mouseReleased', [from[0], from[1] + 80]);
  const after = (await inspect('Player')).position;
  assert.ok(after[2] < before[2] - 0.5, `the player walked down the screen (z ${before[2]} -> ${after[2]})`);
});

test('frames keep coming while playing', async () => {
  const fps = await browser.evaluate(`new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => { ++frames; if (performance.now() - start < 2000) requestAnimationFrame(count); else done(frames / 2); };
    requestAnimationFrame(count);
  })`);
  figures.framesPerSecond = fps;
  assert.ok(fps >= 20, `${fps} frames per second in the headless browser`);
});

test('a reload keeps the money', async () => {
  // The player comes back with the money of an earlier game (a save the node build made).
  const save = saveFromSim();
  await putSave(browser.page, save);
  const reloadStart = Date.now();
  await browser.reload();  // the service worker has the files by now
  await waitFor('the START button', () => visible('startBtn'));
  figures.secondsToPreparePanelOnReload = (Date.now() - reloadStart) / 1000;
  assert.equal(await shownMoney(), save.money, 'the stored save is read at start');

  // Play a little, then leave the page as a phone does when the player switches away: the game saves.
  await startPlaying();
  const money = await shownMoney();
  const savedAt = await browser.evaluate(`new Promise((done, fail) => {
    Module.onDataSynced = () => done(Module.FS.stat('${dataDir}/SaveData_1').mtime.getTime());
    setTimeout(() => fail(new Error('hiding the page saved nothing to IndexedDB within 10 s')), 10000);
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  })`);

  await browser.reload();
  await waitFor('the START button', () => visible('startBtn'));
  await shot('5-reloaded.png');
  assert.equal(await shownMoney(), money, 'the money after the reload');
  const readAt = await browser.evaluate(`Module.FS.stat('${dataDir}/SaveData_1').mtime.getTime()`);
  assert.equal(readAt, savedAt, 'the slot read after the reload is the one written when the page was hidden');
});

// A phone held sideways and a tablet: the canvas is the whole page in the
// landscape layout. Every control is a fingertip's size (44 CSS pixels) both
// ways, the pieces on screen keep apart and inside it, the world fills the
// wide picture, and a thumb anywhere (the far left or right too) drives the
// joystick; pinching zooms nothing. Screenshots: 6-landscape-<w>x<h>-*.png.
const sideways = [
  { width: 844, height: 390, scale: 3 },  // a phone turned
  { width: 667, height: 375, scale: 2 },  // a small phone turned
  { width: 1024, height: 768, scale: 1 }, // a tablet
];
// Controls of every screen, shown or not (the layout does not depend on it).
const controls = [
  'PreparePanel/Root/startBtn', 'PreparePanel/Root/levelBtn', 'PreparePanel/Root/shopBtn', 'PreparePanel/Root/soundToggle',
  'PlayingPanel/Root/pauseBtn', 'PlayingPanel/Root/PausePanel/Card/resumeBtn', 'PlayingPanel/Root/PausePanel/Card/playSoundToggle',
  'WinPanel/Root/Card/nextBtn', 'LosePanel/Root/Card/restartBtn', 'ShopPanel/Root/Card/closeBtn',
  ...['playerSpeed', 'playerCapacity', 'washingSpeed'].map((n) => `UpgradePanel/Menu/PlayerSubmenu/${n}UI/${n}UIBtn`),
  ...['workerHire', 'workerSpeed', 'workerCapacity'].map((n) => `UpgradePanel/Menu/WorkerSubmenu/${n}UI/${n}UIBtn`),
].map((path) => `UIRoot/${path}`);

// An object's rectangle in CSS pixels of the page: [x, y, w, h], top-left origin.
async function cssRect(path) {
  const o = await inspect(path);
  assert.ok(o.found, `${path} is in the interface`);
  const width = await browser.evaluate('Module.canvas.getBoundingClientRect().width');
  const perCss = o.screen[0] / width;
  return o.rect.map((v) => v / perCss);
}

const apart = (a, b) => a[0] + a[2] <= b[0] + 0.5 || b[0] + b[2] <= a[0] + 0.5 || a[1] + a[3] <= b[1] + 0.5 || b[1] + b[3] <= a[1] + 0.5;

// The shown pieces keep apart and inside the page.
async function assertApart(paths, screen, where) {
  const rects = [];
  for (const path of paths) {
    const o = await inspect(path);
    if (!o.found || !o.active) continue;
    const r = await cssRect(path);
    assert.ok(r[0] >= -0.5 && r[1] >= -0.5 && r[0] + r[2] <= screen.width + 0.5 && r[1] + r[3] <= screen.height + 0.5,
      `${path} ${r.map(Math.round)} runs off the ${where} screen`);
    for (const [other, q] of rects) assert.ok(apart(r, q), `${path} ${r.map(Math.round)} overlaps ${other} ${q.map(Math.round)} (${where})`);
    rects.push([path, r]);
  }
  assert.ok(rects.length >= 2, `${where}: ${rects.map(([p]) => p)}`);
}

// A thumb put down at `from` and dragged up the screen: how far the player walked up it (z).
async function dragUp(from) {
  const before = (await inspect('Player')).position;
  await browser.touch('touchStart', [from]);
  for (let i = 1; i <= 10; ++i) {
    await browser.touch('touchMove', [[from[0], from[1] - 6 * i]]);
    await new Promise((r) => setTimeout(r, 30));
  }
  await new Promise((r) => setTimeout(r, 700));
  await browser.touch('touchEnd', []);
  return (await inspect('Player')).position[2] - before[2];
}

test('held sideways the game fills the screen in its landscape layout: fingertip controls, the world across the width, a thumb anywhere walks', async () => {
  const sizes = {};
  try {
    for (const screen of sideways) {
      const where = `${screen.width}x${screen.height}`;
      await browser.send('Emulation.setDeviceMetricsOverride', { width: screen.width, height: screen.height, deviceScaleFactor: screen.scale, mobile: true });
      await browser.navigate(`${server.url}/laundry-shop.html`);
      const startBtn = await waitFor('the START button', () => visible('startBtn'));
      assert.deepEqual(startBtn.screen, [screen.width * screen.scale, screen.height * screen.scale], 'the canvas fills the page at its pixel ratio');
      const box = await browser.evaluate("(({ left, top, width, height }) => [left, top, width, height])(Module.canvas.getBoundingClientRect())");
      assert.deepEqual(box, [0, 0, screen.width, screen.height], 'the canvas is the whole page');

      const smallest = {};
      for (const path of controls) {
        const [, , w, h] = await cssRect(path);
        const name = path.split('/').pop();
        smallest[name] = Math.round(Math.min(w, h) * 10) / 10;
        assert.ok(Math.min(w, h) >= 44, `${name} is ${w.toFixed(1)}x${h.toFixed(1)} CSS pixels at ${where}`);
      }
      sizes[where] = smallest;
      await new Promise((r) => setTimeout(r, 300));  // the panel's entrance
      const prepare = decodePng(await shot(`6-landscape-${where}-prepare.png`));
      const [sx, sy] = (await centreOf(startBtn)).map((v) => v * screen.scale);
      const [r, g, b] = prepare.pixel(Math.round(sx), Math.round(sy + 0.15 * startBtn.rect[3]));
      assert.ok(g > r + 50 && g > b + 30, `the START button is green where it is hit (${r},${g},${b}) at ${where}`);
      await assertApart(['UIRoot/CoinDisplay', 'PreparePanel/Root/TitleCard', 'PreparePanel/Root/levelBtn', 'startBtn',
        'PreparePanel/Root/shopBtn', 'PreparePanel/Root/soundToggle'], screen, `prepare ${where}`);

      await pinch([12, screen.height / 2]);
      assert.deepEqual(await browser.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1], 'the page neither scrolled nor zoomed');

      await startPlaying();
      await new Promise((r) => setTimeout(r, 800));  // the panel's exit, the camera settled
      const things = {};
      for (const name of ['Player', 'DropOffCounter', 'PickUpCounter', 'WashingMachine1', 'HRStation']) {
        const o = await inspect(name);
        const [x, y] = o.onScreen;  // the stations the zoomed view shows, below the top bar
        if (x > 20 && x < o.screen[0] - 20 && y > 0.25 * o.screen[1] && y < o.screen[1] - 20) things[name] = o;
      }
      assert.ok('Player' in things, `the player is in view at ${where}`);
      assert.ok(Object.keys(things).length >= 3, `stations in view at ${where}: ${Object.keys(things)}`);
      const png = await shot(`6-landscape-${where}-playing.png`);
      assertWorldDrawn(png, things);
      // The world reaches both sides of the picture: its outer columns are not the page's backdrop or black.
      const picture = decodePng(png);
      for (const x of [2, picture.width - 3]) {
        let world = 0, n = 0;
        for (let y = Math.round(picture.height * 0.3); y < picture.height; y += 8, ++n) {
          const [pr, pg, pb] = picture.pixel(x, y);
          if (Math.hypot(pr - 0x1d, pg - 0x2a, pb - 0x33) > 40 && pr + pg + pb > 120) ++world;
        }
        assert.ok(world / n > 0.9, `the world is drawn at the picture's edge x=${x} (${world} of ${n}) at ${where}`);
      }
      await assertApart(['UIRoot/CoinDisplay', 'PlayingPanel/Root/pauseBtn', 'PlayingPanel/Root/ShopProgress', 'MoveHintCanvas/MoveHintPill'],
        screen, `playing ${where}`);

      for (const x of [6, screen.width - 6]) {
        const walked = await dragUp([x, screen.height * 0.7]);
        assert.ok(walked > 0.5, `a drag at x=${x} of ${where} walked the player up the screen (${walked.toFixed(2)} m)`);
      }
    }
  } finally {
    figures.smallestControlCssPixelsSideways = sizes;
    await browser.send('Emulation.setDeviceMetricsOverride', { width: phone.width, height: phone.height, deviceScaleFactor: phone.scale, mobile: true });
  }
});

test('the page is installable: manifest, icons and favicon', async () => {
  const manifest = await browser.evaluate(`(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const r = await fetch(new URL(icon.src, link.href));
      const picture = await createImageBitmap(await r.blob());
      icons.push([icon.sizes, r.headers.get('Content-Type'), picture.width + 'x' + picture.height]);
    }
    const favicon = await fetch('/favicon.ico');
    return { name: m.name, display: m.display, orientation: m.orientation, start: m.start_url, icons,
             favicon: [favicon.status, (await favicon.arrayBuffer()).byteLength > 0] };
  })()`);
  assert.deepEqual(manifest, {
    name: 'Laundry Shop', display: 'standalone', orientation: 'portrait', start: 'laundry-shop.html',
    icons: [['192x192', 'image/png', '192x192'], ['512x512', 'image/png', '512x512']], favicon: [200, true],
  });
});

// Ways a tab goes right after a purchase: closed by the player (pagehide),
// or crashed (nothing at all: only the save made at the purchase counts).
const endings = {
  'the tab closed at once': async (page) => {},
  'the page crashed a moment later': async (page) => {
    await new Promise((r) => setTimeout(r, 1000));
    const crashed = new Promise((done) => page.listen((m) => { if (m.method === 'Inspector.targetCrashed') done(); }));
    page.send('Page.crash').catch(() => {});  // the crash gets no answer
    await crashed;
  },
};
for (const [ending, end] of Object.entries(endings)) {
  test(`a purchase is kept: ${ending}`, async () => {
    const site = await serveFolder(web);  // an address of its own: storage of its own
    try {
      let page = await openGame(site.url, saveFromSim(rich));
      await startPlaying(page);
      const after = await buyZone(page, 'UnlockWashingMachineBack');
      await shot('8-bought.png', page);
      await end(page);
      await page.close();
      page = await openGame(site.url);
      assert.equal(await shownMoney(page), after, 'the money after the purchase');
      await page.close();
    } finally {
      await site.close();
    }
  });
}

test('two tabs: the second takes the game over, the first stops and writes nothing more', async () => {
  const site = await serveFolder(web);
  try {
    const save = saveFromSim(rich);
    const first = await openGame(site.url, save);
    await startPlaying(first);
    const second = await openGame(site.url);
    const said = () => first.evaluate("document.getElementById('status').textContent");
    await waitFor('the first tab to give the game up', async () => (await said()).includes('open in another tab'), 10, first);
    await shot('9-other-tab.png', first);
    assert.equal(await shownMoney(second), save.money, 'the second tab has the first one\'s money');

    await startPlaying(second);
    const after = await buyZone(second, 'UnlockWashingMachineBack');
    // The first tab is hidden and left: it must not write its older money over the purchase.
    await first.evaluate(`(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new PageTransitionEvent('pagehide'));
    })()`);
    await new Promise((r) => setTimeout(r, 1000));
    await second.reload();
    await waitFor('the START button', () => visible('startBtn', second), 60, second);
    assert.equal(await shownMoney(second), after, 'the purchase made in the second tab');

    // Back to the first tab: reloaded, it takes the game back with what the second one left.
    await first.send('Page.bringToFront');  // a tab behind others draws no frames
    await first.reload();
    await waitFor('the START button', () => visible('startBtn', first), 60, first);
    assert.equal(await shownMoney(first), after, 'the first tab, reloaded, has the purchase');
    const status = await second.evaluate("document.getElementById('status').textContent");
    assert.ok(status.includes('open in another tab'), `the second tab gave the game back: "${status}"`);
    await first.close();
    await second.close();
  } finally {
    await site.close();
  }
});

test('a first visit over a slow link (400 kB/s) reaches the prepare panel within 5 s', async () => {
  const site = await serveFolder(web);  // a new address: nothing cached
  const page = await browser.openPage();
  try {
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 400000, uploadThroughput: 400000 });
    const bytes = {};
    const urls = {};
    page.listen((m) => {
      if (m.method === 'Network.responseReceived') urls[m.params.requestId] = m.params.response.url.split('/').pop();
      if (m.method === 'Network.loadingFinished') bytes[urls[m.params.requestId]] = m.params.encodedDataLength;
    });
    // The loading line, sampled while it loads: when it first says 100 %.
    const start = Date.now();
    await page.navigate(`${site.url}/laundry-shop.html`);
    let full = null, running = null;
    const percents = [];
    await waitFor('the START button', async () => {
      const [line, called] = await page.evaluate("[document.getElementById('status').textContent, typeof Module !== 'undefined' && !!Module.calledRun]");
      const m = /(\d+)%/.exec(line);
      if (m) percents.push(Number(m[1]));
      if (m && m[1] === '100' && full === null) full = Date.now();
      if (called && running === null) running = Date.now();
      return visible('startBtn', page);
    }, 30, page);
    const seconds = (Date.now() - start) / 1000;
    const waitedAtFull = full === null ? null : (running - full) / 1000;
    figures.slowLink = { secondsToPreparePanel: seconds, secondsToGameRunning: (running - start) / 1000, waitedAtFull, bytes };
    await shot('10-slow-link.png', page);
    assert.ok(seconds <= 5, `the prepare panel after ${seconds} s`);
    assert.ok(percents.length >= 3 && percents.every((p, i) => i === 0 || p >= percents[i - 1]), `the bar rises: ${percents}`);
    // The bar counts every file: full only once they are all there, and the game runs soon after.
    assert.ok(waitedAtFull !== null && waitedAtFull < 1, `the bar stood full ${waitedAtFull} s before the game ran`);
    for (const name of ['laundry-shop.js', 'laundry-shop.wasm', 'laundry-shop.data']) {
      const raw = statSync(join(web, name)).size;
      assert.ok(bytes[name] < raw * 0.6, `${name} came compressed (${bytes[name]} of ${raw} bytes)`);
    }
  } finally {
    await page.close();
    await site.close();
  }
});

test('a browser without WebGL 2 tells the player so', async () => {
  const plain = await Chromium.launch(phone, ['--disable-3d-apis']);
  try {
    await plain.navigate(`${server.url}/laundry-shop.html`);
    let status = '';
    const end = Date.now() + 30000;
    while (!status.includes('WebGL') && Date.now() < end) {
      await new Promise((r) => setTimeout(r, 100));
      status = await plain.evaluate("document.getElementById('status').textContent");
    }
    assert.equal(status, 'This browser cannot show the game: it offers no WebGL 2.');
    writeFileSync(join(shots, '7-no-webgl.png'), await plain.screenshot());
  } finally {
    await plain.close();
  }
});

test('a second visit with the server stopped still reaches the prepare panel (the service worker)', async () => {
  await browser.page.send('Page.bringToFront');  // other tabs came and went: a tab behind draws no frames
  const active = await browser.evaluate(`navigator.serviceWorker.ready.then((r) => !!r.active)`);
  assert.ok(active, 'the service worker is active');
  await waitFor('the service worker to control the page', () => browser.evaluate('!!navigator.serviceWorker.controller'), 20);
  await server.close();
  await browser.reload();
  await waitFor('the START button', () => visible('startBtn'), 30);
  await shot('11-offline.png');
  assert.ok((await inspect('PreparePanel')).active, 'the prepare panel, offline');
});
