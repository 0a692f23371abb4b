// The web build in headless Chromium (SwiftShader's WebGL 2): `node --test web/test/` after scripts/web.sh.
import assert from 'node:assert/strict';
import {readFileSync, statSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openGame, phone, repo, startBrowser} from './browser.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(async () => {
  await env?.close();
});

// Every drawn frame steps 1/50 s of game time (the page's fps flag), so a script plays exactly as headless,
// however slowly software WebGL draws.
const kFps = 50;
const fixed = `seed=1&fps=${kFps}`;
const levelStart = (n) => new RegExp(`Analytics - LevelStart: currentLevel: ${n} `);
const levelWin = (n) => new RegExp(`Analytics - LevelWin: currentLevel: ${n} `);

// Resolves once every write of progress to IndexedDB that was asked for has finished.
async function progressWritten(game) {
  await game.page.waitForFunction(
      () => Module.storage.writes > 0 && !Module.storage.writing && !Module.storage.writeAgain,
      {timeout: 30000});
}

async function shown(game, selector) {
  return game.page.$eval(selector, (e) => (e.hidden ? '' : e.textContent.trim()));
}

test('level 1 played by its script; after a reload the page opens the next level', async () => {
  const game = await openGame(env.browser, env.url, `?${fixed}&script=e2e/level-01.script.json`);
  try {
    await game.waitForLine(levelStart(1));
    await game.waitForLine(levelWin(1));
    await progressWritten(game);
    await game.screenshot('level-01-won.png');

    // Reopened on the phone's full pixel density.
    await game.page.setViewport(phone);
    const from = game.mark();
    await game.page.goto(env.url);
    await game.waitForLine(/window 360x640 \(drawable 1080x1920\)/, {from});
    await game.waitForLine(levelStart(2), {from});
    await game.waitForLine(/first frame/, {from});
    const file = await game.screenshot('level-02.png');
    // A blank or black canvas compresses to a few kilobytes; the drawn level is far larger.
    assert.ok(statSync(file).size > 100000, `${file} looks empty`);
    assert.equal(await shown(game, '#message'), '');
    assert.equal(await shown(game, '#notice'), '');

    // Turned to landscape, the canvas follows at the same density.
    await game.page.setViewport({...phone, width: 640, height: 360, isLandscape: true});
    await game.page.waitForFunction(
        () => document.getElementById('canvas').width === 1920 && document.getElementById('canvas').height === 1080,
        {timeout: 60000});
    await game.screenshot('level-02-landscape.png');
  } finally {
    await game.close();
  }
});

test('level 1 played by touch', async () => {
  const touch = JSON.parse(readFileSync(path.join(repo, 'tests/e2e/levels/level-01.touch.json'), 'utf8'));
  const game = await openGame(env.browser, env.url, `?${fixed}`);
  try {
    await game.waitForLine(levelStart(1));
    await game.waitForLine(/first frame/);
    // The reference canvas is a phone's 1080 x 1920 device pixels, three to a CSS pixel. The first touch
    // comes at the script's time, counted in frames; after it, one event per frame, as the script player
    // sends them.
    const scale = 1 / phone.deviceScaleFactor;
    await game.page.evaluate((frames) => new Promise((resolve) => {
      const frame = () => (--frames <= 0 ? resolve() : requestAnimationFrame(frame));
      requestAnimationFrame(frame);
    }), Math.ceil(touch.events[0].t * kFps));
    for (const event of touch.events) {
      await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
      if (event.down) await game.page.touchscreen.touchStart(event.down[0] * scale, event.down[1] * scale);
      else if (event.move) await game.page.touchscreen.touchMove(event.move[0] * scale, event.move[1] * scale);
      else if (event.up) await game.page.touchscreen.touchEnd();
    }
    await game.waitForLine(levelWin(1));
  } finally {
    await game.close();
  }
});

test('a browser without WebGL 2 gets a message in place of the game', async () => {
  const game = await openGame(env.browser, env.url, '', {
    beforeLoad: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    },
  });
  try {
    await game.waitForLine(/needs WebGL 2/);
    assert.match(await shown(game, '#message'), /needs WebGL 2/);
    assert.equal(await game.page.$eval('#loading', (e) => e.classList.contains('done')), true);
  } finally {
    await game.close();
  }
});

test('storage the browser refuses is reported once and the game plays without it', async () => {
  const game = await openGame(env.browser, env.url, `?${fixed}&script=e2e/level-01.script.json`, {
    beforeLoad: () => {
      Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
    },
  });
  try {
    await game.waitForLine(/the browser refuses storage \(this browser offers no IndexedDB\)/);
    assert.match(await shown(game, '#notice'), /does not let the game store its progress/);
    await game.waitForLine(levelWin(1));
    assert.equal(await shown(game, '#message'), '');
    assert.equal(game.lines.filter((line) => /refuses storage/.test(line)).length, 1);
  } finally {
    await game.close();
  }
});

test('the sounds play from their Ogg files, and a damaged one is named in the log', async () => {
  const game = await openGame(env.browser, env.url, `?${fixed}&script=e2e/level-01.script.json`);
  try {
    await game.waitForLine(levelStart(1));
    // Cut short before the script's first throw loads its sound; the music has loaded by now.
    await game.page.evaluate(() => {
      for (const name of ['throw_arrow', 'throw_hammer', 'throw_shuriken']) {
        const file = `/assets/audio/${name}.ogg`;
        const bytes = Module.FS.readFile(file);
        Module.FS.writeFile(file, bytes.subarray(0, bytes.length >> 1));
      }
    });
    await game.waitForLine(/audio\/throw_\w+\.ogg: .*cut short.*; the game plays on without this sound/);
    const faults = game.lines.filter((line) => /audio\/|no audio device/.test(line));
    assert.equal(faults.length, 1, faults.join('\n'));
  } finally {
    await game.close();
  }
});
