// A static server for the page: loopback only, files under one folder only, GET and HEAD.
// Compressible files go out gzipped when the browser accepts it, as a real host would.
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

export function startServer(root, port = 0) {
  const gzipped = new Map();  // file -> {mtime, body}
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
    if (type !== 'image/png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const mtime = fs.statSync(file).mtimeMs;
      let entry = gzipped.get(file);
      if (!entry || entry.mtime !== mtime) {
        entry = { mtime, body: zlib.gzipSync(body, { level: 9 }) };
        gzipped.set(file, entry);
      }
      body = entry.body;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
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
