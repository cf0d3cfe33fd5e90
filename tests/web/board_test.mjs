// The page served by its scores board (krodwell-board --site, on 127.0.0.1), in headless
// Chromium: games of two players go to the board from the page and its card shows them ranked;
// D on the card starts Today's game; a game played while the board cannot be reached waits in
// the page's queue and goes once on the next visit; and ?watch=ID plays a kept game to the
// events krodwell-sim --replay gives for it.
//
// The games are today's, whose board the card shows: the same questions for both players.
//
// Environment: KRODWELL_SITE (the built site), KRODWELL_SIM, KRODWELL_BOARD (the board program),
// KRODWELL_PUPPETEER (puppeteer-core's folder).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import {writeFileSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

const env = process.env;
const puppeteer = (await import(path.join(env.KRODWELL_PUPPETEER,
    'lib/esm/puppeteer/puppeteer-core.js'))).default;

let board;
let address;
let browser;
const scratch = mkdtempSync(path.join(tmpdir(), 'krodwell-board-page-'));

before(async () => {
  board = spawn(env.KRODWELL_BOARD, ['--listen', '127.0.0.1:0', '--data', path.join(scratch, 'board'),
                                     '--site', env.KRODWELL_SITE],
                {stdio: ['ignore', 'pipe', 'inherit']});
  address = await new Promise((resolve, reject) => {
    board.stdout.once('data', (data) => {
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(data));
      found ? resolve(found[1]) : reject(new Error(`the board said: ${data}`));
    });
    board.once('exit', (code) => reject(new Error(`the board ended: ${code}`)));
  });
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'shell',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
});

after(async () => {
  await browser?.close();
  board?.kill();
  rmSync(scratch, {recursive: true, force: true});
});

const today = () => new Date().toISOString().slice(0, 10);
const boardState = (page) =>
    page.evaluate(() => JSON.parse(Module.ccall('krodwell_board', 'string', [], [])));
const stepFrames = (page, frames) =>
    page.evaluate((n) => Module.ccall('krodwell_step', 'number', ['number'], [n]), frames);
const pageView = async (page) =>
    JSON.parse(await page.evaluate(() => Module.ccall('krodwell_view', 'string', [], [])));
const eventLines = async (page) =>
    (await page.$eval('#events', (pre) => pre.textContent)).trim().split('\n');
const withoutExit = (lines) => lines.filter((line) => !line.includes('"event": "exit"'));

async function openPage(context, query) {
  const page = await context.newPage();
  await page.setViewport({width: 360, height: 640});
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.text().startsWith('E/')) {
      problems.push(message.text());
    }
  });
  await page.goto(`${address}?${query}`);
  return {page, problems};
}

