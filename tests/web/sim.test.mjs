// The headless game under node (build/web/laundry-sim.js) against the native
// one: the same options give the same report, apart from the wall-clock time.
// Seeded random draws, float arithmetic and text must not depend on the
// platform or its standard library.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const root = new URL('../..', import.meta.url).pathname;
const webSim = join(process.env.LAUNDRY_WEB_DIR ?? join(root, 'build/web'), 'laundry-sim.js');
const nativeSim = process.env.LAUNDRY_NATIVE_SIM ?? join(root, 'build/asan/laundry-sim');

function run(command, args) {
  const dir = mkdtempSync(join(tmpdir(), 'laundry-web-sim-'));
  try {
    const out = execFileSync(command, [...args, '--data-dir', dir], { stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 64 << 20 });
    const report = JSON.parse(out.toString());
    delete report.wallSeconds;
    return report;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A thumb walking the player around: down, a slow circle, up.
function dragScript() {
  const lines = [{ t: 0.5, type: 'down', x: 540, y: 600 }];
  for (let i = 1; i <= 120; ++i) {
    const a = i / 20;
    lines.push({ t: 0.5 + i / 20, type: 'move', x: 540 + 200 * Math.cos(a), y: 600 + 200 * Math.sin(a) });
  }
  lines.push({ t: 7, type: 'up', x: 540, y: 800 });
  const file = join(mkdtempSync(join(tmpdir(), 'laundry-web-drag-')), 'drag.jsonl');
  writeFileSync(file, lines.map((l) => JSON.stringify(l)).join('\n') + '\n');
  return file;
}

const cases = [
  ['300 s of autopilot, seed 1', ['--seconds', '300', '--click', 'startBtn', '--autopilot', '--seed', '1']],
  ['300 s of autopilot, seed 7', ['--seconds', '300', '--click', 'startBtn', '--autopilot', '--seed', '7']],
  ['a scripted drag at 30 fps', ['--seconds', '8', '--fps', '30', '--click', 'startBtn', '--input', dragScript(), '--seed', '2']],
];

for (const [name, args] of cases) {
  test(`node and native reports agree: ${name}`, () => {
    assert.ok(existsSync(nativeSim), `no native laundry-sim at ${nativeSim}: build it (scripts/build.sh asan) or set LAUNDRY_NATIVE_SIM`);
    const web = run('node', [webSim, ...args]);
    const native = run(nativeSim, args);
    assert.deepEqual(web, native);
    assert.ok(web.frames > 0);
  });
}
