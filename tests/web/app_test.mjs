// The page as an installed web app, in headless Chromium: the service worker keeps one release
// whole (release A, then B served in its place: A whole until the notice is tapped, then B
// whole, never a mix); the live region reads out each step's question as the board shows it, the
// outcomes and the game over; a phone buzzes at the right and wrong answers' sound cues; its
// first tap asks for the whole screen, upright; with less motion asked for, the new best's
// ribbon comes without growing in; the manifest, icons and meta make it installable and leave
// zooming to the player.
//
// Environment: KRODWELL_SITE (the built site), KRODWELL_PUPPETEER (puppeteer-core's folder),
// KRODWELL_ROOT.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import {appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync,
        writeFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import path from 'node:path';

const env = process.env;
const puppeteer = (await import(path.join(env.KRODWELL_PUPPETEER,
    'lib/esm/puppeteer/puppeteer-core.js'))).default;

let browser;
const servers = [];
const scratch = mkdtempSync(path.join(tmpdir(), 'krodwell-app-'));

// Serves a folder on 127.0.0.1; its address.
async function serve(folder) {
  const server = spawn('python3', [path.join(env.KRODWELL_ROOT, 'scripts/serve-web.py'), folder,
                                   '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  servers.push(server);
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(String(data).trim()));
    server.once('exit', (code) => reject(new Error(`the server ended: ${code}`)));
  });
}

before(async () => {
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'shell',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
});

after(async () => {
  await browser?.close();
  servers.forEach((server) => server.kill());
  rmSync(scratch, {recursive: true, force: true});
});

async function openPage(context, url, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.text().startsWith('E/')) {
      problems.push(message.text());
    }
  });
  await page.goto(url);
  return {page, problems};
}

const stepFrames = (page, frames) =>
    page.evaluate((n) => Module.ccall('krodwell_step', 'number', ['number'], [n]), frames);
const eventLines = (page) => page.$eval('#events', (pre) => pre.textContent.trim().split('\n')
                                                                 .filter((line) => line));
// Steps frames until the scripted player wants to press, presses there with the mouse, and so
// on until the run is over or the game over comes.
async function playByMouse(page) {
  for (;;) {
    const next = await page.evaluate(() => {
      const advice = () => JSON.parse(Module.ccall('krodwell_advice', 'string', [], []));
      const over = () => document.getElementById('events').textContent.includes('"gameover"');
      let ran = 1;
      while (ran > 0 && !over() && advice().length === 0) {
        ran = Module.ccall('krodwell_step', 'number', ['number'], [1]);
      }
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {done: ran === 0 || over(),
              touches: advice().map((t) => ({phase: t.phase,
                                             x: box.left + t.x * box.width / canvas.width,
                                             y: box.top + t.y * box.height / canvas.height}))};
    });
    if (next.done) {
      return;
    }
    for (const touch of next.touches) {
      await page.mouse.move(touch.x, touch.y);
      await (touch.phase === 'began' ? page.mouse.down() : page.mouse.up());
    }
    await stepFrames(page, 1);
  }
}
const spoken = (page) => page.$eval('#spoken', (region) => region.textContent);

// Every file of a site, by name, with the hash of its bytes.
function hashes(folder) {
  const out = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, {withFileTypes: true})) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(file);
      } else {
        out[path.relative(folder, file)] =
            createHash('sha256').update(readFileSync(file)).digest('hex');
      }
    }
  };
  walk(folder);
  return out;
}

// A second release of the site: every file changed in a way that keeps it working (a comment, a
// custom wasm section, bytes past the end of a picture, a file more in a data package), then
// sealed anew.
function releaseB(siteA, siteB) {
  cpSync(siteA, siteB, {recursive: true});
  for (const name of Object.keys(hashes(siteB))) {
    const file = path.join(siteB, name);
    if (name === 'sw.js') {
      continue;
    } else if (name.endsWith('.html')) {
      appendFileSync(file, '<!-- release B -->\n');
    } else if (name.endsWith('.js')) {
      appendFileSync(file, '\n;self.krodwellRelease = \'B\';\n');
    } else if (name.endsWith('.webmanifest') || name.endsWith('.json')) {
      const json = JSON.parse(readFileSync(file, 'utf8'));
      json.krodwell_release = 'B';
      writeFileSync(file, JSON.stringify(json));
    } else if (name.endsWith('.data')) {
      // A tier's package (platform/web/DataPackage.hpp), which takes no stray bytes: one more
      // file in its index, and that file's bytes at its end.
      const bytes = readFileSync(file);
      const index = bytes.indexOf('\nend\n') + 1;
      writeFileSync(file, Buffer.concat([bytes.subarray(0, index), Buffer.from('release-B.txt 9\n'),
                                         bytes.subarray(index), Buffer.from('release B')]));
    } else if (name.endsWith('.wasm')) {
      // A custom section (id 0): its size, then its name's length, the name, the payload.
      appendFileSync(file, Buffer.from([0, 9, 7, ...Buffer.from('releaseB')]));
    } else {
      appendFileSync(file, Buffer.from('release B'));
    }
  }
  execFileSync('python3', [path.join(env.KRODWELL_ROOT, 'scripts/seal-site.py'), siteB,
                           path.join(env.KRODWELL_ROOT, 'platform/web/site/sw.js')]);
}

