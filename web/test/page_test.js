// The page in Debian's Chromium: the same pictures as the desktop program's
// headless runs, sound reaching the worklet, the views, the DIP screen, the
// browser's storage across a reload, and ROM sets opened from disk.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync, spawnSync} = require('node:child_process');
const {serve, launch} = require('./browser.js');

const program = process.env.TORVIK_PROGRAM;
const pageDir = process.env.TORVIK_PAGE;
const cartZip = process.env.TORVIK_CART_ZIP;
const configDir = '/home/web_user/.config/torvik';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'torvik-web-'));

let server, browser, page, base;

test.before(async () => {
  server = await serve(pageDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch(fs.mkdtempSync(path.join(work, 'profile-')));
  page = await browser.newPage();
  await page.setViewport({width: 1200, height: 760, deviceScaleFactor: 1});
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await load();
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, {recursive: true, force: true});
});

// Opens (or reopens) the page in test mode: the clock held, steps by hand.
async function load() {
  // A page going away saves on pagehide; the storage's write then finishes
  // after the page is gone, so the tests wait for it before leaving.
  if (await page.evaluate(() => window.torvikTest !== undefined).catch(() => false))
    await page.evaluate(() => window.torvikTest.close());
  await page.goto(base + 'index.html?test', {waitUntil: 'load'});
  await page.waitForFunction(() => window.torvikTest !== undefined, {timeout: 60000});
}

async function step(n) {
  assert.strictEqual(await page.evaluate((k) => window.torvikTest.step(k), n), 1);
}

// The last picture drawn, read back from the canvas at the centre of each of
// its pixels: width, height and RGBA bytes.
async function shown() {
  return page.evaluate(() => {
    const d = Module.torvikLastDraw;
    const c = document.getElementById('screen');
    const all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = new Array(d.w * d.h * 4);
    for (let y = 0; y < d.h; y++)
      for (let x = 0; x < d.w; x++) {
        const sx = Math.floor(d.x + (x + 0.5) * d.scale), sy = Math.floor(d.y + (y + 0.5) * d.scale);
        for (let i = 0; i < 4; i++) out[(y * d.w + x) * 4 + i] = all[(sy * c.width + sx) * 4 + i];
      }
    return {w: d.w, h: d.h, pix: out, scale: d.scale, x: d.x, y: d.y};
  });
}

// A PNG file's pixels, decoded by the browser.
async function decodePNG(file) {
  const url = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return {w: img.width, h: img.height, pix: Array.from(g.getImageData(0, 0, img.width, img.height).data)};
  }, url);
}

function samePicture(got, want) {
  assert.deepStrictEqual([got.w, got.h], [want.w, want.h]);
  let differ = 0, first = -1;
  for (let i = 0; i < want.pix.length; i++)
    if (got.pix[i] !== want.pix[i]) {
      differ++;
      if (first < 0) first = i;
    }
  const at = first < 0 ? '' : ` (first at x ${(first >> 2) % want.w}, y ${Math.floor((first >> 2) / want.w)})`;
  assert.strictEqual(differ, 0, `${differ} bytes differ${at}`);
}

// The desktop program's headless run of the built-in cartridge over script.
function desktopPicture(script, frames) {
  const home = fs.mkdtempSync(path.join(work, 'home-'));
  fs.writeFileSync(path.join(home, 'input.txt'), script.map((e) => `${e[0]} ${e[1]} ${e[2]}`).join('\n') + '\n');
  execFileSync(program, ['--headless', '--demo', '--frames', String(frames), '--input', path.join(home, 'input.txt'),
                         '--png', path.join(home, 'out.png')], {env: {...process.env, HOME: home, XDG_CONFIG_HOME: ''}});
  return path.join(home, 'out.png');
}

// The same script as key events between steps of the page.
async function play(script, frames) {
  let at = 0;
  for (const [u, what, key] of script) {
    if (u > at) await step(u - at);
    at = u;
    if (what === 'down') await page.keyboard.down(key);
    else await page.keyboard.up(key);
  }
  if (frames > at) await step(frames - at);
}

// Coin, start, moves and kicks: the machine's game from its first frames.
const script = [
  [30, 'down', 'Digit5'], [34, 'up', 'Digit5'],
  [90, 'down', 'Digit1'], [94, 'up', 'Digit1'],
  [150, 'down', 'ArrowLeft'], [190, 'up', 'ArrowLeft'],
  [200, 'down', 'KeyZ'], [206, 'up', 'KeyZ'],
  [210, 'down', 'ArrowUp'], [240, 'down', 'ArrowRight'], [250, 'up', 'ArrowUp'], [280, 'up', 'ArrowRight'],
  [300, 'down', 'KeyZ'], [304, 'up', 'KeyZ'],
];
const frames = 400;

test('the canvas shows what the desktop program draws over the same input', async () => {
  const want = await decodePNG(desktopPicture(script, frames));
  await play(script, frames);
  samePicture(await shown(), want);
});

test('whole-number scaling at the device pixel ratio', async () => {
  const d = await shown();
  assert.ok(Number.isInteger(d.scale) && d.scale >= 2, `scale ${d.scale}`);
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').clientWidth]);
  assert.strictEqual(size[0], size[1]);  // deviceScaleFactor 1: one device pixel per CSS pixel
});

