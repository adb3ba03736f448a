// Headless Chromium driven over the DevTools protocol through a pipe
// (--remote-debugging-pipe): no port, no client library. One page, with a
// phone's screen and touch.
//
//   const browser = await Chromium.launch({ width: 390, height: 844, scale: 3 });
//   await browser.navigate(url);
//   await browser.evaluate('1 + 1');       // -> 2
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
      '--disable-renderer-backgrounding', '--autoplay-policy=no-user-gesture-required', ...extraArgs, 'about:blank',
    ];
    // Chromium's sandbox refuses to start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(process.env.LAUNDRY_CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Chromium(child, profile);
    await browser.#attach({ width, height, scale });
    return browser;
  }

  #child; #profile; #nextId = 0; #pending = new Map(); #listeners = []; #session = null; #buffer = Buffer.alloc(0);
  #stderr = '';
  console = [];  // console lines of the page, in order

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

  send(method, params = {}, session = this.#session) {
    const id = ++this.#nextId;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
      this.#child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async #attach({ width, height, scale }) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, null);
    ({ sessionId: this.#session } = await this.send('Target.attachToTarget', { targetId, flatten: true }, null));
    this.#listeners.push((m) => {
      if (m.method === 'Runtime.consoleAPICalled') this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      if (m.method === 'Runtime.exceptionThrown') this.console.push('exception: ' + m.params.exceptionDetails.text);
    });
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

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

  #once(method) {
    return new Promise((resolve) => {
      const listener = (m) => {
        if (m.method !== method || m.sessionId !== this.#session) return;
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

  async close() {
    try { await this.send('Browser.close', {}, null); } catch { /* already gone */ }
    await new Promise((resolve) => (this.#child.exitCode !== null ? resolve() : this.#child.on('exit', resolve)));
    rmSync(this.#profile, { recursive: true, force: true });
  }
}