// Which release the page sees: each file of the release as the page fetches it (through the
// service worker) compared with A's and B's bytes, and the release the running program is from.
async function seenRelease(page, a, b) {
  const names = Object.keys(a).filter((name) => name !== 'sw.js');
  const seen = await page.evaluate(async (names) => {
    const out = {};
    for (const name of names) {
      const bytes = await (await fetch(name)).arrayBuffer();
      out[name] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
                      .map((x) => x.toString(16).padStart(2, '0')).join('');
    }
    return {out, ran: self.krodwellRelease ?? 'A'};
  }, names);
  const of = names.map((name) => seen.out[name] === a[name] ? 'A' :
                                 seen.out[name] === b[name] ? 'B' : `neither (${name})`);
  const all = [...new Set([...of, seen.ran])];
  return all.length === 1 ? all[0] : `a mix: ${JSON.stringify(of)}, ran ${seen.ran}`;
}

test('a new release is taken whole once its notice is tapped, never mixed with the old one',
     async () => {
  const served = path.join(scratch, 'served');
  const siteB = path.join(scratch, 'release-b');
  cpSync(env.KRODWELL_SITE, served, {recursive: true});
  releaseB(env.KRODWELL_SITE, siteB);
  const a = hashes(served);
  const b = hashes(siteB);
  assert.equal(Object.keys(a).sort().join(), Object.keys(b).sort().join());
  for (const name of Object.keys(a)) {
    assert.notEqual(a[name], b[name], `${name} is the same in both releases`);
  }
  const address = await serve(served);
  const context = await browser.createBrowserContext();
  const {page, problems} = await openPage(context, address, {width: 360, height: 640});
  // The first visit installs release A; the next is served by it.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.equal(await seenRelease(page, a, b), 'A');

  // B goes up in A's place: the next visit still runs A, whole, while B is fetched in the
  // background, and then the notice shows.
  rmSync(served, {recursive: true});
  cpSync(siteB, served, {recursive: true});
  await page.reload();
  await page.waitForSelector('#update:not([hidden])', {timeout: 60000});
  assert.equal(await page.$eval('#update', (notice) => notice.textContent),
               'A new version is ready: tap to reload');
  assert.equal(await seenRelease(page, a, b), 'A');
  // A reload without the tap changes nothing.
  await page.reload();
  await page.waitForSelector('#update:not([hidden])', {timeout: 60000});
  assert.equal(await seenRelease(page, a, b), 'A');
  // A second tab of A shows the notice too.
  const other = await openPage(context, address, {width: 360, height: 640});
  await other.page.waitForSelector('#update:not([hidden])', {timeout: 60000});

  await page.bringToFront();
  await Promise.all([page.waitForNavigation(), page.click('#update')]);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.equal(await seenRelease(page, a, b), 'B');
  assert.equal(await page.$eval('#update', (notice) => notice.hidden), true);
  // The other tab's notice, tapped after the first took the new release, still reloads into it.
  await other.page.bringToFront();
  await Promise.all([other.page.waitForNavigation(), other.page.click('#update')]);
  await other.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.equal(await seenRelease(other.page, a, b), 'B');
  assert.equal(await other.page.$eval('#update', (notice) => notice.hidden), true);
  assert.deepEqual(other.problems, []);
  // Only B's cache is left.
  const caches = await page.evaluate(() => caches.keys());
  assert.equal(caches.length, 1, caches.join());
  assert.deepEqual(problems, []);
  await context.close();
});

let address;
const site = async () => address ??= await serve(env.KRODWELL_SITE);

