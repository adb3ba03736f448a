// Headless Chromium driven over the DevTools protocol through a pipe
// (--remote-debugging-pipe): no port, no client library. Tabs with a phone's
// screen and touch; the browser's own methods act on its first tab.
//
//   const browser = await Chromium.launch({ width: 390, height: 844, scale: 3 });
//   await browser.navigate(url);
//   await browser.evaluate('1 + 1');       // -> 2
//   const other = await browser.openPage(); // a second tab
//   await browser.close();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Chromium {
  static async launch({ width, height, scale }, extraArgs = []) {
    const profile = mkdtempSync(join(tmpdir(), 'laundry-chromium-'));
    const args = [
      '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
      // WebGL2 without a GPU: ANGLE on SwiftShader.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', ...extraArgs, 'about:blank',
    ];
    // Chromium's sandbox refuses to start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(process.env.LAUNDRY_CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Chromium(child, profile);
    await browser.#attach({ width, height, scale });
    return browser;
  }

  #child; #profile; #nextId = 0; #pending = new Map(); #listeners = []; #buffer = Buffer.alloc(0);
  #stderr = ''; #size = null; #page = null;
  console = [];  // console lines of the first tab, in order

  constructor(child, profile) {
    this.#child = child;
    this.#profile = profile;
    child.stderr.on('data', (d) => { this.#stderr = (this.#stderr + d).slice(-4000); });
    child.stdio[4].on('data', (d) => this.#receive(d));
    child.on('exit', (code) => {
      for (const { reject } of this.#pending.values()) reject(new Error(`chromium exited (${code}): ${this.#stderr}`));
      this.#pending.clear();
    });
  }

  #receive(data) {
    this.#buffer = Buffer.concat([this.#buffer, data]);
    let end;
    while ((end = this.#buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.#buffer.subarray(0, end).toString('utf8'));
      this.#buffer = this.#buffer.subarray(end + 1);
      if (message.id !== undefined && this.#pending.has(message.id)) {
        const { resolve, reject, method } = this.#pending.get(message.id);
        this.#pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.#listeners) listener(message);
      }
    }
  }

  send(method, params = {}, session = this.#page?.sessionId) {
    const id = ++this.#nextId;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
      this.#child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async #attach(size) {
    this.#size = size;
    this.#page = await this.openPage();
    this.console = this.#page.console;
  }

  // Another tab of the same browser (same storage, same origin's locks).
  async openPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, null);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true }, null);
    const page = new Page(this, targetId, sessionId);
    this.#listeners.push((m) => { if (m.sessionId === sessionId) page.hear(m); });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    const { width, height, scale } = this.#size;
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  // The first tab's.
  get page() { return this.#page; }
  navigate(url) { return this.#page.navigate(url); }
  reload() { return this.#page.reload(); }
  evaluate(expression) { return this.#page.evaluate(expression); }
  touch(type, points) { return this.#page.touch(type, points); }
  screenshot() { return this.#page.screenshot(); }
  sendToPage(method, params) { return this.#page.send(method, params); }

  async close() {
    try { await this.send('Browser.close', {}, null); } catch { /* already gone */ }
    await new Promise((resolve) => (this.#child.exitCode !== null ? resolve() : this.#child.on('exit', resolve)));
    rmSync(this.#profile, { recursive: true, force: true });
  }
}

// One tab, on its own DevTools session. `console` holds its console lines
// ("level: text" in `entries`, the text alone in `console`).
export class Page {
  #browser; #listeners = [];
  console = [];
  entries = [];

  constructor(browser, targetId, sessionId) {
    this.#browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  hear(m) {
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description).join(' ');
      this.console.push(text);
      this.entries.push({ level: m.params.type, text });
    }
    if (m.method === 'Runtime.exceptionThrown') this.console.push('exception: ' + m.params.exceptionDetails.text);
    for (const listener of [...this.#listeners]) listener(m);
  }

  send(method, params = {}) { return this.#browser.send(method, params, this.sessionId); }

  // Every DevTools event of this tab ({ method, params }), from now on.
  listen(fn) { this.#listeners.push(fn); }

  async navigate(url) {
    const loaded = this.#once('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.#once('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // Closes the tab as a player does (the page gets pagehide, not a warning).
  close() { return this.#browser.send('Target.closeTarget', { targetId: this.targetId }, null); }

  #once(method) {
    return new Promise((resolve) => {
      const listener = (m) => {
        if (m.method !== method) return;
        this.#listeners.splice(this.#listeners.indexOf(listener), 1);
        resolve(m.params);
      };
      this.#listeners.push(listener);
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Touch points in CSS pixels of the page, one finger each (ids 1, 2, ...).
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], i) => ({ x, y, id: i + 1 })) });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
