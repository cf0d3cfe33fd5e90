// The web page in headless Chromium (system Chromium, WebGL through SwiftShader): seeded games
// played by real DevTools mouse and touch events at the buttons as drawn, whose event lines equal
// krodwell-sim's (also with another finger resting on the background); a game that plays itself
// with fast frames; the best score across a reload; the scores card of the games played; the
// menu's pixels against the native screenshot tool's; the letterbox; and with the extras on (as
// for a player), sounds through WebAudio at their lines, pause, typed answers and the help card,
// and the cards' words for a phone; art that cannot be fetched, or comes damaged, said so; and
// the answers meant at ratio 2 and between bars, a lost and restored context, a ?window= past
// what the browser draws, and storage damaged, unanswered or full.
//
// Environment: KRODWELL_SITE (the built site), KRODWELL_SIM, KRODWELL_SCREENSHOT,
// KRODWELL_RESOURCES, KRODWELL_PUPPETEER (puppeteer-core's folder), KRODWELL_ROOT.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import {readdirSync, readFileSync, writeFileSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {decodePng} from './png.mjs';

const env = process.env;
const puppeteer = (await import(path.join(env.KRODWELL_PUPPETEER,
    'lib/esm/puppeteer/puppeteer-core.js'))).default;

let server;
let address;
let browser;
const scratch = mkdtempSync(path.join(tmpdir(), 'krodwell-web-'));

before(async () => {
  server = spawn('python3', [path.join(env.KRODWELL_ROOT, 'scripts/serve-web.py'),
                             env.KRODWELL_SITE, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  address = await new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(String(data).trim()));
    server.once('exit', (code) => reject(new Error(`the server ended: ${code}`)));
  });
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'shell',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(scratch, {recursive: true, force: true});
});

function simLines(args) {
  const out = execFileSync(env.KRODWELL_SIM,
                           [...args, '--settings', path.join(scratch, `sim-${Date.now()}.txt`)]);
  return String(out).trim().split('\n');
}

const withoutExit = (lines) => lines.filter((line) => !line.includes('"event": "exit"'));

async function openPage(context, query, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const problems = [];
  const said = []; // every console line
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    said.push(message.text());
    if (message.text().startsWith('E/')) {
      problems.push(message.text());
    }
  });
  await page.goto(`${address}?${query}`);
  return {page, problems, said};
}

async function eventLines(page) {
  const text = await page.$eval('#events', (pre) => pre.textContent);
  return text.trim().split('\n');
}

// Steps frames until the scripted player wants to press (or the run is done), then presses
// where it wants, by the given input, as a person would; the page takes the events as any.
// `between(presses)` runs after each press's frame (with the extras: krodwellFrame steps).
async function playByHand(page, press, between) {
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  const shots = [];
  let presses = 0;
  for (;;) {
    const next = await page.evaluate(() => {
      const step = window.krodwellFrame ??
                   (() => Module.ccall('krodwell_step', 'number', ['number'], [1]));
      const advice = () => JSON.parse(Module.ccall('krodwell_advice', 'string', [], []));
      // A step that runs no frame: the run is over.
      let over = false;
      while (!over && advice().length === 0) {
        over = step() === 0;
      }
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const css = (t) => ({phase: t.phase, x: box.left + t.x * box.width / canvas.width,
                           y: box.top + t.y * box.height / canvas.height});
      return {over, touches: advice().map(css)};
    });
    if (next.over) {
      await page.waitForFunction(() => document.title === 'done', {timeout: 60000});
      return shots;
    }
    if (shots.length < 2) {
      // The menu before its play button is pressed, then the first step before its answer.
      shots.push({png: await page.screenshot(), at: next.touches[0]});
    }
    for (const touch of next.touches) {
      await press(page, touch);
    }
    await page.evaluate(() => (window.krodwellFrame ??
                               (() => Module.ccall('krodwell_step', 'number', ['number'], [1])))());
    await between?.(++presses, next.touches);
  }
}

const advice = (page) =>
    page.evaluate(() => JSON.parse(Module.ccall('krodwell_advice', 'string', [], [])));
const steps = (page, frames) => page.evaluate((n) => {
  const step = window.krodwellFrame ??
               (() => Module.ccall('krodwell_step', 'number', ['number'], [1]));
  for (let i = 0; i < n; ++i) {
    step();
  }
}, frames);

