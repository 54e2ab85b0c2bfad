// Tests of the browser build, run by `scripts/web test` after it built build-web/ and out/web/:
//   determinism  the native and the wasm `crewrun sim` write the same trace for the same run
//   server       the page server serves out/web/ and nothing outside it
//   browser      headless Chromium loads the page, plays a level by touch, keeps the store
// Ends with "web: N passed, N failed".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { compareTraces, parseTrace } from './trace.mjs';
import { pickEncoding, resolveFile, startServer } from './serve.mjs';
import { playInBrowser } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const native = process.env.CREW_NATIVE || path.join(root, 'build/bin/crewrun');
const wasm = path.join(root, 'build-web/bin/crewrun.js');
const page = path.join(root, 'out/web');
const only = process.argv.slice(2);

const results = [];
async function test(name, body) {
  if (only.length && !only.some((o) => name.startsWith(o))) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${e.stack || e}`);
  }
}

function crewrun(program, args) {
  const cmd = program.endsWith('.js') ? 'node' : program;
  const all = program.endsWith('.js') ? ['--no-experimental-fetch', program, ...args] : args;
  return execFileSync(cmd, all, { cwd: root, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'crew-web-'));

// The same scene and pointer script on both builds. The game case starts as a player's
// first launch does (start-up scene, the stored level, the tutorial), runs the first level
// into its obstacles until it is lost: physics, UI, store and analytics records.
// The autopilot case steers from what the trace tells it, so any drift between the builds
// would also change its pointer and show.
const cases = [
  { name: 'probe', args: ['sim', '--scene', 'tests/data/sim_probe.json', '--seconds', '3',
    '--input', 'tests/data/sim_input.json'] },
  { name: 'game', args: ['sim', '--scene', 'Start', '--seconds', '20', '--input',
    'tests/web/drag.json'] },
  { name: 'bot', args: ['bot', '--level', '1'] },
];
for (const c of cases) {
  await test(`determinism: ${c.name}`, () => {
    if (!fs.existsSync(native)) throw new Error(`no native crewrun at ${native} (scripts/test builds it)`);
    const a = path.join(tmp, `${c.name}-native.jsonl`);
    const b = path.join(tmp, `${c.name}-wasm.jsonl`);
    crewrun(native, [...c.args, '--trace', a, '--store', path.join(tmp, `${c.name}-native.store`)]);
    crewrun(wasm, [...c.args, '--trace', b, '--store', path.join(tmp, `${c.name}-wasm.store`)]);
    const left = parseTrace(fs.readFileSync(a, 'utf8'));
    const right = parseTrace(fs.readFileSync(b, 'utf8'));
    if (left.length < 2) throw new Error(`the native run wrote only ${left.length} records`);
    const diff = compareTraces(left, right);
    if (diff) throw new Error(diff);
  });
}

await test('determinism: the comparison sees a changed number, kind and frame', () => {
  const base = parseTrace('{"frame":3,"kind":"crew","x":1.5,"name":"a"}\n');
  const cases = [
    ['{"frame":3,"kind":"crew","x":1.5000001,"name":"a"}', null],
    ['{"frame":3,"kind":"crew","x":1.5001,"name":"a"}', 'x'],
    ['{"frame":4,"kind":"crew","x":1.5,"name":"a"}', 'frame'],
    ['{"frame":3,"kind":"ui","x":1.5,"name":"a"}', 'kind'],
    ['{"frame":3,"kind":"crew","x":1.5,"name":"b"}', 'name'],
    ['{"frame":3,"kind":"crew","x":1.5}', 'name'],
    ['', 'records'],
  ];
  for (const [line, expected] of cases) {
    const diff = compareTraces(base, parseTrace(line));
    if (expected === null ? diff !== null : !(diff && diff.includes(expected)))
      throw new Error(`'${line}': expected ${expected ?? 'no difference'}, got ${diff}`);
  }
});

await test('server: serves the page and nothing outside it', () => {
  const cases = [
    ['/', 'index.html'],
    ['/index.html?x=1', 'index.html'],
    ['/crewrun-web.wasm', 'crewrun-web.wasm'],
    ['/../package.json', null],
    ['/%2e%2e/%2e%2e/etc/passwd', null],
    ['/..%2fweb/index.html', null],
    ['/%00index.html', null],
    ['/%zz', null],
    ['//etc/passwd', null],
    ['/missing.js', null],
  ];
  for (const [url, expected] of cases) {
    const got = resolveFile(page, url);
    const want = expected && fs.realpathSync(path.join(page, expected));
    if (got !== want) throw new Error(`${url}: expected ${want}, got ${got}`);
  }
});

await test('server: answers in brotli where the browser takes it, else gzip, else as is', async () => {
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['*', 'br'],
    ['identity', null],
    ['', null],
  ];
  for (const [accept, expected] of cases) {
    if (pickEncoding(accept) !== expected)
      throw new Error(`'${accept}': expected ${expected}, got ${pickEncoding(accept)}`);
  }
  // The page's own files come back whole through each encoding.
  const server = await startServer(page, 0);
  try {
    const base = `http://127.0.0.1:${server.address().port}`;
    for (const file of ['index.html', 'crewrun-web.wasm']) {
      const want = fs.readFileSync(path.join(page, file));
      for (const [accept, decode] of [['br', zlib.brotliDecompressSync], ['gzip', zlib.gunzipSync],
        ['identity', (b) => b]]) {
        const got = await new Promise((resolve, reject) => {
          http.get(`${base}/${file}`, { headers: { 'Accept-Encoding': accept } }, (res) => {
            const parts = [];
            res.on('data', (d) => parts.push(d));
            res.on('end', () => resolve({ encoding: res.headers['content-encoding'],
              body: Buffer.concat(parts) }));
          }).on('error', reject);
        });
        const encoding = accept === 'identity' ? undefined : accept;
        if (got.encoding !== encoding) throw new Error(`${file} (${accept}): sent as ${got.encoding}`);
        if (!decode(got.body).equals(want)) throw new Error(`${file} (${accept}): not the file`);
      }
    }
  } finally {
    server.close();
  }
});

