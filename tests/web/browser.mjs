// The page in headless Chromium (Debian's), driven over the DevTools protocol: a phone-sized
// portrait viewport with touch, a scripted drag, screenshots, and a reload that must find the
// store the first visit wrote.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

import { startServer } from './serve.mjs';

const kViewport = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function chromiumArgs() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox refuses to start as root (CI runs as root).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function records(trace, kind) {
  return trace.map((l) => JSON.parse(l)).filter((r) => r.kind === kind);
}

async function waitFor(page, fn, what, timeout, arg) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch (e) {
    const state = await page.evaluate(() => ({ failed: crewRunner.failed,
      last: crewRunner.trace.slice(-5) })).catch(() => ({}));
    throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state)}`);
  }
}

// A drag across the canvas in `steps` moves over `ms` milliseconds (CSS pixels).
async function drag(page, from, to, steps, ms) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    await new Promise((r) => setTimeout(r, ms / steps));
  }
  await page.touchscreen.touchEnd();
}

export async function playInBrowser({ page: root, shots }) {
  fs.mkdirSync(shots, { recursive: true });
  const server = await startServer(root, 0);
  const url = `http://127.0.0.1:${server.address().port}/?trace=1`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'crew-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(),
  });
  const report = { firstFrameMs: 0, downloadBytes: 0 };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('response', (r) => {
      const n = Number(r.headers()['content-length'] || 0);
      if (r.status() === 200) report.downloadBytes += n;
    });
    await page.setViewport(kViewport);

    // First visit: the page fills the portrait screen, shows its first frame, takes a drag.
    await page.goto(url);
    await waitFor(page, () => crewRunner.firstFrameMs !== null || crewRunner.failed,
                  'the first frame', 120000);
    const first = await page.evaluate(() => ({ ms: crewRunner.firstFrameMs, failed: crewRunner.failed,
      canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      loading: getComputedStyle(document.getElementById('loading')).display }));
    if (first.failed) throw new Error(`the page failed: ${first.failed}`);
    report.firstFrameMs = first.ms;
    if (first.canvas[0] !== kViewport.width || first.canvas[1] !== kViewport.height)
      throw new Error(`canvas is ${first.canvas.join('x')}, not the ${kViewport.width}x${kViewport.height} screen`);
    if (first.loading !== 'none') throw new Error('the loading screen is still shown after the first frame');

    await drag(page, { x: 180, y: 500 }, { x: 60, y: 500 }, 10, 400);
    await waitFor(page, () => crewRunner.trace.some((l) => l.includes('"kind":"input"') &&
                  l.includes('"action":"up"')), 'the drag to reach the engine', 20000);
    const trace = await page.evaluate(() => crewRunner.trace);
    const input = records(trace, 'input');
    const down = input.find((r) => r.action === 'down');
    const up = input.find((r) => r.action === 'up');
    // CSS pixels from the top-left become drawable pixels from the bottom-left.
    if (!down || down.x !== 180 || down.y !== 140 || !up || up.x !== 60 || up.y !== 140)
      throw new Error(`pointer records do not match the drag: ${JSON.stringify(input)}`);
    await page.screenshot({ path: path.join(shots, 'first-visit.png') });

    // The store file exists in IndexedDB once saved; a reload must load from it.
    await page.reload();
    await waitFor(page, () => crewRunner.firstFrameMs !== null || crewRunner.failed,
                  'the first frame after the reload', 120000);
    const again = await page.evaluate(() => crewRunner.failed);
    if (again) throw new Error(`the reloaded page failed: ${again}`);
    await page.screenshot({ path: path.join(shots, 'after-reload.png') });
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return report;
}