// The page out of sight and back, as the browser tells it when the tab is left and shown.
const setHidden = (page, hidden) => page.evaluate((hide) => {
  Object.defineProperty(document, 'hidden', {value: hide, configurable: true});
  Object.defineProperty(document, 'visibilityState', {value: hide ? 'hidden' : 'visible',
                                                      configurable: true});
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const byMouse = async (page, touch) => {
  if (touch.phase === 'began') {
    await page.mouse.move(touch.x, touch.y);
    await page.mouse.down();
  } else if (touch.phase === 'ended') {
    await page.mouse.move(touch.x, touch.y);
    await page.mouse.up();
  }
};

// Each press by a finger of its own: the touchscreen's touchEnd lifts the finger that went down
// first, which is not the pressing one while another finger rests.
const fingers = new WeakMap();
const byFinger = async (page, touch) => {
  if (touch.phase === 'began') {
    fingers.set(page, await page.touchscreen.touchStart(touch.x, touch.y));
  } else if (touch.phase === 'ended') {
    await fingers.get(page).end();
  }
};

// The sounds' lengths in samples (16-bit mono wave files), by cue: what WebAudio is handed.
function soundLengths() {
  const folder = path.join(env.KRODWELL_RESOURCES, 'sounds');
  const lengths = {};
  for (const cue of ['press', 'right', 'wrong', 'bite', 'gameover', 'newbest']) {
    const bytes = readFileSync(path.join(folder, `${cue}.wav`));
    const data = bytes.indexOf('data');
    lengths[cue] = bytes.readUInt32LE(data + 4) / 2;
  }
  return lengths;
}

// Before the page's own script: every WebAudio buffer started, and the audio contexts made.
// `Module.krodwellFrame()` steps one frame and keeps, for a frame that has any, the cues of its
// sound lines beside the lengths of the buffers started in it.
async function watchAudio(page) {
  await page.evaluateOnNewDocument(() => {
    window.audioStarts = [];
    window.audioContexts = [];
    window.audioFrames = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function(...args) {
      window.audioStarts.push(this.buffer.length);
      return start.apply(this, args);
    };
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) {
        super(...args);
        window.audioContexts.push(this);
      }
    };
    let lines = 0;
    let starts = 0;
    window.krodwellFrame = () => {
      const ran = Module.ccall('krodwell_step', 'number', ['number'], [1]);
      const all = document.getElementById('events').textContent.split('\n').filter((l) => l);
      const cues = all.slice(lines).filter((line) => line.includes('"event": "sound"'))
                       .map((line) => JSON.parse(line).cue);
      lines = all.length;
      if (cues.length > 0 || audioStarts.length > starts) {
        audioFrames.push({cues, starts: audioStarts.slice(starts)});
      }
      starts = audioStarts.length;
      return ran;
    };
  });
}

const stepFrames = (page, frames) =>
    page.evaluate((n) => Module.ccall('krodwell_step', 'number', ['number'], [n]), frames);
const pageView = async (page) =>
    JSON.parse(await page.evaluate(() => Module.ccall('krodwell_view', 'string', [], [])));
// A frame pixel of the canvas as a point of the page.
const pagePoint = (page, [x, y]) => page.$eval('#canvas', (canvas, x, y) => {
  const box = canvas.getBoundingClientRect();
  return {x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height};
}, x, y);
// A click as a press in one frame and its release in the next.
async function clickInFrames(page, point) {
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await stepFrames(page, 1);
  await page.mouse.up();
  await stepFrames(page, 1);
}

function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return image.data.slice(i, i + 4);
}

test('a seeded game played with the mouse gives krodwell-sim\'s lines', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=5&window=360x640&autoplay=RRRRWRRRWW&think=0.7&step=manual',
      {width: 360, height: 640});
  const shots = await playByHand(page, byMouse);
  const expected = simLines(['--seed', '5', '--window', '360x640', '--answers', 'RRRRWRRRWW',
                             '--think', '0.7']);
  assert.deepEqual(withoutExit(await eventLines(page)), withoutExit(expected));
  assert.deepEqual(problems, []);

  // The menu as drawn: its play button green where it is pressed; the first step: the answer
  // button blue beside its digits.
  const menu = decodePng(shots[0].png);
  const [mr, mg, mb] = pixel(menu, shots[0].at.x, shots[0].at.y + 20);
  assert.ok(mg > mr + 60 && mg > mb + 40, `the play button is green: ${[mr, mg, mb]}`);
  const step = decodePng(shots[1].png);
  const [r, g, b] = pixel(step, shots[1].at.x - 55, shots[1].at.y);
  assert.ok(b > r + 60 && b > g + 20, `the answer button is blue: ${[r, g, b]}`);
  // The pop-up of the game over: its light panel in the middle of the screen.
  const popup = decodePng(await page.screenshot());
  const [pr, pg, pb] = pixel(popup, 180, 200);
  assert.ok(pr > 220 && pg > 180 && pb < 200, `the pop-up's panel: ${[pr, pg, pb]}`);
  await context.close();
});

test('a seeded game played with fingers on a scaled canvas gives krodwell-sim\'s lines',
     async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=77&window=540x960&autoplay=RWRRW&think=0.5&then=close&step=manual',
      {width: 360, height: 640, hasTouch: true, isMobile: true});
  await playByHand(page, byFinger);
  const expected = simLines(['--seed', '77', '--window', '540x960', '--answers', 'RWRRW',
                             '--think', '0.5', '--then', 'close']);
  assert.deepEqual(withoutExit(await eventLines(page)), withoutExit(expected));
  assert.deepEqual(problems, []);
  await context.close();
});

test('a finger resting on the background changes nothing: the other finger\'s presses reach ' +
     'their buttons in the frames they were made in', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=77&window=540x960&autoplay=RWRRW&think=0.5&then=close&step=manual',
      {width: 360, height: 640, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  // Down beside the menu's buttons and held through the game, beside its board and buttons.
  const resting = await page.touchscreen.touchStart(12, 300);
  await playByHand(page, byFinger);
  await resting.end();
  const expected = simLines(['--seed', '77', '--window', '540x960', '--answers', 'RWRRW',
                             '--think', '0.5', '--then', 'close']);
  assert.deepEqual(withoutExit(await eventLines(page)), withoutExit(expected));
  assert.deepEqual(problems, []);
  await context.close();
});