// The level set the game plays, in order.
function levelScenes() {
  const set = JSON.parse(fs.readFileSync(path.join(root, 'assets/settings/LevelSet.json'), 'utf8'));
  return set.fields.levelScenes.map((e) => e.sceneName);
}

await test('browser: the first level played by touch to its end, the next one resumed after a reload',
           async () => {
  const report = await playInBrowser({ page, shots: path.join(root, 'out/web-test'),
    levels: levelScenes() });
  console.log(`      first frame ${report.firstFrameMs.toFixed(0)} ms after navigation; ` +
              `download ${(report.downloadBytes / 1e6).toFixed(2)} MB compressed; level played ` +
              `in ${report.levelSeconds.toFixed(1)} s at ${report.fps.toFixed(0)} frames/s; ` +
              `screenshots in out/web-test/`);
  // The page's recording, replayed by the native runner, gives the trace the page saw up to
  // the frame it was taken at.
  const file = path.join(root, 'out/web-test/session.json');
  fs.writeFileSync(file, report.recording);
  const frames = JSON.parse(report.recording).frames;
  const replayed = path.join(tmp, 'replayed.jsonl');
  crewrun(native, ['sim', '--replay', file, '--trace', replayed]);
  const before = (records) => records.filter((r) => r.frame < frames);
  const seen = before(parseTrace(report.recordedTrace.join('\n')));
  const again = before(parseTrace(fs.readFileSync(replayed, 'utf8')));
  const diff = compareTraces(seen, again);
  if (diff) throw new Error(`the replay of ${file} differs: ${diff}`);
  console.log(`      the page's recording of ${frames} frames replays natively to its trace ` +
              `(${seen.length} records): out/web-test/session.json`);
});

fs.rmSync(tmp, { recursive: true, force: true });
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
