// Browser tests of the web build: the page served by the development collector (one origin for the game
// and its analytics), played in Debian's chromium at a phone's viewport with touch, driven by
// playwright-core with the system browser. The page's test hook, window.pellora.summary(), reads the
// game's state (tiles, currencies, where the character stands, the frame times).
//
// Environment: PELLORA_WEB_SITE (the built page's folder), PELLORA_COLLECTOR (the collector program),
// PELLORA_WEB_OUT (a folder for the screenshots and the figures), CHROMIUM (the browser, default `chromium`).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { chromium } from 'playwright-core';

const site = process.env.PELLORA_WEB_SITE;
const collectorProgram = process.env.PELLORA_COLLECTOR;
const outDir = process.env.PELLORA_WEB_OUT || mkdtempSync(path.join(tmpdir(), 'pellora-web-out-'));
assert.ok(site && existsSync(path.join(site, 'pellora.wasm')), 'PELLORA_WEB_SITE must hold the built page');
assert.ok(collectorProgram && existsSync(collectorProgram), 'PELLORA_COLLECTOR must name the collector');
mkdirSync(outDir, { recursive: true });

const browserPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
// A phone: 390 x 844 CSS pixels at three device pixels each, touch, mobile layout.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const loadLimitMs = 30000;

const temp = mkdtempSync(path.join(tmpdir(), 'pellora-web-'));
let browser;
const collectors = [];

// Starts a collector serving the page; resolves with its base URL and the file of what it received.
function startCollector(name, extra = []) {
  const out = path.join(temp, `${name}.jsonl`);
  const child = spawn(collectorProgram, ['--port', '0', '--out', out, '--serve', site, ...extra], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  collectors.push(child);
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening (127\.0\.0\.1:\d+)/.exec(text);
      if (match) resolve({ base: `http://${match[1]}`, out });
    });
    child.on('exit', (code) => reject(new Error(`collector exited with ${code}`)));
  });
}

function requestsOf(out) {
  if (!existsSync(out)) return [];
  return readFileSync(out, 'utf8').split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
}

// A fresh browser profile (its own IndexedDB) at the phone's size, with every console error and uncaught
// page error collected.
async function openPhone(options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  return { context, page, errors };
}

// Reads an expression's value in the page through the DevTools protocol, without a user gesture:
// playwright's page.evaluate counts as one, which would let the page's audio start before any finger
// touched it. Null while the page is between documents.
const devtools = new WeakMap();
async function inPage(page, expression) {
  let cdp = devtools.get(page);
  if (!cdp) {
    cdp = await page.context().newCDPSession(page);
    devtools.set(page, cdp);
  }
  let answer;
  try {
    answer = await cdp.send('Runtime.evaluate', { expression: `JSON.stringify(${expression})`, returnByValue: true });
  } catch (error) {
    if (/context|navigat|Target closed/i.test(error.message)) return null;
    throw error;
  }
  if (answer.exceptionDetails) {
    const text = answer.exceptionDetails.exception?.description || answer.exceptionDetails.text;
    if (/is not defined|Cannot read properties of undefined/.test(text)) return null;  // the page is loading
    throw new Error(`the page failed to answer ${expression}: ${text}`);
  }
  return answer.result.value === undefined ? null : JSON.parse(answer.result.value);
}

const summary = (page) => inPage(page, 'window.pellora && window.pellora.summary()');