test('a game that plays itself with fast frames, and the best score after a reload', async (t) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 320, height: 480});
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  let started = 0;
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('E/')) {
      problems.push(text);
    } else if (text.includes('first frame drawn') && started > 0) {
      t.diagnostic(`first frame ${Date.now() - started} ms after the page was asked for`);
      started = 0;
    } else if (text.includes('ms a frame')) {
      t.diagnostic(text);
    }
  });
  started = Date.now();
  await page.goto(`${address}?seed=7&window=320x480&autoplay=RRWR&then=retry,close&fast`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const lines = await eventLines(page);
  const expected = simLines(['--seed', '7', '--window', '320x480', '--answers', 'RRWR',
                             '--then', 'retry,close']);
  assert.deepEqual(lines, expected); // the exit line too: the same best score
  const best = JSON.parse(lines.at(-1)).best;
  assert.notEqual(best, '0');

  // Reloaded in the same browser, the menu's Escape key ends the run: the exit line tells the
  // best score, back from IndexedDB.
  await page.goto(`${address}?step=manual`);
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await page.evaluate(() => Module.ccall('krodwell_step', 'number', ['number'], [30]));
  await page.keyboard.press('Escape');
  await page.evaluate(() => Module.ccall('krodwell_step', 'number', ['number'], [1]));
  await page.waitForFunction(() => document.title === 'done', {timeout: 60000});
  assert.deepEqual(await eventLines(page), [`{"t": 0.5, "event": "exit", "best": "${best}"}`]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the scores button shows the games played on a card that a click or the back key takes ' +
     'down', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=7&window=360x640&autoplay=RRWR&then=retry,close&fast',
      {width: 360, height: 640});
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const played = await eventLines(page);
  assert.deepEqual(played, simLines(['--seed', '7', '--window', '360x640', '--answers', 'RRWR',
                                     '--then', 'retry,close']));
  const scores = played.map((line) => JSON.parse(line)).filter((e) => e.event === 'gameover')
                     .map((e) => e.score).sort((a, b) => b - a);
  assert.equal(scores.length, 2);

  // Reloaded: the book is back from IndexedDB.
  await page.goto(`${address}?step=manual`);
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await stepFrames(page, 60);
  const menu = (await pageView(page)).menu;
  const [scoresButton, playButton] = [menu[0], menu[1]];
  const inPanel = await pagePoint(page, [50, 320]); // inside the card's body, beside its rows
  const before = pixel(decodePng(await page.screenshot()), inPanel.x, inPanel.y);
  await clickInFrames(page, await pagePoint(page, scoresButton));
  const card = (await pageView(page)).scores;
  // The title, today's game, the two games, and no board: a plain file server serves the page.
  assert.equal(card.length, 5);
  assert.equal(card[0], 'Best games');
  assert.equal(card[1], 'Today\'s game (D)');
  scores.forEach((score, i) => {
    assert.match(card[i + 2], new RegExp(`^ ${i + 1}\\. +${score}   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$`));
  });
  assert.equal(card[4], 'Tap to close');
  const [r, g, b] = pixel(decodePng(await page.screenshot()), inPanel.x, inPanel.y);
  assert.ok(r > 230 && g > 215 && b > 190, `the card's cream body: ${[r, g, b]}`);
  assert.notDeepEqual([r, g, b], [...before].slice(0, 3));

  // A click on the play button under the card takes the card down, and the game stays on the menu.
  await clickInFrames(page, await pagePoint(page, playButton));
  assert.deepEqual((await pageView(page)).scores, []);
  await stepFrames(page, 60);
  assert.equal((await pageView(page)).menu.length, 5);
  // Up again, the back key takes it down without leaving; then the back key leaves.
  await clickInFrames(page, await pagePoint(page, scoresButton));
  assert.equal((await pageView(page)).scores.length, 5);
  await page.keyboard.press('Escape');
  await stepFrames(page, 1);
  assert.deepEqual((await pageView(page)).scores, []);
  await page.keyboard.press('Escape');
  await stepFrames(page, 1);
  await page.waitForFunction(() => document.title === 'done', {timeout: 60000});
  const lines = (await eventLines(page)).map((line) => JSON.parse(line));
  assert.deepEqual(lines.map((e) => e.call ?? e.event), ['showLeaderBoard', 'showLeaderBoard', 'exit']);
  assert.equal(lines[2].best, String(scores[0]));
  assert.deepEqual(problems, []);
  await context.close();
});

