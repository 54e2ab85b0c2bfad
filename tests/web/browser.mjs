// The page in headless Chromium (Debian's), driven over the DevTools protocol: a phone-sized
// portrait viewport with touch. The page's autopilot (?pilot=1) plans the level as `crewrun
// bot` does; its pointer changes come out to here and go back in as real touches, so the game
// sees only what a finger would give it. The first level is played to its end, the next one
// started, the page hidden and shown, and a reload must resume the stored level.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { startServer } from './serve.mjs';

const kViewport = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// Real seconds; the CPU renderer of a 2-core machine draws a level at a few frames a second.
const kLoadMs = 120000;
const kLevelMs = 300000;

function chromiumArgs() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox refuses to start as root (CI runs as root).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function records(trace) {
  return trace.map((l) => JSON.parse(l));
}

async function pageState(page) {
  return page.evaluate(() => ({ failed: crewRunner.failed,
    last: crewRunner.trace.filter((l) => !l.includes('"kind":"crew"')).slice(-8) }))
    .catch(() => ({}));
}

async function waitFor(page, fn, what, timeout, arg) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}: ${JSON.stringify(await pageState(page))}`);
  }
}

// The next engine frame has run once two animation frames have passed.
function nextFrame(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Turns the autopilot's pointer changes into touches until `done(arg)` holds in the page;
// presses and releases land in frames of their own, as a finger's would.
async function fly(page, done, arg, what, timeout, sent = []) {
  const until = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(done, arg)) return;
    const step = await page.evaluate(() => ({ moves: crewRunner.pilot.splice(0),
      failed: crewRunner.failed }));
    if (step.failed) throw new Error(`the page failed: ${step.failed}`);
    for (const m of step.moves) {
      if (m.action === 'down') await page.touchscreen.touchStart(m.x, m.y);
      else if (m.action === 'move') await page.touchscreen.touchMove(m.x, m.y);
      else await page.touchscreen.touchEnd();
      sent.push(m);
      if (m.action !== 'move') await nextFrame(page);
    }
    if (Date.now() > until)
      throw new Error(`timed out waiting for ${what}: ${JSON.stringify(await pageState(page))}`);
    if (!step.moves.length) await new Promise((r) => setTimeout(r, 15));
  }
}

// In the page: whether the scene named `name` has been loaded.
function sceneLoaded(name) {
  return crewRunner.trace.some((l) => l.includes('"kind":"scene"') &&
    l.includes('"phase":"loaded"') && l.includes(`"name":"${name}"`));
}

function levelEnded() {
  return crewRunner.trace.some((l) => /"ShowLevel(Complete|Lost)Action"/.test(l));
}

export async function playInBrowser({ page: root, shots, levels }) {
  fs.mkdirSync(shots, { recursive: true });
  const server = await startServer(root, 0);
  const base = `http://127.0.0.1:${server.address().port}/?trace=1`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crew-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(),
  });
  const report = { firstFrameMs: 0, downloadBytes: 0, levelSeconds: 0, fps: 0 };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('response', (r) => {
      if (r.status() === 200) report.downloadBytes += Number(r.headers()['content-length'] || 0);
    });
    await page.setViewport(kViewport);

    // First visit: the loading bar fills, the page fills the portrait screen, the game starts.
    await page.goto(`${base}&pilot=1`);
    await waitFor(page, () => crewRunner.firstFrameMs !== null || crewRunner.failed,
                  'the first frame', kLoadMs);
    const first = await page.evaluate(() => ({ ms: crewRunner.firstFrameMs, failed: crewRunner.failed,
      canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      loading: getComputedStyle(document.getElementById('loading')).display,
      bar: document.getElementById('fill').style.width }));
    if (first.failed) throw new Error(`the page failed: ${first.failed}`);
    report.firstFrameMs = first.ms;
    if (first.canvas[0] !== kViewport.width || first.canvas[1] !== kViewport.height)
      throw new Error(`canvas is ${first.canvas.join('x')}, not the ${kViewport.width}x${kViewport.height} screen`);
    if (first.loading !== 'none') throw new Error('the loading screen is still shown after the first frame');
    if (first.bar !== '100%') throw new Error(`the loading bar stopped at ${first.bar}`);

    const [level1, level2] = levels;
    await waitFor(page, sceneLoaded, `${level1} to load`, kLoadMs, level1);
    await page.screenshot({ path: path.join(shots, 'level-start.png') });

    // The whole first level by touch, to the complete screen.
    const started = Date.now();
    const sent = [];
    await fly(page, levelEnded, null, `the end of ${level1}`, kLevelMs, sent);
    report.levelSeconds = (Date.now() - started) / 1000;
    const played = records(await page.evaluate(() => crewRunner.trace));
    if (played.some((r) => r.action === 'ShowLevelLostAction' || r.name === 'GameOver'))
      throw new Error(`${level1} was lost: ${JSON.stringify(await pageState(page))}`);
    const frames = played.filter((r) => r.kind === 'crew');
    if (frames.length > 1) {
      const a = frames[0];
      const b = frames[frames.length - 1];
      report.fps = (b.frame - a.frame) / Math.max(b.realtime - a.realtime, 1e-3);
    }
    // Touches arrive where the pilot meant them: its drawable pixels from the bottom-left went
    // out as CSS pixels from the top-left and come back as the same drawable pixels.
    const input = played.filter((r) => r.kind === 'input');
    const presses = sent.filter((m) => m.action !== 'move');
    const same = presses.length > 0 && input.length >= presses.length &&
      presses.every((m, i) => input[i].action === m.action &&
        Math.abs(input[i].x - m.engine[0]) <= 1 && Math.abs(input[i].y - m.engine[1]) <= 1);
    if (!same)
      throw new Error(`pointer records ${JSON.stringify(input.slice(0, 4))} do not match the touches ` +
                      JSON.stringify(presses.slice(0, 4)));
    await new Promise((r) => setTimeout(r, 1500));  // the screen's entrance
    await page.screenshot({ path: path.join(shots, 'level-complete.png') });

    // F1 shows the inspector over the frame, and hides it again.
    await page.keyboard.press('F1');
    await waitFor(page, () => Module._crew_inspector_draws() > 0, 'the inspector to show', 10000);
    await page.screenshot({ path: path.join(shots, 'inspector.png') });
    await page.keyboard.press('F1');
    await waitFor(page, () => Module._crew_inspector_draws() === 0, 'the inspector to hide', 10000);

    // F2 hands over the session so far as one file, with the trace the page saw until then.
    await page.evaluate(() => { Module.crewDownload = (name, text) => { crewRunner.recording = text; }; });
    await page.keyboard.press('F2');
    await waitFor(page, () => crewRunner.recording !== undefined, 'the F2 recording', 10000);
    Object.assign(report, await page.evaluate(() => ({ recording: crewRunner.recording,
      recordedTrace: crewRunner.trace.slice() })));

    // Continue: the next level starts, and its progress reaches the page's storage.
    await fly(page, sceneLoaded, level2, `${level2} to start`, kLoadMs);
    await waitFor(page, () => crewRunner.trace.some((l) => l.includes('"key":"level_progress"') &&
                  l.includes('"value":1')) && Module.crewSaves > 0 && Module.crewSaveIdle(),
                  'the progress to be saved', 20000);

    // A hidden page pauses the app; shown again, it resumes.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, () => crewRunner.trace.some((l) => l.includes('"kind":"app"') &&
                  l.includes('"paused":true')), 'the app to pause while hidden', 10000);
    await other.close();
    await page.bringToFront();
    await waitFor(page, () => crewRunner.trace.some((l) => l.includes('"kind":"app"') &&
                  l.includes('"paused":false')), 'the app to resume when shown', 10000);

    // A reload finds the stored progress: the next level comes up, not the first.
    await page.goto(base);
    await waitFor(page, () => crewRunner.firstFrameMs !== null || crewRunner.failed,
                  'the first frame after the reload', kLoadMs);
    await waitFor(page, (names) => crewRunner.failed || crewRunner.trace.some((l) =>
      l.includes('"phase":"loaded"') && names.some((n) => l.includes(`"name":"${n}"`))),
                  'a level after the reload', kLoadMs, [level1, level2]);
    if (await page.evaluate(sceneLoaded, level1))
      throw new Error(`the reload started ${level1} again: the store was not kept`);
    if (!(await page.evaluate(sceneLoaded, level2)))
      throw new Error(`the reload did not start ${level2}: ${JSON.stringify(await pageState(page))}`);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: path.join(shots, 'after-reload.png') });
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return report;
}
