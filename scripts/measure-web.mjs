// The web page's figures in headless Chromium (Debian's, WebGL on SwiftShader), for a phone at
// 390x844 CSS pixels (3 device pixels to one, touch) and a desktop at 1280x720:
//   - what the page downloads to its menu, each file as it is and with brotli (quality 11), and
//     what the service worker's offline copy fetches (the files of its list, and of those the
//     ones the page did not fetch);
//   - from asking for the page to its first frame, against a blank WebGL page's (a canvas, a
//     context and one clear in the first animation frame), the median of RUNS fresh browsers;
//   - the frames of a whole game at the device's own size and at 720x1280, at the screen's rate
//     and fast (input, tick and GL calls, measured inside the page; fast frames also wait for
//     the GPU): the average, the first, and the slowest after the first.
// usage: node scripts/measure-web.mjs SITE [RUNS]   (scripts/build-web.sh prints SITE)
// It needs puppeteer-core, which scripts/check-web.sh puts under build/web/driver.
import {spawn} from 'node:child_process';
import {readFileSync, existsSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const [site, runsText] = process.argv.slice(2);
if (!site || !existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node scripts/measure-web.mjs SITE [RUNS]   (a built site: build/web/site)');
  process.exit(2);
}
const runs = Number(runsText ?? 7);
const driver = process.env.KRODWELL_PUPPETEER ??
               path.join(root, 'build/web/driver/node_modules/puppeteer-core');
const puppeteer = (await import(path.join(driver, 'lib/esm/puppeteer/puppeteer-core.js'))).default;

const devices = [
  {name: 'phone 390x844', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                     hasTouch: true}},
  {name: 'desktop 1280x720', viewport: {width: 1280, height: 720}},
];
const blankPage = `<!doctype html><canvas id="c" width="300" height="150"></canvas><script>
  const gl = document.getElementById('c').getContext('webgl');
  requestAnimationFrame(() => { gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
                                window.firstFrame = performance.now(); });
</script>`;

const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0'],
                     {stdio: ['ignore', 'pipe', 'inherit']});
const address = await new Promise((resolve, reject) => {
  server.stdout.once('data', (data) => resolve(String(data).trim()));
  server.once('exit', (code) => reject(new Error(`the server ended: ${code}`)));
});

const launch = () => puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: 'shell',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});

// The page's time of its first frame: when it logs it (Module.printErr is console.warn).
const watchFirstFrame = () => {
  const warn = console.warn;
  console.warn = function (text, ...rest) {
    if (String(text).includes('first frame drawn') && window.firstFrame === undefined) {
      window.firstFrame = performance.now();
    }
    return warn.call(this, text, ...rest);
  };
};

async function openPage(browser, viewport, query, blank) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(watchFirstFrame);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const fetched = new Map();
  page.on('response', (response) => {
    const url = new URL(response.url());
    if (url.origin === new URL(address).origin) {
      fetched.set(url.pathname === '/' ? 'index.html' : url.pathname.slice(1), true);
    }
  });
  if (blank) {
    await page.setRequestInterception(true);
    page.on('request', (request) => request.url().endsWith('/blank.html')
        ? request.respond({contentType: 'text/html', body: blankPage}) : request.continue());
  }
  await page.goto(`${address}${blank ? 'blank.html' : ''}${query ? `?${query}` : ''}`);
  await page.waitForFunction(() => window.firstFrame !== undefined, {timeout: 120000});
  return {page, lines, fetched, firstFrame: await page.evaluate(() => window.firstFrame)};
}

const sizes = new Map();
function sizeOf(file) {
  if (!sizes.has(file)) {
    const bytes = readFileSync(path.join(site, file));
    sizes.set(file, {bytes: bytes.length, brotli: zlib.brotliCompressSync(bytes, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}).length});
  }
  return sizes.get(file);
}
const kb = (n) => (n / 1000).toFixed(1).padStart(7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const workerFiles = (() => {
  const match = /const FILES = (\[[^\]]*\])/.exec(readFileSync(path.join(site, 'sw.js'), 'utf8'));
  const files = match ? JSON.parse(match[1].replaceAll("'", '"')) : [];
  return ['sw.js', ...files.map((f) => f === './' ? 'index.html' : f)];
})();

