// Headless speed of the wasm `crewrun` under Node against the native one on the same levels:
// the autopilot plays them (`crewrun bot`, no rendering, fixed 60 fps frame time), the same
// run on both builds. node bench/web/speed.mjs [--level N | --all] [REPEAT]
// (after scripts/web build and a native build, the release preset's if there; CREW_NATIVE and
// CREW_WASM name other builds). Prints both wall times and their ratio.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const which = process.argv[2] === '--level' ? ['--level', process.argv[3]] : ['--all'];
const repeat = process.argv[process.argv[2] === '--level' ? 4 : 3] || '3';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'crew-speed-'));
const report = path.join(tmp, 'report.json');
const play = ['bot', ...which, '--repeat', repeat, '--report', report];
// Start-up (Node, compiling the wasm, the start-up scene) is measured apart and taken off.
const load = ['sim', '--scene', 'Start', '--frames', '0'];

function best(cmd, argv) {
  let fastest = Infinity;
  for (let i = 0; i < 3; ++i) {
    const t = process.hrtime.bigint();
    execFileSync(cmd, argv, { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - t) / 1e9);
  }
  return fastest;
}

// The release build when there is one: the page is built with full optimisation too.
const nativeCmd = process.env.CREW_NATIVE ||
  ['build-release', 'build'].map((d) => path.join(root, d, 'bin/crewrun')).find((f) => fs.existsSync(f));
const wasm = ['--no-experimental-fetch',
  process.env.CREW_WASM || path.join(root, 'build-web/bin/crewrun.js')];
const native = best(nativeCmd, play) - best(nativeCmd, load);
const gameSeconds = JSON.parse(fs.readFileSync(report, 'utf8')).reduce((s, r) => s + r.seconds, 0);
const web = best('node', [...wasm, ...play]) - best('node', [...wasm, ...load]);
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`${which.join(' ')} x${repeat}, ${gameSeconds.toFixed(0)} game seconds at 60 fps, start-up ` +
            `excluded: native ${native.toFixed(2)} s (${(gameSeconds / native).toFixed(0)}x real ` +
            `time), wasm ${web.toFixed(2)} s (${(gameSeconds / web).toFixed(0)}x); wasm runs at ` +
            `${(native / web).toFixed(2)} of native speed`);
