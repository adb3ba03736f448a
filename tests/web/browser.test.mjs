// The game in a real browser: headless Chromium with a phone's screen and
// touch, the built page (build/web) served on 127.0.0.1. What a player meets:
// the loading screen, the prepare panel, a tap on START, a drag that walks,
// and a reload that keeps the money. Screenshots of each go to
// build/web/screenshots/.
//
// Run by scripts/test-web.sh after scripts/build-web.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Chromium } from './support/chromium.mjs';
import { serveFolder } from './support/static_server.mjs';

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

const inspect = (path) => browser.evaluate(`Module.laundryInspect(${JSON.stringify(path)})`);

async function waitFor(what, probe, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; page said:\n${browser.console.slice(-15).join('\n')}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

const ready = () => browser.evaluate("typeof Module !== 'undefined' && !!Module.calledRun");

async function visible(path) {
  if (!(await ready())) return null;
  const o = await inspect(path);
  return o.found && o.active ? o : null;
}

// The centre of an object's rectangle in CSS pixels of the page.
function centreOf(o) {
  const [x, y, w, h] = o.rect;
  const perCss = o.screen[0] / phone.width;
  return [(x + w / 2) / perCss, (y + h / 2) / perCss];
}

async function shot(name) {
  const png = await browser.screenshot();
  writeFileSync(join(shots, name), png);
  return png;
}

// The money the coin display shows, as a number.
async function shownMoney() {
  const count = await inspect('CoinDisplay/Count');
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
function saveFromSim() {
  const dir = mkdtempSync(join(tmpdir(), 'laundry-web-save-'));
  try {
    const report = JSON.parse(execFileSync('node', [join(web, 'laundry-sim.js'), '--seconds', '120', '--click', 'startBtn',
      '--autopilot', '--seed', '3', '--data-dir', dir], { stdio: ['ignore', 'pipe', 'ignore'] }).toString());
    assert.ok(report.money > 0, `the sim earned money (${report.money})`);
    return { money: report.money, slots: ['SaveData_1', 'SaveData_1_BackUp'].map((n) => [n, [...readFileSync(join(dir, n))]]) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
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

test('a touch tap on START enters play', async () => {
  const startBtn = await visible('startBtn');
  assert.ok(startBtn, 'START is on screen');
  const at = centreOf(startBtn);
  await browser.touch('touchStart', [at]);
  await browser.touch('touchEnd', []);
  await waitFor('the playing panel', async () => !(await visible('startBtn')) && (await visible('PlayingPanel')), 10);
  assert.ok(browser.console.some((l) => l.includes('GameController.GamePlaying()')), 'the game state is GamePlaying');
  await shot('3-playing.png');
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
  await browser.evaluate(`(() => {
    for (const [name, bytes] of ${JSON.stringify(save.slots)}) Module.FS.writeFile('${dataDir}/' + name, new Uint8Array(bytes));
    return new Promise((done, fail) => {
      Module.onDataSynced = done;
      Module.laundrySyncData();
      setTimeout(() => fail(new Error('no write-back to IndexedDB within 10 s')), 10000);
    });
  })()`);
  const reloadStart = Date.now();
  await browser.reload();  // the server forbids caching: everything is fetched again
  await waitFor('the START button', () => visible('startBtn'));
  figures.secondsToPreparePanel = (Date.now() - reloadStart) / 1000;
  assert.equal(await shownMoney(), save.money, 'the stored save is read at start');

  // Play a little, then leave the page as a phone does when the player switches away: the game saves.
  const at = centreOf(await visible('startBtn'));
  await browser.touch('touchStart', [at]);
  await browser.touch('touchEnd', []);
  await waitFor('the playing panel', () => visible('PlayingPanel'), 10);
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

test('on a wide screen the game stands in a centred portrait column; pinching beside it zooms nothing', async () => {
  const tablet = { width: 1024, height: 768 };  // held sideways
  const column = Math.floor((tablet.height * 9) / 16);
  await browser.send('Emulation.setDeviceMetricsOverride', { ...tablet, deviceScaleFactor: 1, mobile: true });
  try {
    const fitted = await waitFor('the canvas to follow the screen', async () => {
      const o = await inspect('');
      return o.screen[0] === column && o.screen[1] === tablet.height ? o : null;
    }, 10);
    assert.deepEqual(fitted.screen, [column, tablet.height], '9:16 of the full height');
    const box = await browser.evaluate("(({ left, top, width, height }) => [left, top, width, height])(Module.canvas.getBoundingClientRect())");
    assert.deepEqual(box, [(tablet.width - column) / 2, 0, column, tablet.height]);
    await new Promise((r) => setTimeout(r, 200));
    await shot('6-wide-screen.png');

    // The page outside the canvas is the page's own: it must not zoom either.
    await pinch([(tablet.width - column) / 4, tablet.height / 2]);
    assert.deepEqual(await browser.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1], 'the page neither scrolled nor zoomed');
  } finally {
    await browser.send('Emulation.setDeviceMetricsOverride', { width: phone.width, height: phone.height, deviceScaleFactor: phone.scale, mobile: true });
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
