// Headless speed of the wasm `crewrun sim` under Node against the native one, same scene, same
// pointer script, no trace: node bench/web/speed.mjs [SCENE] [GAME_SECONDS] [INPUT]
// (after scripts/web build and a native build). Prints both wall times and their ratio.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const scene = process.argv[2] || 'Showcase';
const seconds = process.argv[3] || '600';
const input = process.argv[4] || 'tests/web/drag.json';
const args = ['sim', '--scene', scene, '--seconds', seconds, '--input', input];

function best(cmd, argv) {
  let fastest = Infinity;
  for (let i = 0; i < 3; ++i) {
    const t = process.hrtime.bigint();
    execFileSync(cmd, argv, { cwd: root, stdio: ['ignore', 'ignore', 'inherit'] });
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - t) / 1e9);
  }
  return fastest;
}

// Start-up (Node, compiling the wasm, loading the scene) is measured apart with --frames 0.
const load = args.slice(0, 3).concat(['--frames', '0']);
const nativeCmd = path.join(root, 'build/bin/crewrun');
const wasmArgs = ['--no-experimental-fetch', path.join(root, 'build-web/bin/crewrun.js')];
const native = best(nativeCmd, args) - best(nativeCmd, load);
const wasm = best('node', [...wasmArgs, ...args]) - best('node', [...wasmArgs, ...load]);
console.log(`${scene}, ${seconds} game seconds at 60 fps, start-up excluded: native ` +
            `${native.toFixed(2)} s, wasm ${wasm.toFixed(2)} s; wasm runs at ` +
            `${(native / wasm).toFixed(2)} of native speed`);
