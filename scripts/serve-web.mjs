#!/usr/bin/env node
// Serves the web build (build/web) over http, sending the compressed copies
// the build wrote beside the big files (NAME.br, NAME.gz) with their
// Content-Encoding when the browser takes them. Files are revalidated, not
// re-sent (ETag), so the service worker's copy costs a start nothing.
//
//   scripts/serve-web.mjs [--port 8000] [--host 127.0.0.1] [FOLDER]
//
// The browser tests start the same server (serveFolder).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

async function fileOf(path) {
  try {
    const s = await stat(path);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

// The server on host:port (port 0: a free one); resolves to { url, close }.
export async function serveFolder(folder, { host = '127.0.0.1', port = 0, log = null } = {}) {
  const server = createServer(async (req, res) => {
    let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.includes('..')) return res.writeHead(400).end();
    if (path.endsWith('/')) path += 'laundry-shop.html';
    const file = join(folder, path);
    const plain = await fileOf(file);
    if (!plain || /\.(br|gz)$/.test(path)) return res.writeHead(404).end();
    const accepted = req.headers['accept-encoding'] ?? '';
    let body = file, encoding = null;
    for (const [name, suffix] of kEncodings) {
      const copy = await fileOf(file + suffix);
      if (accepted.includes(name) && copy && copy.mtimeMs >= plain.mtimeMs) {
        body = file + suffix, encoding = name;
        break;
      }
    }
    const tag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = { 'Content-Type': kTypes[extname(path)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache',
      ETag: tag, Vary: 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding;
    log?.(`${req.method} ${path}${encoding ? ' (' + encoding + ')' : ''}`);
    if (req.headers['if-none-match'] === tag) return res.writeHead(304, headers).end();
    const bytes = await readFile(body);
    res.writeHead(200, { ...headers, 'Content-Length': bytes.length });
    res.end(req.method === 'HEAD' ? undefined : bytes);
  });
  await new Promise((done, fail) => server.once('error', fail).listen(port, host, done));
  const address = server.address();
  return {
    url: `http://${host}:${address.port}`,
    close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }),
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const port = Number(option('--port', '8000'));
  const host = option('--host', '127.0.0.1');
  const folder = args[0] ?? new URL('../build/web', import.meta.url).pathname;
  if (!(await fileOf(join(folder, 'laundry-shop.html')))) {
    console.error(`serve-web: ${folder} holds no laundry-shop.html; run scripts/build-web.sh first`);
    process.exit(1);
  }
  try {
    const { url } = await serveFolder(folder, { host, port });
    console.log(`serve-web: ${url}/laundry-shop.html (Ctrl-C stops)`);
  } catch (e) {
    console.error(`serve-web: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  }
}