test('the menu is drawn as the native backend draws it, letterboxed in a wide window with ' +
     'bars of its sky and soil',
     async () => {
  const context = await browser.createBrowserContext();
  // A window wider than 9:16: bars at the sides, the canvas 360x640 in the middle.
  const {page, problems} = await openPage(context, 'step=manual', {width: 560, height: 640});
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await page.evaluate(() => Module.ccall('krodwell_step', 'number', ['number'], [60]));
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height, pixels: [c.width, c.height]};
  });
  assert.deepEqual(box, {x: 100, y: 0, width: 360, height: 640, pixels: [360, 640]});
  const shot = decodePng(await page.screenshot());
  // The bars carry on the sky above the game's ground line (0.49 of the height) and the soil
  // below it, as the desktop's do.
  const sky = [92, 184, 237];
  const soil = [107, 71, 38];
  assert.deepEqual([...pixel(shot, 50, 100)].slice(0, 3), sky);
  assert.deepEqual([...pixel(shot, 510, 300)].slice(0, 3), sky);
  assert.deepEqual([...pixel(shot, 50, 330)].slice(0, 3), soil);
  assert.deepEqual([...pixel(shot, 510, 600)].slice(0, 3), soil);

  const reference = path.join(scratch, 'menu.png');
  execFileSync(env.KRODWELL_SCREENSHOT, ['--scene', 'menu', '--time', '1', '--size', '360x640',
                                         '--resources', env.KRODWELL_RESOURCES,
                                         '--out', reference]);
  const native = decodePng(readFileSync(reference));
  let difference = 0;
  for (let y = 0; y < 640; ++y) {
    for (let x = 0; x < 360; ++x) {
      const a = pixel(shot, x + 100, y);
      const b = pixel(native, x, y);
      difference += Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
    }
  }
  const mean = difference / (360 * 640 * 3);
  assert.ok(mean < 3, `mean difference from the native menu: ${mean.toFixed(2)} of 255`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a shared link\'s own query keys are left alone: the page reaches its menu; a bad test ' +
     'value says why on the page instead of a black canvas', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 390, height: 844});
  const logs = [];
  page.on('console', (message) => logs.push(message.text()));
  for (const query of ['fbclid=x', 'utm_source=share&ref=homescreen&step=manual']) {
    logs.length = 0;
    await page.goto(`${address}?${query}`);
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    if (query.includes('step=manual')) {
      await stepFrames(page, 60);
    } else {
      await page.waitForFunction(
          () => JSON.parse(Module.ccall('krodwell_view', 'string', [], [])).menu.some((p) => p),
          {timeout: 30000});
    }
    const view = await pageView(page);
    assert.ok(view.menu.some((point) => point !== null), `${query}: ${JSON.stringify(view)}`);
    // A 390x844 phone: the 9:16 frame is 390x693, its bars above and below sky and soil.
    const phone = decodePng(await page.screenshot());
    assert.deepEqual([...pixel(phone, 195, 30)].slice(0, 3), [92, 184, 237]);
    assert.deepEqual([...pixel(phone, 195, 815)].slice(0, 3), [107, 71, 38]);
    const left = logs.filter((line) => line.includes('query keys left alone'));
    assert.equal(left.length, 1, logs.join('\n'));
    assert.ok(!logs.some((line) => line.startsWith('E/')), logs.join('\n'));
    assert.equal(await page.$eval('#error', (box) => box.hidden), true);
  }
  await page.goto(`${address}?fbclid=x&seed=soon`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 60000});
  const error = await page.$eval('#error', (box) => {
    const r = box.getBoundingClientRect();
    return {hidden: box.hidden, text: box.textContent, width: r.width, height: r.height,
            left: r.left, top: r.top};
  });
  assert.equal(error.hidden, false);
  assert.match(error.text, /seed wants a whole number.*"soon"/);
  assert.ok(error.width > 100 && error.height > 40, JSON.stringify(error));
  // Readable: light words on a mid grey (its padding, above the words), not the black of an
  // empty canvas.
  const shot = decodePng(await page.screenshot());
  assert.deepEqual([...pixel(shot, error.left + 20, error.top + 10)].slice(0, 3), [64, 64, 64]);
  await context.close();
});

