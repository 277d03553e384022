// SPDX-License-Identifier: MIT
// The page's goals, measured in headless Chromium:
//   - gzip size of the page, its script and its .wasm (goal: under 250 KB);
//   - navigation to the board painted, against a bare page with the same four
//     controls and no program (median of RUNS loads each);
//   - "Calc" in the page, from the press to the score shown (median of RUNS),
//     beside the fetch of kucica.bmp alone, the part no program can shorten.
// Run from a web build tree's npm folder:
//   NODE_PATH=build/web/tests/web/npm/node_modules node bench/web/page_bench.mjs build/web/site [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchChromium, serve, timeCalc} from '../../tests/web/browser.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] || 15);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const gzip = (name) => zlib.gzipSync(fs.readFileSync(path.join(site, name)), {level: 9}).length;
const sizes = ['lorvane.html', 'lorvane.js', 'lorvane.wasm'].map((name) => [name, gzip(name)]);
const total = sizes.reduce((sum, [, size]) => sum + size, 0);

// The bare page: the four controls at their places, drawn by the browser alone.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lorvane-bench-'));
fs.cpSync(site, folder, {recursive: true});
fs.writeFileSync(path.join(folder, 'bare.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<title>bare</title><style>* {position: absolute; box-sizing: border-box; margin: 0}</style></head><body>
<div style="left:0;top:0;width:1050px;height:613px;background:#7484a3">
<canvas width="455" height="452" style="left:24px;top:24px"></canvas>
<textarea style="left:512px;top:24px;width:481px;height:457px"></textarea>
<input style="left:352px;top:512px;width:129px;height:32px">
<button style="left:512px;top:504px;width:75px;height:65px">Calc</button></div>
<script>document.querySelector('canvas').getContext('2d').fillRect(0, 0, 455, 452);</script></body></html>`);

const {child: server, origin} = await serve(folder);
const browser = await launchChromium();

// Milliseconds from the start of navigation to the first frame painted after
// the canvas holds its picture. The page itself notes when its canvas gets
// its pixels (the bare page fills it, the program puts its picture there)
// and times the frame after that: polling from here would see either page
// ready only at a frame of its own, and a round trip later.
async function load(url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  // A first visit: no service worker from an earlier load answers.
  await page.setBypassServiceWorker(true);
  await page.evaluateOnNewDocument(() => {
    window.lorvanePainted = new Promise((resolve) => {
      const canvas = CanvasRenderingContext2D.prototype;
      for (const name of ['putImageData', 'fillRect']) {
        const draw = canvas[name];
        canvas[name] = function (...args) {
          draw.apply(this, args);
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
        };
      }
    });
  });
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  const ms = await page.evaluate(() => window.lorvanePainted);
  await page.close();
  return ms;
}

const paintedBoard = () => {
  const canvas = document.querySelector('.form:not([hidden]) canvas');
  return canvas !== null && canvas.width > 0;
};
const bare = [];
const lorvane = [];
for (let i = 0; i < runs; ++i) {
  bare.push(await load(`${origin}/bare.html`));
  lorvane.push(await load(`${origin}/lorvane.html`));
}

const page = await browser.newPage();
await page.goto(`${origin}/lorvane.html`);
await page.waitForFunction(paintedBoard);
// The press ends when the program has returned from it and its picture is
// in the canvas; polling for the score instead would add the timer's own
// granularity (4 ms once timers nest) to every press.
const calc = [];
for (let i = 0; i < runs; ++i) {
  calc.push(await timeCalc(page));
}

const fetchAlone = [];
for (let i = 0; i < runs; ++i) {
  fetchAlone.push(await page.evaluate(async () => {
    const start = performance.now();
    const response = await fetch('kucica.bmp', {cache: 'no-store'});
    await response.arrayBuffer();
    return performance.now() - start;
  }));
}

await browser.close();
server.kill();
fs.rmSync(folder, {recursive: true, force: true});

for (const [name, size] of sizes) console.log(`gzip ${name.padEnd(14)} ${(size / 1024).toFixed(1)} KB`);
console.log(`gzip total          ${(total / 1024).toFixed(1)} KB (goal: under 250 KB)`);
console.log(`navigation to painted: Lorvane ${median(lorvane).toFixed(1)} ms, bare page ${median(bare).toFixed(1)} ms (median of ${runs})`);
console.log(`"Calc" in the page: ${median(calc).toFixed(1)} ms (median of ${runs}, the fetch of kucica.bmp included)`);
console.log(`the fetch of kucica.bmp alone: ${median(fetchAlone).toFixed(1)} ms (median of ${runs})`);
