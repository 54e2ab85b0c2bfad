// Headless speed of the wasm `crewrun` under Node against the native one on the same levels:
// the autopilot plays them (`crewrun bot`, no rendering, fixed 60 fps frame time), the same
// run on both builds. node bench/web/speed.mjs [--level N | --all] [REPEAT]
// (after scripts/web build and a native build, the release preset's if there; CREW_NATIVE and
// CREW_WASM name other builds, CREW_WASM_OTHER a second wasm build to set beside the first;
// CREW_SPEED_ROUNDS how many times each is run, 5 by default). The builds take turns, round
// after round, so a busy machine slows them alike; the medians are printed, with their ratio.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const which = process.argv[2] === '--level' ? ['--level', process.argv[3]] : ['--all'];
const repeat = process.argv[process.argv[2] === '--level' ? 4 : 3] || '3';
const rounds = Math.max(1, Number(process.env.CREW_SPEED_ROUNDS || 5));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'crew-speed-'));
const report = path.join(tmp, 'report.json');
const play = ['bot', ...which, '--repeat', repeat, '--report', report];
// Start-up (Node, compiling the wasm, the start-up scene) is measured apart and taken off.
const load = ['sim', '--scene', 'Start', '--frames', '0'];

function seconds(cmd, argv) {
  const t = process.hrtime.bigint();
  execFileSync(cmd, argv, { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
  return Number(process.hrtime.bigint() - t) / 1e9;
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// The release build when there is one: the page is built with full optimisation too.
const nativeCmd = process.env.CREW_NATIVE ||
  ['build-release', 'build'].map((d) => path.join(root, d, 'bin/crewrun')).find((f) => fs.existsSync(f));
const wasm = (file) => ({ cmd: 'node', pre: ['--no-experimental-fetch', file], play: [], load: [] });
const builds = [
  { name: 'native', cmd: nativeCmd, pre: [], play: [], load: [] },
  { name: 'wasm', ...wasm(process.env.CREW_WASM || path.join(root, 'build-web/bin/crewrun.js')) },
];
if (process.env.CREW_WASM_OTHER)
  builds.push({ name: `wasm (${process.env.CREW_WASM_OTHER})`, ...wasm(process.env.CREW_WASM_OTHER) });
let gameSeconds = 0;
for (let r = 0; r < rounds; ++r) {
  for (const b of builds) {
    b.play.push(seconds(b.cmd, [...b.pre, ...play]));
    if (b.name === 'native' && r === 0)
      gameSeconds = JSON.parse(fs.readFileSync(report, 'utf8')).reduce((s, x) => s + x.seconds, 0);
    b.load.push(seconds(b.cmd, [...b.pre, ...load]));
  }
}
fs.rmSync(tmp, { recursive: true, force: true });
for (const b of builds) b.seconds = median(b.play) - median(b.load);
const native = builds[0].seconds;
const line = (b) => `${b.name} ${b.seconds.toFixed(2)} s (${(gameSeconds / b.seconds).toFixed(0)}x)`;
console.log(`${which.join(' ')} x${repeat}, ${gameSeconds.toFixed(0)} game seconds at 60 fps, start-up ` +
            `excluded, medians of ${rounds} runs taking turns: ${line(builds[0])}, ${line(builds[1])}; ` +
            `wasm runs at ${(native / builds[1].seconds).toFixed(2)} of native speed`);
for (const b of builds.slice(2))
  console.log(`  ${line(b)}: ${(native / b.seconds).toFixed(2)} of native speed`);
