// laundry-balance's page in a real browser: headless Chromium opens it from
// disk (no server, nothing from the network) and finds the charts with the
// data they were drawn from and the table of targets; every figure of the
// table is worked out again here from the runs' own reports, and its colour
// from the targets file. A screenshot of the whole page goes to
// build/web/screenshots/balance-report.png, and its pixels show the table's
// colours and the bars.
//
// By default a short batch of the native build (LAUNDRY_NATIVE_BALANCE,
// default build/asan/laundry-balance) is run; LAUNDRY_BALANCE_PAGE with
// LAUNDRY_BALANCE_REPORTS checks a page made before (e.g. 8 seeds of 45
// minutes from the release build) instead.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { Chromium } from './support/chromium.mjs';
import { decodePng } from './support/png.mjs';

const root = new URL('../..', import.meta.url).pathname;
const shots = join(process.env.LAUNDRY_WEB_DIR ?? join(root, 'build/web'), 'screenshots');
const targets = JSON.parse(readFileSync(join(root, 'assets/balance/targets.json'), 'utf8')).targets;
const view = { width: 1280, height: 900, scale: 1 };

let scratch, page, reports, browser;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'laundry-balance-web-'));
  if (process.env.LAUNDRY_BALANCE_PAGE) {
    page = process.env.LAUNDRY_BALANCE_PAGE;
    reports = process.env.LAUNDRY_BALANCE_REPORTS;
  } else {
    const program = process.env.LAUNDRY_NATIVE_BALANCE ?? join(root, 'build/asan/laundry-balance');
    assert.ok(existsSync(program), `no laundry-balance at ${program}: build it (scripts/build.sh asan) or set LAUNDRY_NATIVE_BALANCE`);
    page = join(scratch, 'report.html');
    reports = join(scratch, 'reports');
    execFileSync(program, ['--seeds', '1-3', '--seconds', '600', '--out', page, '--reports', reports], { stdio: 'ignore' });
  }
  browser = await Chromium.launch(view);
  await browser.navigate(pathToFileURL(page).href);
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// ---- the figures, worked out from a report as the page's notes define them

function runReports() {
  const runs = [];
  for (const file of readdirSync(reports).filter((f) => /^seed-\d+(-[a-z0-9_-]+)?\.json$/.test(f))) {
    const [, seed, profile] = file.match(/^seed-(\d+)(?:-(.+))?\.json$/);
    runs.push({ seed: Number(seed), profile: profile ?? 'default', report: JSON.parse(readFileSync(join(reports, file), 'utf8')) });
  }
  return runs.sort((a, b) => a.profile.localeCompare(b.profile) || a.seed - b.seed);
}

const tenth = (v) => Math.round(v * 10) / 10;

function valueAt(r, key, t) {
  if (t > r.simSeconds + 0.05) return null;
  let v = r.timeline[0][key];
  for (const p of r.timeline) if (p.t <= t + 0.05) v = p[key];
  return v;
}

function windows(r) {
  const at = (key, t) => (t <= 0 ? 0 : valueAt(r, key, t));
  const list = [];
  for (let w = 0; (w + 1) * 120 <= r.simSeconds + 0.05; ++w) {
    const d = (key) => at(key, (w + 1) * 120) - at(key, w * 120);
    list.push({ earned: d('earned'), served: d('served'), shipped: d('shipped') });
  }
  return list;
}

function figure(r, key, t) {
  switch (t.figure ?? key) {
    case 'firstServedAt': return r.firstServedAt;
    case 'firstZoneAt': return r.purchases.find((p) => p.kind === 'unlock')?.at ?? null;
    case 'longestPurchaseWait': {
      const end = r.levelWonAt ?? tenth(r.simSeconds);
      let last = 0, longest = 0;
      for (const p of r.purchases.filter((p) => p.at <= end)) [longest, last] = [Math.max(longest, p.at - last), p.at];
      return tenth(Math.max(longest, end - last));
    }
    case 'levelWonAt': return r.levelWonAt;
    case 'emptyWindows': return windows(r).filter((w) => w.served === 0 && w.shipped === 0).length;
    case 'stalled': return r.stalled;
    case 'upgradesBeforeWin': {
      const end = r.levelWonAt ?? tenth(r.simSeconds);
      return r.purchases.filter((p) => p.kind === 'upgrade' && p.at <= end).length;
    }
    case 'earnedGrowth': case 'quietestMachineShare': {
      // The five whole windows before the one the win fell in, against minutes 2 to 6 (or the quietest machine in play
      // against the busiest, over the same windows).
      const win = r.levelWonAt === null ? 0 : Math.floor(r.levelWonAt / 120);
      if (win < 7) return null;
      const late = [win - 5, win - 4, win - 3, win - 2, win - 1];
      if (t.figure === 'earnedGrowth' || key === 'earnedGrowth') {
        const w = windows(r), early = (w[1].earned + w[2].earned) / 2;
        return early > 0 ? late.reduce((sum, i) => sum + w[i].earned, 0) / 5 / early : null;
      }
      const inPlay = Object.values(r.washedPerWindow ?? {}).filter((list) => late.some((i) => typeof list[i] === 'number'))
        .map((list) => late.reduce((sum, i) => sum + (list[i] ?? 0), 0));
      const busiest = Math.max(0, ...inPlay);
      return busiest > 0 ? Math.min(...inPlay) / busiest : null;
    }
    default: return valueAt(r, t.figure, t.at);
  }
}