// Polls the summary until `done(summary)` (which may be async) holds; fails with the last summary after
// `limitMs`.
async function waitFor(page, done, limitMs, what) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < limitMs) {
    last = await summary(page);
    if (last && last.failure) assert.fail(`the game failed while waiting for ${what}: ${last.failure}`);
    if (last && await done(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`no ${what} within ${limitMs} ms; last summary: ${JSON.stringify(last)}`);
}

// The character's position once it stands still over three frames: a page just laid out may still be
// placing it, and a slow machine may still be playing the end of a drag.
async function standingPosition(page) {
  let last = await summary(page);
  const start = Date.now();
  while (Date.now() - start < 20000) {
    const now = await waitFor(page, (s) => s.frames >= last.frames + 3, 10000, 'three more frames');
    if (distance(now.playerPosition, last.playerPosition) < 0.01) return now.playerPosition;
    last = now;
  }
  assert.fail(`the character never stood still; last summary: ${JSON.stringify(last)}`);
}

// Loads the page and waits until the world is laid out, answering the ads consent dialog of a first
// visit with a tap as a player would (the bot answers it itself); returns the summary and the
// milliseconds taken.
async function loadGame(page, url) {
  const start = Date.now();
  await page.goto(url);
  let tapped = false;
  const state = await waitFor(page, (s) => {
    const agree = (s.buttons || []).find((b) => b.label === 'I agree');
    if (agree && !tapped && !s.launched) {
      tapped = true;
      page.touchscreen.tap(agree.x, agree.y).catch(() => {});
    }
    return s.launched && s.frames > 2;
  }, loadLimitMs, 'play');
  return { state, ms: Date.now() - start, answeredConsent: tapped };
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

// A finger on the screen through the browser's own touch input: down, moved in steps, held, up. With
// `until`, the fingers are held only until the summary satisfies it (holdMs is then the limit), so that
// a slow, loaded machine does not walk the character further than a quick one.
async function drag(page, fingers, { steps = 8, holdMs = 1500, until = null } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const points = (t) => fingers.filter((f) => (f.startAt ?? 0) <= t).map((f, i) => ({
    id: f.id ?? i,
    x: f.from[0] + (f.to[0] - f.from[0]) * Math.min(1, (t - (f.startAt ?? 0)) / steps),
    y: f.from[1] + (f.to[1] - f.from[1]) * Math.min(1, (t - (f.startAt ?? 0)) / steps),
  }));
  const last = Math.max(...fingers.map((f) => (f.startAt ?? 0) + steps));
  let down = 0;
  for (let t = 0; t <= last; ++t) {
    const now = points(t);
    const type = now.length > down ? 'touchStart' : 'touchMove';
    down = now.length;
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: now });
    await page.waitForTimeout(50);
  }
  if (until) {
    const start = Date.now();
    while (Date.now() - start < holdMs) {
      const state = await summary(page);
      if (state && until(state)) break;
      await page.waitForTimeout(50);
    }
  } else {
    await page.waitForTimeout(holdMs);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The share of the screenshot's pixels in each colour family, counted in the page from the PNG.
async function colourShares(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let green = 0, blue = 0, total = 0;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      ++total;
      if (g > r + 25 && g > b + 25) ++green;
      if (b > r + 40 && b > g + 10) ++blue;
      colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
    return { green: green / total, blue: blue / total, colours: colours.size };
  }, png.toString('base64'));
}