test('sound reaches the worklet at the output rate', async () => {
  // Running by the clock now; the key press is the gesture that lets sound start.
  await page.evaluate(() => window.torvikTest.run(true));
  await page.keyboard.press('Digit5');
  await page.waitForFunction(() => Module.torvikAudio && Module.torvikAudio.ctx.state === 'running' && Module.torvikAudio.played > 0,
                             {timeout: 10000});
  const before = await page.evaluate(() => [Module.torvikAudio.played, performance.now()]);
  await new Promise((r) => setTimeout(r, 2000));
  const after = await page.evaluate(() => [Module.torvikAudio.played, performance.now(), Module.torvikAudio.heard, Module.torvikAudio.ctx.sampleRate]);
  const rate = (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
  assert.strictEqual(after[3], 48000);
  assert.ok(rate > 48000 * 0.8 && rate < 48000 * 1.2, `played ${rate.toFixed(0)} frames a second`);
  assert.ok(after[2] > 0, 'all the sound was silence');
  await page.evaluate(() => window.torvikTest.run(false));
});

test('a view switch, and the DIP screen opened and a switch flipped by clicks', async () => {
  await load();  // no game running: the DIP button is live only between games
  await step(2);
  const landscape = await shown();
  await page.keyboard.press('KeyL');
  await step(2);
  const classic = await shown();
  assert.notDeepStrictEqual([classic.w, classic.h], [landscape.w, landscape.h]);
  await page.keyboard.press('KeyL');
  await step(2);

  const before = await page.evaluate((f) => FS.readFile(f, {encoding: 'utf8'}), configDir + '/settings.json').catch(() => '');
  // The DIP button sits at the landscape picture's bottom left.
  const d = await shown();
  const click = async (px, py) => {
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.click(box.x + d.x + px * d.scale, box.y + d.y + py * d.scale);
    await step(2);
  };
  await click(20, 204);
  const dips = await shown();
  assert.notDeepStrictEqual(dips.pix, d.pix, 'the DIP screen did not open');
  // The first bank's switches run along its body; one of its wired ones flips.
  let flipped = false;
  for (const x of [20, 31, 43, 55, 67, 79, 91, 103]) {
    await click(x, 44);
    const now = await page.evaluate((f) => { try { return FS.readFile(f, {encoding: 'utf8'}); } catch (e) { return ''; } }, configDir + '/settings.json');
    if (now && now !== before) {
      flipped = true;
      break;
    }
  }
  assert.ok(flipped, 'no click changed a switch in settings.json');
  await page.keyboard.press('Tab');
  await step(2);
});

test('a reload keeps the view, the switches and the statistics', async () => {
  await page.keyboard.press('KeyL');  // to the classic view
  await step(2);
  const view = await shown();
  await page.evaluate(() => window.torvikTest.close());
  const files = await page.evaluate((dir) => ['settings.json', 'stats.json'].map((f) => FS.readFile(dir + '/' + f, {encoding: 'utf8'})), configDir);
  await load();
  await step(2);
  const again = await shown();
  assert.deepStrictEqual([again.w, again.h], [view.w, view.h]);
  const reread = await page.evaluate((dir) => ['settings.json', 'stats.json'].map((f) => FS.readFile(dir + '/' + f, {encoding: 'utf8'})), configDir);
  assert.deepStrictEqual(reread, files);
  await page.keyboard.press('KeyL');
  await step(2);
});

async function openZip(file) {
  const input = await page.$('#file');
  await input.uploadFile(file);
  await page.waitForFunction(() => !/^The test cartridge/.test(document.getElementById('status').textContent), {timeout: 20000});
  return page.evaluate(() => [document.getElementById('status').textContent, document.getElementById('status').className]);
}

test('the test ROM set opened through the file input plays', async () => {
  await load();
  const [text, cls] = await openZip(cartZip);
  assert.strictEqual(cls, '', text);
  assert.match(text, /^Playing torvik-cartridge\.zip/);
  await step(60);
  const a = await shown();
  await page.keyboard.press('Digit5');
  await step(120);
  const b = await shown();
  assert.notDeepStrictEqual(a.pix, b.pix, 'the picture never changed');
});

test('an incomplete set shows the loader\'s message', async () => {
  await load();
  const incomplete = path.join(work, 'incomplete.zip');
  spawnSync('python3', ['-c', `
import sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as z, zipfile.ZipFile(dst, 'w') as out:
    for i, n in enumerate(z.namelist()):
        if i != 0: out.writestr(n, z.read(n))
`, cartZip, incomplete]);
  const home = fs.mkdtempSync(path.join(work, 'home-'));
  const desktop = spawnSync(program, ['--headless', '--frames', '1', incomplete], {env: {...process.env, HOME: home}});
  // The desktop log puts the message on one line; the page keeps its lines.
  const words = (t) => t.replace(/^torvik: /, '').replace(/\s+/g, ' ').trim();
  const message = words(desktop.stderr.toString());
  assert.match(message, /missing/);
  const [text, cls] = await openZip(incomplete);
  assert.strictEqual(cls, 'error');
  assert.strictEqual(words(text), message);
});