async function game(viewport, query) {
  const browser = await launch();
  try {
    const {page, lines} = await openPage(browser, viewport, query, false);
    await page.waitForFunction(() => document.title === 'done', {timeout: 600000});
    const line = lines.find((text) => text.includes('ms a frame'));
    // (An older page tells only the slowest of all.)
    const [, frames, average, first, later, at] =
        /(\d+) frames, ([\d.]+) ms a frame on average, the slowest ([\d.]+) ms(?:; after the first, the slowest ([\d.]+) ms \(frame (\d+)\))?/
            .exec(line);
    return `${frames} frames, ${average} ms on average, the slowest ${first} ms` +
           (later ? `, after the first ${later} ms (frame ${at})` : '');
  } finally {
    await browser.close();
  }
}

try {
  for (const device of devices) {
    console.log(`== ${device.name}`);
    const browser = await launch();
    const {page, lines, fetched} = await openPage(browser, device.viewport, '', false);
    await page.waitForNetworkIdle({idleTime: 500, timeout: 60000});
    const tier = lines.find((text) => text.includes('bytes unpacked')) ?? '';
    await browser.close();
    let bytes = 0;
    let brotli = 0;
    // Only the site's own files: the page also asks its scores board (api/...), which is no file.
    for (const file of [...fetched.keys()].filter((f) => existsSync(path.join(site, f))).sort()) {
      const size = sizeOf(file);
      bytes += size.bytes;
      brotli += size.brotli;
      console.log(`  ${file.padEnd(28)} ${kb(size.bytes)} KB ${kb(size.brotli)} KB brotli`);
    }
    console.log(`  the page's download          ${kb(bytes)} KB ${kb(brotli)} KB brotli ` +
                `(${tier.replace(/^D\/web: /, '')})`);
    // The worker fetches its files again (past the HTTP cache when it says so: cache 'reload').
    const kept = [...new Set(workerFiles)].filter((file) => existsSync(path.join(site, file)));
    const copy = kept.reduce((sum, file) => sum + sizeOf(file).brotli, 0);
    const others = kept.filter((file) => !fetched.has(file));
    console.log(`  the service worker's offline copy: ${kb(copy).trim()} KB brotli, ` +
                `${(others.reduce((sum, file) => sum + sizeOf(file).brotli, 0) / 1000).toFixed(1)}` +
                ` KB of it files the page did not fetch (${others.join(', ')})`);

    const times = {page: [], blank: []};
    for (let i = 0; i < runs; ++i) {
      for (const kind of ['blank', 'page']) {
        const fresh = await launch();
        times[kind].push((await openPage(fresh, device.viewport, '', kind === 'blank')).firstFrame);
        await fresh.close();
      }
    }
    const ratio = median(times.page) / median(times.blank);
    console.log(`  first frame: the page ${median(times.page).toFixed(0)} ms, a blank WebGL page ` +
                `${median(times.blank).toFixed(0)} ms (medians of ${runs}): ${ratio.toFixed(2)}x`);
    console.log(`  a game at the device's size: ${await game(device.viewport,
        'seed=7&autoplay=RRWRRWRRR&think=0.8&then=close&extras=on')}`);
  }
  for (const [kind, fast] of [['at the screen\'s rate', ''], ['fast (frames back to back)', '&fast']]) {
    console.log(`== a game at 720x1280, ${kind}`);
    console.log(`  ${await game({width: 720, height: 1280}, 'seed=7&window=720x1280&' +
                                'autoplay=RRWRRWRRR&think=0.8&then=close&extras=on' + fast)}`);
  }
} finally {
  server.kill();
}
