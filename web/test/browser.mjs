// Headless Chromium around the web build: the browser tests and the measurements share it.
import {accessSync, constants, mkdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {startServer} from '../serve.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.ROPESHOT_WEB_SITE || path.join(repo, 'build/web/site');
export const outputDir = path.join(repo, 'build/web/test-output');

// A phone in portrait: 360 x 640 CSS pixels at three device pixels each, the 1080 x 1920 reference canvas.
export const phone = {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The same screen at one device pixel per CSS pixel, for play: software WebGL then draws a ninth of the
// pixels, and the game's layout and touch points are the same in CSS pixels.
export const lowDensityPhone = {...phone, deviceScaleFactor: 1};

// ROPESHOT_CHROMIUM, else Debian's /usr/bin/chromium, else the first Chromium or Chrome on PATH.
export function findChromium() {
  const candidates = [];
  if (process.env.ROPESHOT_CHROMIUM) candidates.push(process.env.ROPESHOT_CHROMIUM);
  candidates.push('/usr/bin/chromium');
  for (const dir of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      candidates.push(path.join(dir, name));
    }
  }
  for (const file of candidates) {
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch (e) {
      // try the next
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (scripts/install-deps.sh web) or set ' +
                  'ROPESHOT_CHROMIUM to a Chromium or Chrome executable');
}

// Starts the server and the browser; close() ends both.
export async function startBrowser() {
  const {server, url} = await startServer(site, {mounts: {'/e2e/': path.join(repo, 'tests/e2e/levels')}});
  const args = [
    '--headless=new',
    // WebGL 2 on the processor: no GPU here or in CI.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // This machine's network is closed: no background connections to fail.
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--disable-default-apps',
    // A hidden headless tab would otherwise stop its animation frames and timers.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({executablePath: findChromium(), args, headless: true});
  } catch (e) {
    server.close();
    throw e;
  }
  return {
    browser,
    url,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// One game in a fresh browser context (its own storage) or in `context`. Every console line is kept;
// waitForLine resolves with the first line, since the page opened or since `from`, that matches.
export async function openGame(browser, url, query = '', {context, beforeLoad, viewport = lowDensityPhone} = {}) {
  const ownContext = !context;
  context ??= await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const lines = [];
  const waiters = [];
  const add = (line) => {
    lines.push(line);
    for (const w of [...waiters]) {
      if (w.pattern.test(line)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(line);
      }
    }
  };
  page.on('console', (message) => add(message.text()));
  page.on('pageerror', (error) => add('pageerror: ' + error.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const game = {
    page,
    context,
    lines,
    mark: () => lines.length,
    // Software WebGL on a busy two-core machine can take a second a frame: the time allowed is generous.
    waitForLine(pattern, {from = 0, timeoutMs = 240000} = {}) {
      const seen = lines.slice(from).find((line) => pattern.test(line));
      if (seen !== undefined) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        // The timer goes with the answer: a pending one would keep node (and the test run) waiting.
        const waiter = {pattern, resolve: (line) => {
          clearTimeout(timer);
          resolve(line);
        }};
        const timer = setTimeout(() => {
          const i = waiters.indexOf(waiter);
          if (i < 0) return;
          waiters.splice(i, 1);
          reject(new Error(`no console line matching ${pattern} within ${timeoutMs} ms; the page said:\n` +
                           lines.join('\n')));
        }, timeoutMs);
        waiters.push(waiter);
      });
    },
    async screenshot(name) {
      mkdirSync(outputDir, {recursive: true});
      const file = path.join(outputDir, name);
      await page.screenshot({path: file});
      return file;
    },
    async close() {
      await page.close();
      if (ownContext) await context.close();
    },
  };
  // The tab in front, as the player's: a page in the background may be paused.
  await page.bringToFront();
  await page.goto(url + query);
  return game;
}
