// The browser build's speed in headless Chromium: machine frames alone and
// updates with their draws, as multiples of real time. Prints JSON.
// Usage: node web/test/bench.js build-web/web
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {serve, launch} = require('./browser.js');

(async () => {
  const server = await serve(process.argv[2] || 'build-web/web');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvik-bench-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1200, height: 760, deviceScaleFactor: 1});
    await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
    await page.waitForFunction(() => window.torvikBench, {timeout: 300000, polling: 500});
    console.log(JSON.stringify(await page.evaluate(() => window.torvikBench), null, 2));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})();