test('after the first visit the page starts offline, from the service worker\'s cache',
     async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(context, 'step=manual', {width: 360, height: 640});
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  // The release's cache holds every file of the site (and the folder itself, for index.html).
  const files = readdirSync(env.KRODWELL_SITE, {recursive: true, withFileTypes: true})
                    .filter((entry) => entry.isFile() && entry.name !== 'sw.js').length + 1;
  await page.waitForFunction(async (files) => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((name) => name.startsWith('krodwell-'));
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === files;
  }, {timeout: 60000}, files);
  await page.setOfflineMode(true);
  await page.goto(`${address}?step=manual`);
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  assert.equal(await page.evaluate(() => Module.ccall('krodwell_step', 'number', ['number'],
                                                      [10])), 10);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with the extras on, a game paused by P and by hiding the page gives krodwell-sim ' +
     '--extras\'s lines, each sound started in WebAudio in the frame of its line', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 360, height: 640});
  await watchAudio(page);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${address}?seed=5&window=360x640&autoplay=RRRRWRRRWW&think=0.7&step=manual` +
                  '&extras=on');
  const quiet = async (pause, resume, taken) => {
    assert.deepEqual(await advice(page), []); // the player waits: no press is due
    const before = await eventLines(page);
    await pause();
    await steps(page, 600); // ten seconds: the think time would have pressed, the worm bitten
    assert.deepEqual(await advice(page), []);
    assert.deepEqual(await eventLines(page), before);
    await resume(taken);
    await steps(page, 1);
  };
  await playByHand(page, byMouse, async (presses, touches) => {
    if (presses === 3) {
      await page.waitForFunction(() => audioContexts[0].state === 'running', {timeout: 10000});
      // A click on the answer just pressed takes the card down and reaches nothing.
      await quiet(() => page.keyboard.press('p'),
                  (at) => page.mouse.click(at.x, at.y), touches[0]);
    } else if (presses === 2) {
      // The browser suspends the audio (as a phone does on a call) after the first gesture has
      // been spent on starting it: the next click starts it again.
      await page.evaluate(() => audioContexts[0].suspend());
      assert.equal(await page.evaluate(() => audioContexts[0].state), 'suspended');
    } else if (presses === 6) {
      await quiet(async () => {
        await setHidden(page, true);
        await setHidden(page, false);
      }, () => page.keyboard.press('x'));
    }
  });
  const expected = simLines(['--seed', '5', '--window', '360x640', '--answers', 'RRRRWRRRWW',
                             '--think', '0.7', '--extras']);
  const lines = await eventLines(page);
  assert.deepEqual(withoutExit(lines), withoutExit(expected));
  assert.ok(lines.some((line) => line.includes('"cue": "newbest"')));

  const lengths = soundLengths();
  const audio = await page.evaluate(() => ({frames: audioFrames,
                                            states: audioContexts.map((c) => c.state)}));
  assert.deepEqual(audio.states, ['running']);
  assert.equal(audio.frames.flatMap((f) => f.cues).length,
               lines.filter((line) => line.includes('"event": "sound"')).length);
  for (const frame of audio.frames) {
    assert.deepEqual(frame.starts, frame.cues.map((cue) => lengths[cue]), frame.cues.join());
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('typed answers (digits, minus, Backspace, Enter) press the answers meant, and ' +
     'krodwell-sim --extras plays the page\'s input to the same lines', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=5&window=360x640&autoplay=RWRRW&think=0.7&then=close&step=manual&extras=on',
      {width: 360, height: 640});
  const script = 'RWRRW';
  const meant = [];
  let edits = 0;
  let typedStep = 0;
  await playByHand(page, async (page, touch) => {
    if (touch.phase !== 'began') {
      return;
    }
    const lines = (await eventLines(page)).filter((line) => line && !line.includes('"sound"'));
    const last = lines.length > 0 ? JSON.parse(lines.at(-1)) : null;
    if (last === null) {
      await page.keyboard.press('Enter'); // play, on the menu
    } else if (last.event === 'step') {
      if (last.n === typedStep) {
        return; // typed: its press lands in the coming frames, while the player still asks
      }
      typedStep = last.n;
      const value = script[meant.length] === 'R' ?
          last.right : last.answers.find((answer) => answer !== last.right);
      meant.push(value);
      // A character that two answers begin with waits: typed and taken back, it presses nothing.
      const values = [...new Set(last.answers)].map(String);
      const shared = values.map((v) => v[0])
                         .find((c) => values.filter((v) => v[0] === c).length > 1);
      if (shared !== undefined) {
        await page.keyboard.press(shared);
        await page.keyboard.press('Backspace');
        ++edits;
      }
      for (const c of String(value)) {
        await page.keyboard.press(c);
      }
      await page.keyboard.press('Enter');
    } else {
      await byMouse(page, touch); // the pop-up's close
      await byMouse(page, {...touch, phase: 'ended'});
    }
  });
  const lines = await eventLines(page);
  const answers = lines.map((line) => JSON.parse(line)).filter((e) => e.event === 'answer');
  assert.deepEqual(answers.map((a) => a.value), meant);
  assert.deepEqual(answers.map((a) => a.correct), [...script].map((letter) => letter === 'R'));
  assert.ok(meant.some((value) => value < 0), 'a minus was typed');
  assert.ok(edits > 0, 'a character was taken back');

  const replay = path.join(scratch, 'typed.replay');
  writeFileSync(replay, await page.evaluate(() => Module.ccall('krodwell_replay', 'string', [],
                                                               [])));
  const replayed = String(execFileSync(env.KRODWELL_SIM, ['--replay', replay, '--extras']));
  assert.deepEqual(withoutExit(lines), withoutExit(replayed.trim().split('\n')));
  assert.deepEqual(problems, []);
  await context.close();
});

test('a player\'s first visit shows the help card, which a click takes down pressing nothing; ' +
     'the card seen and the sound turned off with M are kept after a reload', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 360, height: 640});
  await watchAudio(page);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const visit = async () => {
    await page.goto(`${address}?window=360x640&step=manual&extras=on`);
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    await steps(page, 60);
  };
  const lines = async () => (await eventLines(page)).filter((line) => line);

  await visit();
  const card = decodePng(await page.screenshot());
  await page.mouse.click(180, 320);
  await steps(page, 60);
  assert.deepEqual(await lines(), []); // nothing pressed, nothing sounded
  const menu = decodePng(await page.screenshot());
  let difference = 0;
  for (let i = 0; i < card.data.length; i += 4) {
    difference += Math.abs(card.data[i] - menu.data[i]) + Math.abs(card.data[i + 1] - menu.data[i + 1]);
  }
  assert.ok(difference / (card.data.length / 2) > 20, 'the card covers the menu');
  // Written back to the browser at once: a player closes the tab with no game over to save it.
  await page.keyboard.press('m');
  await steps(page, 1);
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/krodwell');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const read = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                       .get('/krodwell/settings.txt');
      read.onsuccess = () => {
        const text = read.result ? new TextDecoder().decode(read.result.contents) : '';
        open.result.close();
        resolve(text.includes('sound=off') && text.includes('help_seen=1'));
      };
    };
  }), {timeout: 10000, polling: 100});

  // No card now (Enter would only take it down) and no sound (the press would have one).
  await visit();
  await page.keyboard.press('Enter');
  await steps(page, 60);
  const events = (await lines()).map((line) => JSON.parse(line).event);
  assert.deepEqual(events, ['step']);
  assert.deepEqual(await page.evaluate(() => audioStarts), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone the cards say tap and no Enter cap shows; a key brings the keyboard\'s back; ' +
     'held sideways it is asked to turn upright',
     async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(context, 'window=360x640&step=manual&extras=on',
                                          {width: 360, height: 640, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await steps(page, 30);
  assert.equal((await pageView(page)).card, 'help-touch.png');
  const finger = await page.touchscreen.touchStart(180, 320);
  await steps(page, 1);
  await finger.end();
  await steps(page, 30);
  let view = await pageView(page);
  assert.equal(view.card, '');
  assert.equal(view.enterHint, false);
  assert.equal(view.menu.length, 5);

  await page.keyboard.press('p');
  await steps(page, 1);
  assert.equal((await pageView(page)).card, 'paused.png');
  await page.keyboard.press('p');
  await steps(page, 2);
  view = await pageView(page);
  assert.equal(view.card, '');
  assert.equal(view.enterHint, true);
  // A finger again: the cap goes.
  const again = await page.touchscreen.touchStart(12, 300);
  await steps(page, 1);
  await again.end();
  await steps(page, 2);
  assert.equal((await pageView(page)).enterHint, false);
  // Held sideways, the phone is asked to turn upright; upright again, the card goes.
  await page.setViewport({width: 844, height: 390, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => innerWidth > innerHeight);
  await steps(page, 2);
  assert.equal((await pageView(page)).card, 'turnphone.png');
  await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => innerWidth < innerHeight);
  await steps(page, 2);
  assert.equal((await pageView(page)).card, '');
  assert.deepEqual(await eventLines(page).then((lines) => lines.filter((line) => line)), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('without WebAudio the page says so in one line and its game plays on, silent', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 320, height: 480});
  await page.evaluateOnNewDocument(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  const said = [];
  page.on('console', (message) => {
    if (message.text().includes('audio')) {
      said.push(message.text());
    }
  });
  await page.goto(`${address}?seed=7&window=320x480&autoplay=RRWR&then=retry,close&fast&extras=on`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const expected = simLines(['--seed', '7', '--window', '320x480', '--answers', 'RRWR',
                             '--then', 'retry,close', '--extras']);
  assert.deepEqual(await eventLines(page), expected);
  assert.deepEqual(said, ['W/audio: no audio device: the game plays silent']);
  await context.close();
});

test('art that cannot be fetched, or comes damaged, stops the start with a line saying which ' +
     'and why, on the page too', async () => {
  const name = 'krodwell-480X320_KT.data';
  const cases = [
    [{status: 404, body: 'gone'}, `${name} could not be fetched: the server answered 404`],
    [{status: 200, body: 'krodwell-data 1\nfonts/a.fnt 5\nend\nab'},
     `${name} is damaged: fonts/a.fnt: the package ends 3 bytes before the file does`],
    [{status: 200, body: '<html>a page</html>'},
     `${name} is damaged: line 1: not a data package (it does not begin with "krodwell-data 1")`],
  ];
  for (const [answer, why] of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 320, height: 480});
    await page.setRequestInterception(true);
    page.on('request', (request) => request.url().endsWith('.data')
        ? request.respond({...answer, contentType: 'application/octet-stream'})
        : request.continue());
    await page.goto(`${address}?seed=7&window=320x480&autoplay=R&fast`);
    await page.waitForFunction(() => document.title === 'done', {timeout: 60000});
    const lines = await eventLines(page);
    assert.equal(lines.length, 1);
    assert.ok(lines[0].startsWith(`krodwell: ${why}`), lines[0]);
    const shown = await page.$eval('#error', (note) => note.textContent);
    assert.ok(shown.startsWith(`The game could not start: ${why}`), shown);
    await context.close();
  }
});

test('a write back that IndexedDB never answers (it throws inside, as a damaged entry makes it) ' +
     'is told in one W/storage line, and the game plays on', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 320, height: 480});
  await page.evaluateOnNewDocument(() => {
    IDBObjectStore.prototype.put = function () {
      throw new Error('a damaged entry');
    };
  });
  const said = [];
  page.on('console', (message) => {
    if (message.text().startsWith('W/storage')) {
      said.push(message.text());
    }
  });
  await page.goto(`${address}?seed=7&window=320x480&autoplay=RRWR&then=retry,close&fast`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const expected = simLines(['--seed', '7', '--window', '320x480', '--answers', 'RRWR',
                             '--then', 'retry,close']);
  assert.deepEqual(await eventLines(page), expected);
  assert.equal(said.length, 1, said.join('\n'));
  assert.match(said[0], /^W\/storage: the browser refused to keep the data \(.+\): this visit's best score stays in memory$/);
  await context.close();
});

// A screenshot's mean difference from another, per channel, in 0 to 255.
function meanDifference(a, b) {
  let difference = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    difference += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
                  Math.abs(a.data[i + 2] - b.data[i + 2]);
  }
  return difference / (a.data.length / 4 * 3);
}

test('the game presses the answers meant at device-pixel ratio 2 and in windows not of the ' +
     'game\'s shape, where the canvas stands in bars', async () => {
  const cases = [
    // Bars at the sides: the canvas's origin is 120 px from the window's.
    {viewport: {width: 600, height: 640}, frame: [360, 640], box: [120, 0], press: byMouse},
    // Twice the pixels of its CSS size, with bars above and below, pressed by a finger.
    {viewport: {width: 360, height: 800, deviceScaleFactor: 2, hasTouch: true, isMobile: true},
     frame: [720, 1280], box: [0, 80], press: byFinger},
    {viewport: {width: 500, height: 640, deviceScaleFactor: 2}, frame: [720, 1280],
     box: [70, 0], press: byMouse},
  ];
  for (const {viewport, frame, box, press} of cases) {
    const context = await browser.createBrowserContext();
    const {page, problems} = await openPage(
        context, 'seed=77&autoplay=RWRRW&think=0.5&then=close&step=manual', viewport);
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    const canvas = await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return {pixels: [c.width, c.height], box: [r.left, r.top]};
    });
    assert.deepEqual(canvas, {pixels: frame, box}, JSON.stringify(viewport));
    await playByHand(page, press);
    const expected = simLines(['--seed', '77', '--window', frame.join('x'), '--answers', 'RWRRW',
                               '--think', '0.5', '--then', 'close']);
    assert.deepEqual(withoutExit(await eventLines(page)), withoutExit(expected),
                     JSON.stringify(viewport));
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// The next console line with `text` in it, once the page says it (a page that says nothing of
// the kind fails the test in a minute rather than holding it).
const nextSaid = (page, text) => new Promise((resolve, reject) => {
  const silent = setTimeout(() => reject(new Error(`the page never said "${text}"`)), 60000);
  const listen = (message) => {
    if (message.text().includes(text)) {
      clearTimeout(silent);
      page.off('console', listen);
      resolve(message.text());
    }
  };
  page.on('console', listen);
});

test('a lost drawing context pauses the game; given back, every picture is drawn again and ' +
     'the game goes on to krodwell-sim\'s lines', async () => {
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(
      context, 'seed=5&window=360x640&autoplay=RRRRWRRRWW&think=0.7&step=manual',
      {width: 360, height: 640});
  const said = [];
  // The extension, asked for while there is a context (a lost one gives none).
  const loseContext = (lose) => page.evaluate((lose) => {
    window.loser ??= document.getElementById('canvas').getContext('webgl')
                         .getExtension('WEBGL_lose_context');
    lose ? loser.loseContext() : loser.restoreContext();
  }, lose);
  let losses = 0;
  await playByHand(page, byMouse, async (presses) => {
    if (presses !== 3 && presses !== 7) {
      return; // on a step, and on the next one after a bite
    }
    ++losses;
    const shown = decodePng(await page.screenshot());
    const lines = await eventLines(page);
    const lost = nextSaid(page, 'drawing context');
    await loseContext(true);
    said.push(await lost);
    // Ten seconds of frames asked for: none runs, so nothing moves on.
    assert.equal(await stepFrames(page, 600), 0);
    assert.deepEqual(await eventLines(page), lines);
    const back = nextSaid(page, 'drawing context');
    await loseContext(false);
    said.push(await back);
    assert.equal(await stepFrames(page, 1), 1);
    // The picture of before the loss, a frame on: every texture and kept scene made again.
    const difference = meanDifference(shown, decodePng(await page.screenshot()));
    assert.ok(difference < 2, `mean difference after the context came back: ${difference}`);
  });
  assert.equal(losses, 2);
  const expected = simLines(['--seed', '5', '--window', '360x640', '--answers', 'RRRRWRRRWW',
                             '--think', '0.7']);
  assert.deepEqual(withoutExit(await eventLines(page)), withoutExit(expected));
  const pair = ['W/web: the drawing context was lost: the game waits until the browser gives it back',
                'I/web: the drawing context is back: every picture is made again'];
  assert.deepEqual(said, [...pair, ...pair]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a ?window= larger than the browser draws is cut down to it, keeping its shape, and said ' +
     'in one line', async () => {
  for (const asked of ['8192x8192', '16384x9000']) {
    const context = await browser.createBrowserContext();
    const {page, problems, said} = await openPage(context, `window=${asked}&step=manual`,
                                                  {width: 360, height: 640});
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    const lines = said.filter((line) => line.includes('?window='));
    assert.equal(lines.length, 1, said.join('\n'));
    const line = lines[0];
    const drawn = await page.$eval('#canvas', (c) => {
      const gl = c.getContext('webgl');
      return {pixels: [c.width, c.height], buffer: [gl.drawingBufferWidth, gl.drawingBufferHeight],
              sides: [...gl.getParameter(gl.MAX_VIEWPORT_DIMS)]};
    });
    const [width, height] = drawn.pixels;
    const sides = drawn.sides.join('x');
    assert.equal(line, `W/web: ?window=${asked} is larger than this browser can draw (sides up ` +
                       `to ${sides}, 4096x4096 pixels in all): the game draws at ${width}x${height}`);
    // Every pixel of the frame is in the drawing buffer, and the frame keeps the shape asked.
    assert.deepEqual(drawn.buffer, drawn.pixels);
    assert.ok(width * height <= 4096 * 4096 && width > 4000, `${width}x${height}`);
    const [w, h] = asked.split('x').map(Number);
    assert.ok(Math.abs(width / height - w / h) < 1 / height, `${width}x${height}`);
    assert.equal(await stepFrames(page, 2), 2);
    assert.ok((await pageView(page)).menu.length > 0);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

// The page's IndexedDB entries, by path: their timestamps as the page's script sees them.
const storedTimes = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/krodwell');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const all = {};
    const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    store.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) {
        open.result.close();
        resolve(all);
        return;
      }
      const time = cursor.value.timestamp;
      all[cursor.key] = time instanceof Date && !isNaN(time.getTime()) ? {date: time.getTime()}
                                                                       : {other: String(time)};
      cursor.continue();
    };
  };
}));

test('entries whose timestamps are no dates are read in and replaced by sound ones at the next ' +
     'save; a full quota is told in one W/storage line', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 320, height: 480});
  const said = [];
  page.on('console', (message) => {
    if (message.text().startsWith('W/storage')) {
      said.push(message.text());
    }
  });
  const play = async () => {
    await page.goto(`${address}?seed=7&window=320x480&autoplay=RRWR&then=retry,close&fast`);
    await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
    return eventLines(page);
  };
  const expected = simLines(['--seed', '7', '--window', '320x480', '--answers', 'RRWR',
                             '--then', 'retry,close']);
  assert.deepEqual(await play(), expected);
  const best = JSON.parse(expected.at(-1)).best;
  const book = '/krodwell/scores.txt';
  const settings = '/krodwell/settings.txt';
  // Damaged as another program could leave them: a date that is none (IDBFS would not read the
  // entry in), and a number (IDBFS would throw at every write back).
  const damage = {[settings]: 'NaN', [book]: 1700000000000};
  await page.evaluate((damage) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/krodwell');
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const [path, time] of Object.entries(damage)) {
        store.get(path).onsuccess = (event) => {
          const entry = event.target.result;
          entry.timestamp = time === 'NaN' ? new Date(NaN) : time;
          store.put(entry, path);
        };
      }
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), damage);
  const damaged = await storedTimes(page);
  assert.deepEqual(damaged[settings], {other: 'Invalid Date'});
  assert.deepEqual(damaged[book], {other: '1700000000000'});

  // Read in all the same (the best score is there), and written back whole.
  const again = await play();
  assert.deepEqual(again.at(-1), expected.at(-1));
  assert.equal(JSON.parse(again.at(-1)).best, best);
  // The same games, where the best kept makes no new one.
  assert.deepEqual(again, expected.filter((line) => !line.includes('submitScore')));
  const repaired = await storedTimes(page);
  assert.deepEqual(Object.keys(repaired).sort(), Object.keys(damaged).sort());
  for (const [path, time] of Object.entries(repaired)) {
    assert.ok(time.date !== undefined, `${path}: ${JSON.stringify(time)}`);
  }
  assert.ok(repaired[book].date > 0, 'the book, written at the game over, replaced');
  assert.deepEqual(said, []);

  await context.close();

  // No room for this page from its first visit on: the game plays on, and the write back's
  // refusal is told once.
  const full = await browser.createBrowserContext();
  const fullPage = await full.newPage();
  await fullPage.setViewport({width: 320, height: 480});
  const devtools = await fullPage.createCDPSession();
  await devtools.send('Storage.overrideQuotaForOrigin',
                      {origin: new URL(address).origin, quotaSize: 1});
  const refused = nextSaid(fullPage, 'W/storage');
  const fullSaid = [];
  fullPage.on('console', (message) => {
    if (message.text().startsWith('W/storage')) {
      fullSaid.push(message.text());
    }
  });
  await fullPage.goto(`${address}?seed=7&window=320x480&autoplay=RRWR&then=retry,close&fast`);
  await fullPage.waitForFunction(() => document.title === 'done', {timeout: 120000});
  assert.deepEqual(await eventLines(fullPage), expected);
  await refused; // the page may be done before its line has come this far
  assert.equal(fullSaid.length, 1, fullSaid.join('\n'));
  assert.match(fullSaid[0], /^W\/storage: the browser refused to keep the data \(.*Quota.*\): this visit's best score stays in memory$/);
  await full.close();
});
