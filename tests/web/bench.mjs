// The page under load, in Debian's headless Chromium: hgshow's page flips
// (H) and palette turns (J), each at 640x480 and 1280x1024, for a few
// seconds each; the frames the page put a second beside the browser's own
// animation frames, and how busy the page's main thread was (the program
// runs there too, between its frames).
//
//   scripts/web --build-only && (cd tests/web && npm ci && npm run bench)
//
// HGL_WEB_SITES=DIR:DIR... compares the sites of several builds case by
// case in one run (default: build-web's); SECONDS the length of each case.
// A benchmark, run by hand: never part of the tests.
import { launchChromium } from './chromium.mjs';
import { serve } from '../../web/serve.mjs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SITES = (process.env.HGL_WEB_SITES || join(ROOT, 'build-web/site')).split(':');
const SECONDS = Number(process.env.SECONDS || 5);


const servers = await Promise.all(SITES.map((site) => serve(resolve(site))));
const browser = await launchChromium();

async function press(page, key) {
  await page.waitForFunction(() => window.Module?.waitingForKey?.(), null, { timeout: 60000 });
  await page.keyboard.press(key);
}

for (const [mode, key, width] of [['1', 'Digit1', 640], ['4', 'Digit4', 1280]]) {
  for (const demo of ['KeyH', 'KeyJ']) for (const [n, server] of servers.entries()) {
    const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
    // Every picture the page puts is counted, whichever way it puts it.
    await page.addInitScript(() => {
      window.benchPuts = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        ++window.benchPuts;
        return put.apply(this, args);
      };
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/?program=hgshow`);
    await press(page, 'Space');
    await press(page, key);
    await page.waitForFunction((w) => document.getElementById('screen').width === w, width);
    await press(page, demo);
    await page.waitForTimeout(1000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (name) =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    // The browser's own frames beside them: the most the page could put.
    await page.evaluate(() => {
      window.benchFrames = 0;
      const count = () => { ++window.benchFrames; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    const raf0 = await page.evaluate(() => window.benchFrames);
    const frames0 = await page.evaluate(() => window.benchPuts);
    const busy0 = await metric('TaskDuration');
    const t0 = Date.now();
    await page.waitForTimeout(SECONDS * 1000);
    const frames1 = await page.evaluate(() => window.benchPuts);
    const raf1 = await page.evaluate(() => window.benchFrames);
    const busy1 = await metric('TaskDuration');
    const wall = (Date.now() - t0) / 1000;
    console.log(`${SITES[n]}: mode ${mode} (${width} wide), demo ${demo.slice(3)}: ` +
                `${((frames1 - frames0) / wall).toFixed(1)} frames/s ` +
                `(the browser's: ${((raf1 - raf0) / wall).toFixed(1)}), ` +
                `main thread ${(100 * (busy1 - busy0) / wall).toFixed(1)} % busy`);
    await page.close();
  }
}
await browser.close();
for (const server of servers) server.close();
