// Finishes the page in a web build folder (scripts/build-web.sh runs it after
// the build):
//  - packs the sounds (assets/sounds/*.wav) into laundry-sounds.data, which
//    the page fetches once the game runs;
//  - writes into laundry-shop.html the raw sizes of the files its start waits
//    for (the loading bar counts them) and the sounds' index;
//  - writes service-worker.js from apps/web/service-worker.js with the list of
//    files it keeps and a version that changes with any of them;
//  - writes compressed copies (NAME.gz, NAME.br) beside the files worth it,
//    for a server that sends them as they are (scripts/serve-web.mjs);
//  - prints every file's size, raw and compressed.
//
//   node apps/web/package.mjs build/web
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const out = process.argv[2];
if (!out || !existsSync(join(out, 'laundry-shop.html'))) {
  console.error(`package: ${out ?? '(no folder given)'} holds no laundry-shop.html; build the web programs first`);
  process.exit(1);
}
const here = new URL('.', import.meta.url).pathname;

// The sounds, one after another, and where each lies.
const soundDir = join(out, 'assets', 'sounds');
const sounds = [];
const parts = [];
let at = 0;
for (const name of readdirSync(soundDir).filter((n) => n.endsWith('.wav')).sort()) {
  const bytes = readFileSync(join(soundDir, name));
  sounds.push([name, at, at + bytes.length]);
  parts.push(bytes);
  at += bytes.length;
}
writeIfChanged('laundry-sounds.data', Buffer.concat(parts));

const started = ['laundry-shop.js', 'laundry-shop.wasm', 'laundry-shop.data'];
const files = Object.fromEntries(started.map((name) => [name, statSync(join(out, name)).size]));
const page = readFileSync(join(out, 'laundry-shop.html'), 'utf8');
const marker = /\/\*@BUILD@\*\/.*;$/m;
if (!marker.test(page)) {
  console.error('package: laundry-shop.html has no /*@BUILD@*/ line (apps/web/shell.html)');
  process.exit(1);
}
writeIfChanged('laundry-shop.html', page.replace(marker, `/*@BUILD@*/${JSON.stringify({ files, sounds })};`));

const kept = ['laundry-shop.html', ...started, 'laundry-sounds.data', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png', 'favicon.ico'];
const version = createHash('sha256');
for (const name of kept) version.update(name).update(readFileSync(join(out, name)));
const worker = readFileSync(join(here, 'service-worker.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version.digest('hex').slice(0, 16)))
  .replace("['@FILES@']", JSON.stringify(kept));
writeIfChanged('service-worker.js', worker);

// Pictures are compressed already.
const rows = [];
for (const name of [...kept, 'service-worker.js']) {
  const raw = readFileSync(join(out, name));
  const row = { name, raw: raw.length };
  if (!/\.(png|ico)$/.test(name)) {
    row.gzip = compressed(name, '.gz', raw, (b) => gzipSync(b, { level: 9 }));
    row.brotli = compressed(name, '.br', raw, (b) => brotliCompressSync(b, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length } }));
  }
  rows.push(row);
}
const total = (key) => rows.reduce((sum, r) => sum + (r[key] ?? r.raw), 0);
console.log('file                      raw bytes      gzip    brotli');
for (const r of [...rows, { name: 'total', raw: total('raw'), gzip: total('gzip'), brotli: total('brotli') }])
  console.log(`${r.name.padEnd(24)} ${String(r.raw).padStart(10)} ${String(r.gzip ?? '-').padStart(9)} ${String(r.brotli ?? '-').padStart(9)}`);

// A copy is remade only when its file is newer (brotli at its best takes seconds).
function compressed(name, suffix, raw, compress) {
  const path = join(out, name + suffix);
  if (!existsSync(path) || statSync(path).mtimeMs < statSync(join(out, name)).mtimeMs) writeFileSync(path, compress(raw));
  return statSync(path).size;
}

function writeIfChanged(name, content) {
  const path = join(out, name);
  if (existsSync(path) && Buffer.from(content).equals(readFileSync(path))) return;
  writeFileSync(path, content);
}
