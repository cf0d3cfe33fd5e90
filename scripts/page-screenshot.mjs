// The page on a 390x844 phone (a touch screen), for the README: the first visit's help card
// tapped away, play tapped, the first step settled; saved at half size (each pixel the mean of a
// 2x2 block). Run by make-screenshots.sh once the web page is built:
// node scripts/page-screenshot.mjs ROOT SITE PUPPETEER_DIR OUT.png
import {spawn} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [root, site, puppeteerDir, out] = process.argv.slice(2);

// An RGBA picture at half its size, as an 8-bit RGBA PNG.
function halved(image) {
  const w = Math.floor(image.width / 2);
  const h = Math.floor(image.height / 2);
  const raw = Buffer.alloc(h * (1 + 4 * w));
  for (let y = 0; y < h; ++y) {
    raw[y * (1 + 4 * w)] = 0;
    for (let x = 0; x < w; ++x) {
      for (let c = 0; c < 4; ++c) {
        const at = (yy, xx) => image.data[(yy * image.width + xx) * 4 + c];
        raw[y * (1 + 4 * w) + 1 + 4 * x + c] = Math.floor(
            (at(2 * y, 2 * x) + at(2 * y, 2 * x + 1) + at(2 * y + 1, 2 * x) +
             at(2 * y + 1, 2 * x + 1) + 2) / 4);
      }
    }
  }
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) {
      c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (kind, body) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(kind, 'ascii'), body]);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(typed));
    return Buffer.concat([head, typed, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw, {level: 9})),
                        chunk('IEND', Buffer.alloc(0))]);
}
const puppeteer = (await import(path.join(puppeteerDir,
    'lib/esm/puppeteer/puppeteer-core.js'))).default;
const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0'],
                     {stdio: ['ignore', 'pipe', 'inherit']});
const address = await new Promise((resolve) =>
  server.stdout.once('data', (data) => resolve(String(data).trim())));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: 'shell',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
  await page.goto(`${address}?step=manual&extras=on&seed=1`);
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  const steps = (n) => page.evaluate((k) => Module.ccall('krodwell_step', 'number', ['number'],
                                                          [k]), n);
  const tap = async (x, y) => {
    const finger = await page.touchscreen.touchStart(x, y);
    await steps(1);
    await finger.end();
    await steps(1);
  };
  await steps(30);
  await tap(195, 422); // the help card
  await steps(30);
  const view = JSON.parse(await page.evaluate(() => Module.ccall('krodwell_view', 'string', [],
                                                                  [])));
  const [x, y] = view.menu[1]; // play, in frame pixels
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / c.width};
  });
  await tap(box.left + x * box.scale, box.top + y * box.scale);
  await steps(90);
  const {decodePng} = await import(path.join(root, 'tests/web/png.mjs'));
  writeFileSync(out, halved(decodePng(await page.screenshot())));
} finally {
  await browser.close();
  server.kill();
}
