// SPDX-License-Identifier: MIT
// The route box with big texts, measured in headless Chromium:
//   - "Calc" on the example route after 10 MiB of text before it (short
//     lines, empty lines, one line): from the press to the score (goal: within
//     50 ms, and the score 18);
//   - pasting each text into the route box, beside pasting it into a bare
//     text area on a page of its own, from the paste to the next frame drawn
//     (goal: no slower than the bare one; a bare paste still under way after
//     BARE_LIMIT seconds, 120 unless set, is ended and shown as longer);
//   - the page's memory with the text in the box, after "Calc": the
//     JavaScript heap and the program's own memory, beside the text's size.
// Run from a web build tree's npm folder:
//   NODE_PATH=build/web/tests/web/npm/node_modules node bench/web/route_box_bench.mjs build/web/site [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launchChromium, serve, timeCalc} from '../../tests/web/browser.mjs';

const site = process.argv[2];
const runs = Number(process.argv[3] || 5);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const MiB = 1024 * 1024;
const size = Number(process.env.LORVANE_BENCH_MIB || 10) * MiB;

const example = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n';
const before = {
  'short lines': 'x, y, z\n'.repeat(size / 8),
  'empty lines': '\n'.repeat(size),
  'one line': 'xyz, '.repeat(size / 5) + '\n',
};

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lorvane-bench-'));
fs.cpSync(site, folder, {recursive: true});
fs.writeFileSync(path.join(folder, 'bare.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<title>bare</title></head><body>
<textarea style="position:absolute;left:512px;top:24px;width:481px;height:457px;font:16px monospace"></textarea>
</body></html>`);

const {child: server, origin} = await serve(folder);
// A bare text area takes minutes over the biggest pastes.
const browser = await launchChromium(['--js-flags=--expose-gc'], {protocolTimeout: 1800000});
await browser.defaultBrowserContext().overridePermissions(origin,
  ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

// Pastes the text through the clipboard over the whole text of the focused
// box; milliseconds from the paste to the next frame drawn.
async function paste(page, selector, text) {
  await page.focus(selector);
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA', {commands: ['selectAll']});
  await page.evaluate(() => {
    window.benchPasted = new Promise((resolve) => {
      document.addEventListener('paste', () => {
        const start = performance.now();
        setTimeout(() => requestAnimationFrame(() => resolve(performance.now() - start)), 0);
      }, {once: true, capture: true});
    });
  });
  await page.keyboard.press('KeyV', {commands: ['paste']});
  await page.keyboard.up('Control');
  return page.evaluate(() => window.benchPasted);
}

const bareLimit = Number(process.env.BARE_LIMIT || 120) * 1000;

// The paste into the bare text area, or null when it takes longer than the
// limit; the page is closed either way.
async function barePaste(text) {
  const page = await open('bare.html');
  const target = page.target()._targetId;
  const limit = new Promise((resolve) => setTimeout(() => resolve(null), bareLimit));
  const ms = await Promise.race([paste(page, 'textarea', text), limit]);
  if (ms === null) {
    const session = await browser.target().createCDPSession();
    await session.send('Target.closeTarget', {targetId: target});
  } else {
    await page.close();
  }
  return ms;
}

async function open(name) {
  const page = await browser.newPage();
  await page.setViewport({width: 1100, height: 660});
  await page.goto(`${origin}/${name}`);
  return page;
}

for (const [name, text] of Object.entries(before)) {
  const whole = text + example;
  const ours = [];
  const bare = [];
  const calc = [];
  let heap = 0;
  for (let i = 0; i < runs; ++i) {
    const page = await open('lorvane.html');
    await page.waitForSelector('.form:not([hidden])');
    ours.push(await paste(page, '.memo', whole));
    if ((await page.$eval('.memo', (e) => e.value.length)) !== whole.length) throw new Error('the paste lost text');
    calc.push(await timeCalc(page));
    heap = await page.evaluate(() => {
      window.gc();
      return [performance.memory.usedJSHeapSize, HEAP8.length];
    });
    await page.close();
    bare.push(await barePaste(whole));
  }
  const r = {name, ours: median(ours), bare: bare.includes(null) ? null : median(bare), calc: median(calc), heap,
    size: whole.length};
  console.log(`${r.name.padEnd(12)} ${(r.size / MiB).toFixed(1)} MiB: "Calc" ${r.calc.toFixed(1)} ms (goal: within 50 ms), ` +
    `paste ${r.ours.toFixed(0)} ms, bare text area ` +
    (r.bare === null ? `more than ${bareLimit / 1000} s` : `${r.bare.toFixed(0)} ms`) +
    `; memory: JavaScript ${(r.heap[0] / MiB).toFixed(0)} MiB, the program's ${(r.heap[1] / MiB).toFixed(0)} MiB ` +
    `(median of ${runs})`);
}

await browser.close();
server.kill();
fs.rmSync(folder, {recursive: true, force: true});
