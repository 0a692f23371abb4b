// Figures of the web build in headless Chromium, printed and never asserted: `scripts/web.sh measure`.
//   - download: each file the page fetches before the game starts, raw and gzip -9;
//   - first frame: milliseconds from opening the page to the game's first drawn frame (fresh storage);
//   - the heaviest level (everything at once): the game's time per frame (the main loop's work: logic, physics, draw calls) and the time
//     between frames (with software WebGL drawing the 1080 x 1920 canvas).
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {openGame, phone, repo, site, startBrowser} from './browser.mjs';

const kRuns = 3;
const kFrameSeconds = 10;
// The heaviest level's file: its place in the game's order, by its idea (tools/assetgen/levels.py).
const kOrder = JSON.parse(readFileSync(path.join(repo, 'tests/e2e/level-order.json'), 'utf8')).levels;
const kHeaviest = `level-${String(kOrder.indexOf('everything_at_once') + 1).padStart(2, '0')}`;

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return `mean ${mean.toFixed(2)} ms, median ${at(0.5).toFixed(2)} ms, 95th percentile ${at(0.95).toFixed(2)} ms` +
         ` over ${sorted.length} frames`;
}

function downloads() {
  let raw = 0;
  let packed = 0;
  for (const name of ['index.html', 'page.css', 'page.js', 'files.json', 'ropeshot.js', 'ropeshot.wasm',
    'ropeshot.data']) {
    const bytes = readFileSync(path.join(site, name));
    const gz = gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    packed += gz;
    console.log(`  ${name.padEnd(14)} ${(bytes.length / 1048576).toFixed(2)} MB, ${(gz / 1048576).toFixed(2)} MB gzipped`);
  }
  console.log(`download: ${(raw / 1048576).toFixed(2)} MB, ${(packed / 1048576).toFixed(2)} MB gzipped`);
}

async function firstFrame(env) {
  const times = [];
  for (let i = 0; i < kRuns; i++) {
    const game = await openGame(env.browser, env.url, '?seed=1');
    const line = await game.waitForLine(/first frame (\d+) ms/);
    times.push(Number(line.match(/first frame (\d+) ms/)[1]));
    await game.close();
  }
  console.log(`first frame: ${times.join(', ')} ms after opening the page (${kRuns} fresh loads)`);
}

// viewport: the page's size; a small one leaves little drawing to software WebGL, so the game's own
// work shows.
async function levelFrames(env, viewport) {
  const game = await openGame(env.browser, env.url, `?seed=1&level=assets/levels/${kHeaviest}.json`, {viewport});
  await game.waitForLine(/first frame/);
  // The level settles before the figures start.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const {work, intervals} = await game.page.evaluate((seconds) => new Promise((resolve) => {
    const work = [];
    const intervals = [];
    let started = 0;
    let previous = 0;
    Module.preMainLoop = () => {
      started = performance.now();
      if (previous) intervals.push(started - previous);
      previous = started;
    };
    Module.postMainLoop = () => work.push(performance.now() - started);
    setTimeout(() => {
      delete Module.preMainLoop;
      delete Module.postMainLoop;
      resolve({work, intervals});
    }, seconds * 1000);
  }), kFrameSeconds);
  const size = `${viewport.width * viewport.deviceScaleFactor} x ${viewport.height * viewport.deviceScaleFactor}`;
  console.log(`${kHeaviest} at ${size}, the game's work per frame: ${stats(work)}`);
  console.log(`${kHeaviest} at ${size}, time between frames: ${stats(intervals)}`);
  await game.close();
}

downloads();
const env = await startBrowser();
try {
  await firstFrame(env);
  await levelFrames(env, phone);
  await levelFrames(env, {...phone, width: 90, height: 160, deviceScaleFactor: 1});
} finally {
  await env.close();
}