before(async () => {
  browser = await chromium.launch({
    executablePath: browserPath,
    // WebGL 2 on the CPU: the machines running this have no GPU.
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  if (browser) await browser.close();
  for (const child of collectors) child.kill('SIGTERM');
  rmSync(temp, { recursive: true, force: true });
});

describe('the web build in a phone-sized Chromium', () => {
  let collector;
  const figures = {};

  before(async () => {
    collector = await startCollector('main');
  });

  after(() => {
    figures.wasmBytes = statSync(path.join(site, 'pellora.wasm')).size;
    figures.wasmGzipBytes = gzipSync(readFileSync(path.join(site, 'pellora.wasm'))).length;
    figures.dataBytes = statSync(path.join(site, 'pellora.data')).size;
    figures.jsBytes = statSync(path.join(site, 'pellora.js')).size;
    writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log(`web figures: ${JSON.stringify(figures)}`);
  });

  test('the page loads and reaches play, steered by a drag on the canvas, drawn in the tiles\' colours', async () => {
    const { context, page, errors } = await openPhone();
    try {
      const { state, ms, answeredConsent } = await loadGame(page, `${collector.base}/`);
      figures.loadMs = ms;
      assert.ok(answeredConsent, 'a first visit asks for consent, answered by a tap');
      assert.equal(state.world, 0);
      assert.ok(state.tilesUnlocked > 0, 'tiles are open');
      assert.equal(state.storage, 'indexeddb');
      // The canvas follows the page at the capped pixel ratio: 390 x 844 CSS pixels, two device pixels each.
      assert.deepEqual(state.framebuffer, [780, 1688]);

      const start = state.playerPosition;
      await drag(page, [{ from: [195, 500], to: [275, 500] }]);
      const walked = await summary(page);
      const moved = walked.playerPosition;
      assert.ok(distance(start, moved) > 1, `the character walks: from ${start} to ${moved}`);
      assert.equal(walked.audio.context, 'running', 'it walked with the sound playing (started by the consent tap)');

      const png = await page.screenshot({ path: path.join(outDir, 'phone.png') });
      const shares = await colourShares(page, png);
      assert.ok(shares.green > 0.15, `grass covers the screen: ${JSON.stringify(shares)}`);
      assert.ok(shares.colours > 40, `the world is shaded, not one flat colour: ${JSON.stringify(shares)}`);

      // Turned to landscape, the canvas follows.
      await page.setViewportSize({ width: 844, height: 390 });
      await waitFor(page, (s) => s.framebuffer[0] === 1688 && s.framebuffer[1] === 780, 10000, 'the landscape canvas');
      const landscape = await colourShares(page, await page.screenshot({ path: path.join(outDir, 'landscape.png') }));
      assert.ok(landscape.green > 0.15, `the world fills the landscape screen: ${JSON.stringify(landscape)}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('with several fingers down the first one steers', async () => {
    const { context, page, errors } = await openPhone();
    try {
      await loadGame(page, `${collector.base}/`);
      // One finger dragged right: the direction the character takes. Each drag walks a few metres, held
      // until it has, and starts once the character stands (a page just laid out may still be placing it
      // on the start tile).
      const walked = (from) => (s) => distance(from, s.playerPosition) > 3;
      const p0 = await standingPosition(page);
      await drag(page, [{ from: [195, 600], to: [275, 600] }], { holdMs: 8000, until: walked(p0) });
      const p1 = (await summary(page)).playerPosition;
      // The same drag leftwards, back the way it came (closed tiles stand a few metres right of the
      // start), then a second finger dragged up elsewhere while the first stays down: it keeps going left.
      const p2 = await standingPosition(page);
      await drag(page, [
        { id: 1, from: [195, 600], to: [115, 600] },
        { id: 2, from: [120, 300], to: [120, 180], startAt: 9 },
      ], { holdMs: 8000, until: walked(p2) });
      const after = await summary(page);
      const p3 = after.playerPosition;
      assert.equal(after.audio.context, 'running', 'the sound plays meanwhile');
      const a = [p1[0] - p0[0], p1[2] - p0[2]];
      const b = [p3[0] - p2[0], p3[2] - p2[2]];
      const cosine = (a[0] * b[0] + a[1] * b[1]) / (Math.hypot(...a) * Math.hypot(...b));
      assert.ok(Math.hypot(...b) > 1, `the character walks with two fingers down: ${p2} to ${p3}`);
      assert.ok(cosine < -0.8, `it keeps the first finger's direction: ${a} against ${b}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('sound is on by default: silent and playing until the first tap, heard after it, muted, kept and brought back by the Sound switch', async () => {
    const { context, page, errors } = await openPhone();
    try {
      await page.goto(`${collector.base}/`);
      // A first visit: the consent dialog is the first thing to tap. Until then the browser holds the audio.
      const asking = await waitFor(page, (s) => s.buttons.some((b) => b.label === 'I agree'), loadLimitMs,
                                   'the consent dialog');
      assert.equal(await inPage(page, 'navigator.userActivation.hasBeenActive'), false, 'no gesture yet');
      assert.equal(asking.audio.device, 'OpenAL');
      assert.equal(asking.audio.context, 'suspended');
      await waitFor(page, (s) => s.frames > asking.frames + 10, 10000, 'frames while the audio waits');
      const agree = asking.buttons.find((b) => b.label === 'I agree');
      await page.touchscreen.tap(agree.x, agree.y);
      const playing = await waitFor(page, (s) => s.launched && s.audio.context === 'running', loadLimitMs,
                                    'play with the audio running');
      assert.equal(playing.audio.soundOn, true);
      assert.equal(playing.audio.outputGain, 1);
      // The biome's loop fades in: the page's output carries it.
      const level = () => inPage(page, 'window.pellora.audioLevel()');
      await waitFor(page, async () => (await level()) > 0.005, 15000, 'the ambience heard');

      // A hidden page draws no frames: its sound pauses with the game, and comes back when it is shown.
      const hide = (state) => page.evaluate((hidden) => {
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
      await hide(true);
      await waitFor(page, (s) => s.audio.context === 'suspended', 5000, 'the audio paused while hidden');
      await hide(false);
      await waitFor(page, (s) => s.audio.context === 'running', 5000, 'the audio back once shown');

      // The settings' Sound switch: the output falls silent.
      const hud = await waitFor(page, (s) => s.buttons.some((b) => /Settings/.test(b.name)), 15000,
                                'the settings button');
      const settings = hud.buttons.find((b) => /Settings/.test(b.name));
      await page.touchscreen.tap(settings.x, settings.y);
      const open = await waitFor(page, (s) => s.toggles.some((t) => t.name === 'Sound'), 10000, 'the settings popup');
      const sound = open.toggles.find((t) => t.name === 'Sound');
      assert.equal(sound.on, true);
      await page.touchscreen.tap(sound.x, sound.y);
      // Faded out, then the page's audio rests: a silent page mixes nothing.
      const muted = await waitFor(page, (s) => s.audio.soundOn === false && s.audio.outputGain === 0 &&
                                               s.audio.context === 'suspended', 10000, 'the audio muted and resting');
      assert.equal(muted.toggles.find((t) => t.name === 'Sound').on, false);

      // Kept: the next visit starts muted, and the finger steering it does not wake the audio.
      const close = muted.buttons.find((b) => b.label === 'x');
      if (close) await page.touchscreen.tap(close.x, close.y);
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
      await waitFor(page, (s) => s.quit && !s.storageSyncPending, 10000, 'the saves kept');
      const { state: back } = await loadGame(page, `${collector.base}/`);
      assert.equal(back.audio.soundOn, false);
      await drag(page, [{ from: [195, 600], to: [255, 600] }], { holdMs: 300 });
      const steered = await waitFor(page, (s) => s.frames > back.frames + 20, 10000, 'frames after the drag');
      assert.equal(steered.audio.context, 'suspended');
      assert.equal(steered.audio.outputGain, 0);

      // Switched on again: heard again.
      const hudAgain = await waitFor(page, (s) => s.buttons.some((b) => /Settings/.test(b.name)), 15000,
                                     'the settings button');
      const settingsAgain = hudAgain.buttons.find((b) => /Settings/.test(b.name));
      await page.touchscreen.tap(settingsAgain.x, settingsAgain.y);
      const openAgain = await waitFor(page, (s) => s.toggles.some((t) => t.name === 'Sound'), 10000, 'the settings popup');
      const soundAgain = openAgain.toggles.find((t) => t.name === 'Sound');
      assert.equal(soundAgain.on, false);
      await page.touchscreen.tap(soundAgain.x, soundAgain.y);
      await waitFor(page, (s) => s.audio.soundOn === true && s.audio.context === 'running' && s.audio.outputGain === 1,
                    10000, 'the audio running again');
      await waitFor(page, async () => (await level()) > 0.005, 15000, 'the ambience heard again');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a reload keeps the opened tiles and currencies, and the analytics reach the collector', async () => {
    const { context, page, errors } = await openPhone();
    try {
      // The bot plays for a while; the test hook opens two more tiles as a paid zone would.
      await loadGame(page, `${collector.base}/?autoplay&unlock-tiles=2`);
      await waitFor(page, (s) => s.hits > 3, 30000, 'the bot harvesting');
      // Leaving the page: the game saves as it quits; the browser's storage takes the files.
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
      const left = await waitFor(page, (s) => s.quit && !s.storageSyncPending, 10000, 'the saves kept');
      assert.equal(left.storageSyncsFailed, 0);
      assert.ok(left.tilesUnlocked >= 5, `tiles opened before the reload: ${left.tilesOpen}`);
      assert.ok(Object.values(left.currencies).some((v) => v > 0), 'resources gathered before the reload');

      const { state: back, answeredConsent } = await loadGame(page, `${collector.base}/`);
      assert.deepEqual([...back.tilesOpen].sort(), [...left.tilesOpen].sort());
      assert.deepEqual(back.currencies, left.currencies);
      assert.ok(!answeredConsent, 'the consent given on the first visit is kept');

      const requests = requestsOf(collector.out);
      const batches = requests.filter((r) => r.path === '/ev' && r.status === 200);
      assert.ok(batches.length > 0, `event batches were received: ${requests.map((r) => r.path)}`);
      const names = batches.flatMap((r) => JSON.parse(r.body).events.map((e) => e.event_type));
      assert.ok(names.includes('unlock_tile'), `the opened tiles were reported: ${names}`);
      assert.ok(requests.some((r) => r.path === '/ping' && r.status === 200), 'the session was pinged');
      assert.ok(batches.every((r) => r.headers.Origin === collector.base), 'the game speaks to its own origin');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the kits\' threaded jobs run on a worker of the page without stopping its frames', async () => {
    const { context, page, errors } = await openPhone();
    try {
      await loadGame(page, `${collector.base}/?autoplay`);
      assert.ok(await page.evaluate(() => window.crossOriginIsolated), 'the collector serves the page isolated');
      await page.evaluate(() => window.pellora.checkThreads());
      const { threadCheck } = await waitFor(page, (s) => s.threadCheck && s.threadCheck.state !== 'running', 20000,
                                            'the threaded job');
      assert.equal(threadCheck.state, 'done');
      assert.ok(threadCheck.ranOnWorker, 'the work ran off the main thread');
      assert.ok(threadCheck.finishedOnMain, 'its end was handed back to the main thread');
      assert.ok(threadCheck.framesWhileRunning >= 2, `the page kept playing meanwhile: ${JSON.stringify(threadCheck)}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  // The figures: at the phone's pixel ratio (three, drawn at the cap of two) and at one pixel per CSS
  // pixel. This browser draws WebGL on the CPU, so the frame rate follows the number of pixels.
  // With the sound playing (a tap starts it; the bot ignores fingers), and once without any audio.
  for (const [label, scale, query] of [['phone', 3, ''], ['oneToOne', 1, ''], ['oneToOneSilent', 1, '&nosound']]) {
    test(`measured: world 0 with the bot playing in the page (${label})`, async () => {
      const { context, page, errors } = await openPhone({ deviceScaleFactor: scale });
      try {
        await loadGame(page, `${collector.base}/?autoplay${query}`);
        await page.touchscreen.tap(195, 700);
        const started = await waitFor(page, (s) => s.audio.context === (query ? 'none' : 'running'), 10000,
                                      'the audio as asked');
        assert.equal(started.audio.device, query ? 'none' : 'OpenAL');
        await page.waitForTimeout(3000);
        await page.evaluate(() => window.pellora.resetFrameStats());
        await page.waitForTimeout(15000);
        const state = await summary(page);
        figures[label] = {
          framebuffer: state.framebuffer,
          heapBytes: state.heapBytes,
          fps: state.frameStats.fps,
          medianFrameMs: state.frameStats.medianFrameMs,
          medianWorkMs: state.frameStats.medianWorkMs,
          drawCalls: state.frameStats.drawCalls,
          framesMeasured: state.frameStats.measured,
          audio: state.audio.context,
          audioLatencyMs: state.audio.latencyMs,
        };
        assert.ok(state.frameStats.measured > 20, `frames were measured: ${JSON.stringify(state.frameStats)}`);
        assert.ok(state.hits > 0, 'the bot plays');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('the web build when the browser lets it down', () => {
  test('without IndexedDB the game says so and plays on in memory', async () => {
    const { base } = await startCollector('no-idb');
    const { context, page, errors } = await openPhone();
    try {
      await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }));
      const { state } = await loadGame(page, `${base}/?autoplay`);
      assert.equal(state.storage, 'memory');
      await waitFor(page, (s) => s.simulatedSeconds > state.simulatedSeconds + 3, 15000, 'play going on');
      assert.equal(errors.length, 1, `one clear message: ${errors}`);
      assert.match(errors[0], /\[BrowserStorage\] Cannot read the browser's storage .*this visit's progress is not kept/);
    } finally {
      await context.close();
    }
  });

  test('without Web Audio the game plays silently', async () => {
    const { base } = await startCollector('no-audio');
    const { context, page, errors } = await openPhone();
    try {
      await page.addInitScript(() => {
        for (const name of ['AudioContext', 'webkitAudioContext']) {
          Object.defineProperty(window, name, { value: undefined, configurable: true });
        }
      });
      const warnings = [];
      page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
      const { state } = await loadGame(page, `${base}/?autoplay`);
      assert.ok(warnings.some((w) => /\[Audio\] No audio device could be opened; the game plays without sound/.test(w)),
                `one line says so: ${warnings}`);
      assert.equal(state.audio.device, 'none');
      assert.equal(state.audio.context, 'none');
      await page.touchscreen.tap(195, 700);
      await waitFor(page, (s) => s.simulatedSeconds > state.simulatedSeconds + 3 && s.hits > 0, 20000, 'play going on');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a full storage is reported and the saves are retried until they are kept', async () => {
    const { base } = await startCollector('full');
    const { context, page, errors } = await openPhone();
    try {
      // Every write into IndexedDB fails while the page's flag says the storage is full.
      await page.addInitScript(() => {
        window.storageFull = true;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      });
      await loadGame(page, `${base}/?autoplay&unlock-tiles=1`);
      const failing = await waitFor(page, (s) => s.storageSyncsFailed > 0, 20000, 'a failed copy');
      assert.equal(failing.storageSyncs, 0);
      assert.ok(errors.some((e) => /\[BrowserStorage\] Cannot keep the saves .*QuotaExceededError|quota/i.test(e)),
                `the failure is reported: ${errors}`);
      await page.evaluate(() => { window.storageFull = false; });
      const kept = await waitFor(page, (s) => s.storageSyncs > 0, 20000, 'the retried copy');
      assert.ok(kept.simulatedSeconds > failing.simulatedSeconds, 'the game played on meanwhile');
      // What was kept is the game's state: a reload finds the opened tile.
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
      const left = await waitFor(page, (s) => s.quit && !s.storageSyncPending, 10000, 'the saves kept');
      const { state: back } = await loadGame(page, `${base}/`);
      assert.deepEqual([...back.tilesOpen].sort(), [...left.tilesOpen].sort());
    } finally {
      await context.close();
    }
  });

  test('offline, the events wait in the offline file and travel once the browser is online again', async () => {
    const { base, out } = await startCollector('offline');
    const { context, page, errors } = await openPhone();
    try {
      await loadGame(page, `${base}/?autoplay`);
      await context.setOffline(true);
      const offline = await summary(page);
      // The bot opens a tile: its event is made while the browser has no network.
      await waitFor(page, (s) => s.zonesCompleted > offline.zonesCompleted, 30000, 'a zone paid offline');
      const sentOffline = requestsOf(out).length;
      await page.waitForTimeout(2000);
      assert.equal(requestsOf(out).length, sentOffline, 'nothing is sent while offline');
      await context.setOffline(false);
      const late = () => requestsOf(out).filter((r) => r.path === '/ev' && r.status === 200)
        .flatMap((r) => JSON.parse(r.body).events).filter((e) => e.online === false);
      await waitFor(page, () => late().length > 0, 30000, 'the events made offline');
      assert.ok(late().some((e) => e.event_type === 'unlock_tile'), `the tile opened offline is reported: ${JSON.stringify(late())}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('analytics that cannot be sent leave the game playing, and a lost WebGL context comes back', async () => {
    const { base, out } = await startCollector('failing', ['--fail-rate', '1']);
    const { context, page, errors } = await openPhone();
    try {
      await loadGame(page, `${base}/?autoplay&unlock-tiles=1`);
      await waitFor(page, () => requestsOf(out).some((r) => r.path === '/ev'), 20000, 'an event batch');
      assert.ok(requestsOf(out).every((r) => r.status === 503), 'the collector refused them');

      const before = await summary(page);
      await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.loseContext = gl.getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await page.waitForTimeout(500);
      await page.evaluate(() => window.loseContext.restoreContext());
      const later = await waitFor(page, (s) => s.frames > before.frames + 30, 20000, 'frames after the restore');
      assert.ok(later.simulatedSeconds > before.simulatedSeconds);
      const shares = await colourShares(page, await page.screenshot({ path: path.join(outDir, 'restored.png') }));
      assert.ok(shares.green > 0.15, `the world is drawn again: ${JSON.stringify(shares)}`);
      // The refused batches (the browser's own line for each) and the lost context; nothing else.
      const unexpected = errors.filter((e) => !/status of 503|WebGL context away/.test(e));
      assert.deepEqual(unexpected, []);
    } finally {
      await context.close();
    }
  });
});