test('the page installs as an app: its manifest, icons and description, and it lets the player zoom',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${await site()}?step=manual`);
  const seen = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifestUrl = new URL(link.getAttribute('href'), location.href);
    const manifest = await (await fetch(manifestUrl)).json();
    const resolve = (url) => new URL(url, manifestUrl).href;
    // Each icon as the browser decodes it: its size and how much of it is see-through.
    const icons = [];
    for (const icon of manifest.icons) {
      const image = new Image();
      image.src = resolve(icon.src);
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context2d = canvas.getContext('2d');
      context2d.drawImage(image, 0, 0);
      const pixels = context2d.getImageData(0, 0, canvas.width, canvas.height).data;
      let clear = 0;
      for (let i = 3; i < pixels.length; i += 4) {
        clear += pixels[i] < 255 ? 1 : 0;
      }
      icons.push({sizes: icon.sizes, purpose: icon.purpose ?? 'any',
                  decoded: `${image.naturalWidth}x${image.naturalHeight}`, clear});
    }
    const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
    return {
      id: manifest.id === undefined ? null : resolve(manifest.id),
      scope: manifest.scope === undefined ? null : resolve(manifest.scope),
      start: resolve(manifest.start_url),
      display: manifest.display,
      orientation: manifest.orientation,
      icons,
      description: meta('description'),
      viewport: meta('viewport'),
      touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      page: location.origin + location.pathname,
    };
  });
  assert.equal(seen.id, seen.page);
  assert.equal(seen.scope, seen.page);
  assert.ok(seen.start.startsWith(seen.scope), `${seen.start} lies outside ${seen.scope}`);
  assert.deepEqual([seen.display, seen.orientation], ['fullscreen', 'portrait']);
  for (const icon of seen.icons) {
    assert.equal(icon.decoded, icon.sizes, `an icon said to be ${icon.sizes}`);
  }
  // A launcher cuts a maskable icon to its own shape: it must fill its square, at 512 at least.
  const maskable = seen.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
  assert.ok(maskable.some((icon) => Number(icon.sizes.split('x')[0]) >= 512),
            JSON.stringify(seen.icons));
  for (const icon of maskable) {
    assert.equal(icon.clear, 0, `the maskable ${icon.sizes} icon has see-through pixels`);
  }
  assert.ok(seen.description && seen.description.length >= 50, seen.description);
  // Zooming is the player's: no cap on the scale and no refusal; the game's canvas alone keeps
  // every touch for itself.
  const viewport = Object.fromEntries(seen.viewport.split(',').map((part) =>
      part.trim().split('=').map((word) => word.trim().toLowerCase())));
  assert.ok(!['no', '0'].includes(viewport['user-scalable']), seen.viewport);
  assert.ok(!('maximum-scale' in viewport) || Number(viewport['maximum-scale']) >= 5,
            seen.viewport);
  assert.equal(seen.touchAction, 'none');
  await context.close();
});

test('the live region reads out each step as the board shows it, the outcomes and the end',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 320, height: 480});
  // Every text the region is given, in order, as a screen reader is told of them.
  await page.evaluateOnNewDocument(() => {
    window.spokenTexts = [];
    document.addEventListener('DOMContentLoaded', () => {
      new MutationObserver((records) => {
        for (const record of records) {
          for (const node of record.addedNodes) {
            window.spokenTexts.push(node.textContent);
          }
        }
      }).observe(document.getElementById('spoken'), {childList: true});
    });
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${await site()}?seed=7&window=320x480&autoplay=RW&think=0.5&then=close&fast`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const region = await page.$eval('#spoken', (node) => [node.getAttribute('aria-live'),
                                                         node.getAttribute('aria-atomic')]);
  assert.deepEqual(region, ['polite', 'true']);
  const canvas = await page.$eval('#canvas', (node) => [node.getAttribute('role'),
                                                         node.getAttribute('aria-label')]);
  assert.equal(canvas[0], 'img');
  assert.match(canvas[1], /^Krodwell/);
  // The screen reader's view has the canvas by its name.
  const tree = await page.accessibility.snapshot({interestingOnly: false});
  assert.ok(JSON.stringify(tree).includes(canvas[1]), 'the canvas has its name in the tree');

  // What each event line should have made it say: a step's question as the board shows it
  // (the event's text) with its answers in their slots' order and their keys.
  const expected = [];
  for (const line of await eventLines(page)) {
    const event = JSON.parse(line);
    if (event.event === 'step') {
      const [w, x, y, z] = event.answers;
      expected.push(`${event.question} Answers: key 1: ${w}, key 2: ${x}, key 3: ${y} or ` +
                    `key 4: ${z}.`);
    } else if (event.event === 'answer') {
      expected.push(`${event.correct ? 'Right' : 'Wrong'}. Score: ${event.score}.`);
    } else if (event.event === 'bite') {
      expected.push(`The worm bit the apple: ${event.stage - 1} of 4.`);
    } else if (event.event === 'gameover') {
      expected.push(`Game over. Score: ${event.score}.`);
    }
  }
  const said = await page.evaluate(() => spokenTexts);
  assert.deepEqual(said, expected);
  assert.equal(said.filter((text) => text.startsWith('Right.')).length, 1);
  assert.equal(said.filter((text) => text.includes(' Answers: ')).length, 3);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with less motion asked for, the new best\'s ribbon appears at its size; the game is the same',
     async () => {
  // A game to a new best, then the page's pictures frame by frame for a second.
  const run = async (reduce) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 360, height: 640});
    await page.emulateMediaFeatures([{name: 'prefers-reduced-motion',
                                      value: reduce ? 'reduce' : 'no-preference'}]);
    await page.goto(`${await site()}?seed=9&window=360x640&autoplay=RR&think=0.5&step=manual` +
                    '&extras=on');
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    await playByMouse(page);
    const shots = [];
    for (let frame = 0; frame < 60; ++frame) {
      shots.push(createHash('sha256').update(await page.screenshot()).digest('hex'));
      await stepFrames(page, 1);
    }
    const events = await eventLines(page);
    await context.close();
    return {events, shots};
  };
  const moving = await run(false);
  const reduced = await run(true);
  assert.ok(moving.events.some((line) => line.includes('"cue": "newbest"')), 'no new best');
  assert.deepEqual(reduced.events, moving.events);
  // The pictures differ only while the ribbon grows in (0.15 s: 9 frames, the last of them at
  // its size): before it, the pop-up's own coming in is the game's and the same in both, and
  // after it they are the same again.
  const differ = moving.shots.flatMap((shot, frame) => shot === reduced.shots[frame] ? [] : [frame]);
  assert.ok(differ.length >= 6 && differ.length <= 9, `frames ${differ}`);
  assert.equal(differ.at(-1) - differ[0], differ.length - 1, `frames ${differ}`);
  assert.ok(differ.at(-1) < moving.shots.length - 10, `frames ${differ}`);
});