// Today's game played by itself, then a wait until the board has answered for what the page
// sent; the page's queue is then empty.
async function playToTheBoard(context, answers) {
  const {page, problems} =
      await openPage(context, `daily&window=360x640&autoplay=${answers}&then=close&fast`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  await page.waitForFunction(
      () => JSON.parse(Module.ccall('krodwell_board', 'string', [], [])).sent === 1,
      {timeout: 60000});
  assert.deepEqual(await boardState(page), {waiting: 0, sent: 1, here: true});
  const score = (await eventLines(page)).map((line) => JSON.parse(line))
                    .find((e) => e.event === 'gameover').score;
  assert.deepEqual(problems, []);
  await page.close();
  return score;
}

async function dayBoard() {
  const answer = await fetch(`${address}api/board?day=${today()}`);
  assert.equal(answer.status, 200);
  return (await answer.json()).entries;
}

test('two players\' games on the page go to its board, and the card ranks them with the ' +
     'player\'s own rank; a kept one plays again in the page to krodwell-sim\'s events',
     async () => {
  const first = await browser.createBrowserContext();
  const second = await browser.createBrowserContext();
  const scores = [await playToTheBoard(first, 'RRWR'), await playToTheBoard(second, 'RRRRWRR')];
  const entries = await dayBoard();
  assert.equal(entries.length, 2);
  assert.deepEqual(entries.map((e) => e.score), [...scores].sort((a, b) => b - a));
  assert.deepEqual(entries.map((e) => e.rank), [1, 2]);
  // Each page asked for its game's ticket at the start: neither is listed as played offline.
  assert.deepEqual(entries.map((e) => e.offline), [false, false]);

  // The first player's card: the book's row, then today's board with the player's own rank.
  const {page, problems} = await openPage(first, 'step=manual');
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await stepFrames(page, 60);
  const scoresButton = (await pageView(page)).menu[0];
  const point = await page.$eval('#canvas', (canvas, [x, y]) => {
    const box = canvas.getBoundingClientRect();
    return {x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height};
  }, scoresButton);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await stepFrames(page, 1);
  await page.mouse.up();
  await stepFrames(page, 1);
  // The board's answer comes in while the card is up, and the card is drawn again with it.
  await page.waitForFunction(() => {
    Module.ccall('krodwell_step', 'number', ['number'], [1]);
    return JSON.parse(Module.ccall('krodwell_view', 'string', [], [])).scores
        .includes('Today\'s board');
  }, {timeout: 30000, polling: 50});
  const card = (await pageView(page)).scores;
  const rows = card.slice(card.indexOf('Today\'s board') + 1, -1);
  const mine = entries.findIndex((e) => e.score === scores[0]);
  assert.deepEqual(rows, [...entries.map((e) => `${e.rank}.  ${e.score}  ${e.name}`),
                          `You: #${mine + 1}, ${scores[0]} (${entries[mine].name})`]);
  assert.equal(card[1], 'Today\'s game (D)');
  // D on the card: Today's game, a visit of its own that starts the game at once (once a new
  // player's help card is down).
  await page.keyboard.press('d');
  await stepFrames(page, 1);
  await page.waitForFunction(() => location.search === '?daily' && window.Module &&
                                   Module.krodwellReady, {timeout: 60000});
  await page.keyboard.press('x');
  await page.waitForFunction(() => document.getElementById('events').textContent
                                       .includes('"event": "step"'), {timeout: 60000});
  assert.deepEqual(problems, []);

  // The best game of the day, watched: the same events as the simulator gives for its replay.
  const kept = await fetch(`${address}api/games/${entries[0].id}/replay`);
  assert.equal(kept.status, 200);
  const replay = path.join(scratch, 'kept.replay');
  writeFileSync(replay, await kept.text());
  const watcher = await browser.createBrowserContext();
  const watching = await openPage(watcher, `watch=${entries[0].id}&extras=off&fast`);
  await watching.page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  const expected = String(execFileSync(env.KRODWELL_SIM, ['--replay', replay])).trim().split('\n');
  const watched = await eventLines(watching.page);
  assert.ok(watched.some((line) => line.includes(`"event": "gameover", "score": ${entries[0].score}`)),
            watched.join('\n'));
  assert.deepEqual(withoutExit(watched), withoutExit(expected));
  assert.deepEqual(watching.problems, []);
  // Watching sends nothing and keeps nothing of the watcher's.
  assert.equal((await dayBoard()).length, 2);
  for (const context of [first, second, watcher]) {
    await context.close();
  }
});

test('a game played while the board cannot be reached waits in the page\'s queue, and the next ' +
     'visit sends it once', async () => {
  const context = await browser.createBrowserContext();
  const before = (await dayBoard()).length;
  const {page, problems} = await openPage(context, 'step=manual');
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await page.waitForFunction(
      () => JSON.parse(Module.ccall('krodwell_board', 'string', [], [])).here, {timeout: 30000});

  // The board goes out of reach: every submission fails as a network failure would.
  await page.setRequestInterception(true);
  const outOfReach = (request) => {
    if (!request.isInterceptResolutionHandled()) {
      request.url().includes('/api/games') ? request.abort('internetdisconnected')
                                           : request.continue();
    }
  };
  page.on('request', outOfReach);
  await page.goto(`${address}?daily&window=360x640&autoplay=RRRW&then=close&fast`);
  await page.waitForFunction(() => document.title === 'done', {timeout: 120000});
  await page.waitForFunction(
      () => JSON.parse(Module.ccall('krodwell_board', 'string', [], [])).waiting === 1,
      {timeout: 30000});
  assert.equal((await boardState(page)).sent, 0);
  assert.equal((await dayBoard()).length, before);
  const score = (await eventLines(page)).map((line) => JSON.parse(line))
                    .find((e) => e.event === 'gameover').score;
  page.off('request', outOfReach);
  await page.setRequestInterception(false);

  // The next visit, back in reach: the kept game goes, once.
  await page.goto(`${address}?step=manual`);
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await page.waitForFunction(
      () => JSON.parse(Module.ccall('krodwell_board', 'string', [], [])).sent === 1,
      {timeout: 30000});
  assert.equal((await boardState(page)).waiting, 0);
  const entries = await dayBoard();
  assert.equal(entries.length, before + 1);
  assert.ok(entries.some((e) => e.score === score), JSON.stringify(entries));
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.krodwellReady, {timeout: 60000});
  await stepFrames(page, 30);
  assert.deepEqual(await boardState(page), {waiting: 0, sent: 0, here: true});
  assert.equal((await dayBoard()).length, before + 1);
  assert.deepEqual(problems, []);
  await context.close();
});
