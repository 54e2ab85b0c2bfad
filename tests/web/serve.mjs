// A static server for the page: loopback only, files under one folder only, GET and HEAD.
// Compressible files go out brotli-compressed or gzipped, whichever the browser accepts
// (brotli first), as a real host would: from the .br file the page build wrote next to a
// file when it is current, else compressed once and kept.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// The file under `root` that `urlPath` names, or null when it names nothing there.
export function resolveFile(root, urlPath) {
  let p;
  try {
    p = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (p.includes('\0') || !p.startsWith('/')) return null;
  if (p.endsWith('/')) p += 'index.html';
  const parts = p.split('/').filter((s) => s.length > 0);
  if (parts.some((s) => s === '..' || s === '.' || s.includes('\\'))) return null;
  const full = path.join(root, ...parts);
  let real;
  try {
    real = fs.realpathSync(full);
  } catch {
    return null;
  }
  const realRoot = fs.realpathSync(root);
  if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return null;
  if (!fs.statSync(real).isFile()) return null;
  return real;
}

// Brotli at its best for files compressed ahead of serving; a request compresses faster.
const kBrotliBest = { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } };
const kBrotliQuick = { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } };

function compressible(file) {
  return types[path.extname(file)] !== 'image/png' && !file.endsWith('.br');
}

// Writes file.br beside every compressible file under `root` (the page build calls it).
export function precompress(root) {
  for (const entry of fs.readdirSync(root, { withFileTypes: true })) {
    const file = path.join(root, entry.name);
    if (entry.isDirectory()) precompress(file);
    else if (entry.isFile() && compressible(file))
      fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(fs.readFileSync(file), kBrotliBest));
  }
}

// The encoding to answer with for an Accept-Encoding header: 'br', 'gzip' or null. A
// q=0 refuses one.
export function pickEncoding(accept) {
  const offered = new Map();
  for (const part of (accept || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    offered.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (offered.get(name) ?? offered.get('*') ?? 0) > 0;
  return ok('br') ? 'br' : ok('gzip') ? 'gzip' : null;
}

export function startServer(root, port = 0) {
  const compressed = new Map();  // encoding + file -> {mtime, body}
  const encode = (file, encoding, body) => {
    const mtime = fs.statSync(file).mtimeMs;
    const key = `${encoding}:${file}`;
    let entry = compressed.get(key);
    if (!entry || entry.mtime !== mtime) {
      let out = null;
      const ahead = `${file}.br`;
      if (encoding === 'br' && fs.existsSync(ahead) && fs.statSync(ahead).mtimeMs >= mtime)
        out = fs.readFileSync(ahead);
      else if (encoding === 'br')
        out = zlib.brotliCompressSync(body, kBrotliQuick);
      else
        out = zlib.gzipSync(body, { level: 9 });
      entry = { mtime, body: out };
      compressed.set(key, entry);
    }
    return entry.body;
  };
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveFile(root, req.url || '/');
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff' };
    let body = fs.readFileSync(file);
    const encoding = compressible(file) ? pickEncoding(req.headers['accept-encoding']) : null;
    if (compressible(file)) headers['Vary'] = 'Accept-Encoding';
    if (encoding) {
      body = encode(file, encoding, body);
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no page in '${root}' (scripts/web builds it)`);
    process.exit(1);
  }
  startServer(root, port).then(
    (s) => console.log(`web: open http://127.0.0.1:${s.address().port}/ (Ctrl-C stops)`),
    (e) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
      process.exit(1);
    });
}
