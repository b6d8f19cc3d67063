// Ten minutes of play on the page in headless Chromium, stepped by hand:
// 36,000 updates, each drawn, with coins, starts, moves and kicks sent as
// key events, and the memory compared before and after: the WebAssembly
// memory, the bytes the program holds allocated, and the page's JavaScript
// heap after a collection. Prints JSON; exits 1 when something grew.
// Usage: node web/test/soak.js build-web/web [updates]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {serve, launch} = require('./browser.js');

const updates = Number(process.argv[3] || 36000);
const warmUp = 1200;  // the first game started and every buffer at its size
const batch = 600;

(async () => {
  const server = await serve(process.argv[2] || 'build-web/web');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvik-soak-'));
  const browser = await launch(profile);
  let grew = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1200, height: 760, deviceScaleFactor: 1});
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?test`);
    await page.waitForFunction(() => window.torvikTest, {timeout: 300000, polling: 200});
    const cdp = await page.createCDPSession();
    await page.evaluate(() => {
      // One round of play every ten seconds: a coin, start, moves and kicks.
      const round = [[30, 'keydown', 'Digit5'], [34, 'keyup', 'Digit5'], [90, 'keydown', 'Digit1'], [94, 'keyup', 'Digit1'],
                     [150, 'keydown', 'ArrowLeft'], [190, 'keyup', 'ArrowLeft'], [200, 'keydown', 'KeyZ'], [206, 'keyup', 'KeyZ'],
                     [210, 'keydown', 'ArrowUp'], [240, 'keydown', 'ArrowRight'], [250, 'keyup', 'ArrowUp'],
                     [280, 'keyup', 'ArrowRight'], [300, 'keydown', 'KeyZ'], [304, 'keyup', 'KeyZ'],
                     [400, 'keydown', 'ArrowDown'], [460, 'keyup', 'ArrowDown'], [500, 'keydown', 'KeyX'], [506, 'keyup', 'KeyX']];
      window.soakPlay = (n) => {
        const app = window.torvikTest.app;
        let at = 0;
        for (const [u, type, code] of round) {
          if (u >= n) break;
          for (; at < u; at++) Module._torvik_step(app, 1);
          window.dispatchEvent(new KeyboardEvent(type, {code: code, key: code, bubbles: true}));
        }
        for (; at < n; at++) Module._torvik_step(app, 1);
      };
    });
    const measure = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const heap = await cdp.send('Runtime.getHeapUsage');
      const inPage = await page.evaluate(() => ({wasmBytes: wasmMemory.buffer.byteLength, allocatedBytes: Module._torvik_heap()}));
      return {...inPage, jsHeapUsedBytes: heap.usedSize};
    };
    await page.evaluate((n) => window.soakPlay(n), warmUp);
    const before = await measure();
    const start = Date.now();
    const samples = [];
    for (let done = 0; done < updates; done += batch) {
      await page.evaluate((n) => window.soakPlay(n), Math.min(batch, updates - done));
      if ((done / batch) % 10 === 9) samples.push(await measure());
    }
    const after = await measure();
    grew = after.wasmBytes > before.wasmBytes || after.allocatedBytes > before.allocatedBytes;
    console.log(JSON.stringify({updates, seconds: (Date.now() - start) / 1000, before, after,
                                allocatedEveryMinute: samples.map((s) => s.allocatedBytes),
                                jsHeapEveryMinute: samples.map((s) => s.jsHeapUsedBytes)}, null, 2));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  process.exit(grew ? 1 : 0);
})();