function passes(t, v) {
  if (v === null || v === undefined) return false;
  if ('equals' in t && v !== t.equals) return false;
  if ('below' in t && !(v < t.below)) return false;
  if ('max' in t && !(v <= t.max)) return false;
  if ('min' in t && !(v >= t.min)) return false;
  return true;
}

function median(values) {
  const s = [...values].sort((a, b) => a - b), m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

const clock = (s) => `${Math.floor(Math.round(s) / 60)}:${String(Math.round(s) % 60).padStart(2, '0')}`;

// ---- what the page shows

const inPage = (fn) => browser.evaluate(`(${fn})()`);

test('the table holds every run, each figure as its report gives it and coloured against the targets', async () => {
  const runs = runReports();
  assert.ok(runs.length >= 2, `reports of the runs in ${reports}`);
  const rows = await inPage(() => [...document.querySelectorAll('#targets-table tr.run')].map((tr) => ({
    seed: Number(tr.dataset.seed), profile: tr.dataset.profile,
    cells: [...tr.querySelectorAll('td[data-key]')].map((td) => ({ key: td.dataset.key, value: JSON.parse(td.dataset.value), pass: td.classList.contains('pass'), text: td.textContent })),
  })));
  assert.equal(rows.length, runs.length, 'one row per run');
  let passed = 0, failed = 0;
  for (const run of runs) {
    const row = rows.find((r) => r.seed === run.seed && r.profile === run.profile);
    assert.ok(row, `a row for seed ${run.seed} ${run.profile}`);
    assert.deepEqual(row.cells.map((c) => c.key), Object.keys(targets), 'a column per target, in the file\'s order');
    for (const cell of row.cells) {
      const t = targets[cell.key], want = figure(run.report, cell.key, t);
      const where = `seed ${run.seed} ${run.profile}, ${cell.key}`;
      if (typeof want === 'number') assert.ok(Math.abs(cell.value - want) < 1e-9, `${where}: ${cell.value} against ${want}`);
      else assert.equal(cell.value, want, where);
      assert.equal(cell.pass, passes(t, want), `${where}: green when met`);
      const shown = want === null ? '—' : typeof want === 'boolean' ? (want ? 'yes' : 'no') : t.unit === 's' ? clock(want)
        : Number.isInteger(want) ? String(want) : want.toFixed(2);
      assert.equal(cell.text.replace(/\u2009/g, ''), shown, `${where}: shown as`);
      cell.pass ? ++passed : ++failed;
    }
  }
  assert.ok(passed > 0, 'some figure meets its target');
});

test('the money chart draws the median and the band of the seeds, with the purchases marked', async () => {
  const runs = runReports();
  const charts = await inPage(() => [...document.querySelectorAll('svg[data-chart=money]')].map((svg) => ({
    profile: svg.dataset.profile, t: JSON.parse(svg.dataset.t), median: JSON.parse(svg.dataset.median),
    min: JSON.parse(svg.dataset.min), max: JSON.parse(svg.dataset.max),
    vertices: svg.querySelector('path.median').getAttribute('d').split('L').length,
    marks: [...svg.querySelectorAll('g.mark')].map((g) => ({ what: g.dataset.what, at: Number(g.dataset.at), runs: Number(g.dataset.runs) })),
    zoneLabels: [...svg.querySelectorAll('text.zone')].map((t) => t.textContent),
  })));
  const profiles = [...new Set(runs.map((r) => r.profile))];
  assert.equal(charts.length, profiles.length, 'a money chart per profile');
  for (const chart of charts) {
    const of = runs.filter((r) => r.profile === chart.profile);
    const points = Math.min(...of.map((r) => r.report.timeline.length));
    assert.equal(chart.t.length, points);
    assert.equal(chart.vertices, points, 'the line has a vertex per point');
    for (let i = 0; i < points; ++i) {
      const money = of.map((r) => r.report.timeline[i].money);
      assert.ok(Math.abs(chart.median[i] - median(money)) <= 0.05, `median at ${chart.t[i]} s`);
      assert.equal(chart.min[i], Math.min(...money));
      assert.equal(chart.max[i], Math.max(...money));
    }
    const bought = of.flatMap((r) => r.report.purchases);
    assert.ok(chart.marks.length > 0);
    for (const m of chart.marks) assert.ok(bought.some((p) => p.what === m.what), `${m.what} was bought`);
    const zones = new Set(bought.filter((p) => p.kind === 'unlock').map((p) => p.what));
    assert.equal(chart.zoneLabels.length, chart.marks.filter((m) => zones.has(m.what)).length, 'every zone is named');
    // The first zone's mark sits at the median time the seeds bought it.
    const first = bought.find((p) => p.kind === 'unlock');
    if (first) {
      const times = of.map((r) => r.report.purchases.find((p) => p.what === first.what)?.at).filter((t) => t !== undefined);
      const mark = chart.marks.find((m) => m.what === first.what);
      assert.ok(Math.abs(mark.at - median(times)) <= 0.05 && mark.runs === times.length, `${first.what} at ${mark.at}`);
    }
  }
});

test('the 2-minute charts give every window the median and spread of coins earned and customers served', async () => {
  const runs = runReports();
  const bars = await inPage(() => [...document.querySelectorAll('svg[data-chart=earned] g.bar, svg[data-chart=served] g.bar')].map((g) => ({
    chart: g.closest('svg').dataset.chart, profile: g.closest('svg').dataset.profile, window: Number(g.dataset.window),
    series: g.dataset.series, median: Number(g.dataset.median), min: Number(g.dataset.min), max: Number(g.dataset.max),
  })));
  for (const profile of new Set(runs.map((r) => r.profile))) {
    const per = runs.filter((r) => r.profile === profile).map((r) => windows(r.report));
    const count = Math.min(...per.map((w) => w.length));
    for (const [chart, series, key] of [['earned', 'coins earned', 'earned'], ['served', 'customers served', 'served']]) {
      const drawn = bars.filter((b) => b.chart === chart && b.profile === profile && b.series === series);
      assert.equal(drawn.length, count, `${chart}: a bar per whole window`);
      for (const bar of drawn) {
        const values = per.map((w) => w[bar.window][key]);
        assert.ok(Math.abs(bar.median - median(values)) <= 0.05, `${chart} window ${bar.window}`);
        assert.equal(bar.min, Math.min(...values));
        assert.equal(bar.max, Math.max(...values));
      }
    }
  }
});

test('the price chart has a point for every purchase of every run', async () => {
  const runs = runReports();
  const points = await inPage(() => [...document.querySelectorAll('svg[data-chart=prices] circle.purchase')].map((c) => ({
    seed: Number(c.dataset.seed), profile: c.dataset.profile, at: Number(c.dataset.at), price: Number(c.dataset.price), what: c.dataset.what,
  })));
  const all = runs.flatMap((r) => r.report.purchases.map((p) => ({ seed: r.seed, profile: r.profile, at: p.at, price: p.price, what: p.what })));
  assert.equal(points.length, all.length);
  const key = (p) => `${p.profile} ${p.seed} ${p.what} ${tenth(p.at)} ${p.price}`;
  assert.deepEqual(points.map(key).sort(), all.map(key).sort());
});

test('the page stands alone and its screenshot shows the colours it claims', async () => {
  const outside = await inPage(() => [...document.querySelectorAll('[src],[href]')].map((e) => e.getAttribute('src') ?? e.getAttribute('href')));
  assert.deepEqual(outside, [], 'no scripts, styles, images or links from elsewhere');
  const scripts = await inPage(() => [...document.scripts].map((s) => s.type));
  assert.deepEqual(scripts, ['application/json'], 'the only script element is the figures as data');

  const box = await inPage(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.left + scrollX, y: r.top + scrollY, w: r.width, h: r.height }; };
    const tallest = [...document.querySelectorAll('svg[data-chart=earned] g.bar rect')].sort((a, b) => b.getBBox().height - a.getBBox().height)[0];
    return {
      height: document.documentElement.scrollHeight,
      pass: document.querySelector('td.pass') && rect(document.querySelector('td.pass')),
      fail: document.querySelector('td.fail') && rect(document.querySelector('td.fail')),
      bar: rect(tallest),
    };
  });
  const { data } = await browser.send('Page.captureScreenshot', {
    format: 'png', captureBeyondViewport: true, clip: { x: 0, y: 0, width: view.width, height: box.height, scale: 1 },
  });
  const png = Buffer.from(data, 'base64');
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, 'balance-report.png'), png);
  const image = decodePng(png);
  assert.equal(image.width, view.width);
  // A cell's corner (its background, clear of the text), and the middle of the tallest bar.
  const near = (got, want, what) => assert.ok(got.every((v, i) => Math.abs(v - want[i]) <= 12), `${what}: ${got} against ${want}`);
  const corner = (r) => image.pixel(Math.round(r.x + 3), Math.round(r.y + 3));
  if (box.pass) near(corner(box.pass), [0xdc, 0xfc, 0xe7], 'a met target is green');
  if (box.fail) near(corner(box.fail), [0xfe, 0xe2, 0xe2], 'a missed target is red');
  near(image.pixel(Math.round(box.bar.x + box.bar.w / 2), Math.round(box.bar.y + box.bar.h / 2)), [0x0f, 0x9d, 0x8a], 'the bars are drawn');
});