test('a phone buzzes at the right and wrong cues, not with the sound off, and goes fullscreen',
     async () => {
  const watch = (page) => page.evaluateOnNewDocument(() => {
    window.buzzes = [];
    navigator.vibrate = (pattern) => {
      window.buzzes.push(pattern);
      return true;
    };
    window.fullscreenAsks = 0;
    Element.prototype.requestFullscreen = function() {
      window.fullscreenAsks++;
      return Promise.resolve();
    };
    window.lockedTo = [];
    if (screen.orientation) {
      screen.orientation.lock = (to) => {
        window.lockedTo.push(to);
        return Promise.resolve();
      };
    }
  });
  const phone = {width: 360, height: 640, hasTouch: true, isMobile: true};
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await watch(page);
  await page.goto(`${await site()}?seed=7&window=360x640&autoplay=RWR&think=0.5&then=close&fast` +
                  '&extras=on');
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const cues = (await eventLines(page)).map((line) => JSON.parse(line))
                   .filter((event) => event.event === 'sound' &&
                                      ['right', 'wrong'].includes(event.cue))
                   .map((event) => event.cue);
  assert.deepEqual(cues, ['right', 'wrong', 'right']);
  assert.deepEqual(await page.evaluate(() => buzzes),
                   cues.map((cue) => cue === 'wrong' ? [70, 50, 70] : 30));
  // The first tap asks for the whole screen and the upright lock; later taps do not.
  await page.touchscreen.tap(180, 320);
  await page.touchscreen.tap(180, 320);
  await page.waitForFunction(() => lockedTo.length > 0 || !screen.orientation);
  assert.equal(await page.evaluate(() => fullscreenAsks), 1);
  assert.deepEqual(await page.evaluate(() => lockedTo),
                   await page.evaluate(() => screen.orientation ? ['portrait'] : []));
  await context.close();

  // With the sound switched off (M), no buzz either; on a desk, none at all.
  for (const [viewport, keys] of [[phone, ['m']], [{width: 360, height: 640}, []]]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await watch(page);
    await page.goto(`${await site()}?seed=7&window=360x640&autoplay=RWR&think=0.5&step=manual` +
                    '&extras=on');
    await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
    for (const key of keys) {
      await page.keyboard.press(key);
    }
    await playByMouse(page);
    const answers = (await eventLines(page)).filter((line) => line.includes('"answer"'));
    assert.equal(answers.length, 3);
    assert.deepEqual(await page.evaluate(() => buzzes), []);
    await context.close();
  }
});
