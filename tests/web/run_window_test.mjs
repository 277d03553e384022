// SPDX-License-Identifier: MIT
// Runs a window test program on its page in headless Chromium: under node
// there is no page, no elements, no canvas and no keyboard. The program's
// output comes out here; the run fails on a failing test, a crash or a
// timeout. The program asks for typing and clicks through lorvaneInput, and
// they come as the browser's own input events.
//   node run_window_test.mjs FOLDER PROGRAM [--scale=S] [GTEST_ARG...]
// with NODE_PATH set to where `npm ci` put puppeteer-core.

import {launchChromium, serve} from './browser.mjs';

// Longer than the slowest program takes on a busy machine.
const timeoutMs = 240000;

const [folder, program, ...rest] = process.argv.slice(2);
const scaleArg = rest.find((a) => a.startsWith('--scale='));
const scale = scaleArg ? Number(scaleArg.substring('--scale='.length)) : 1;
const programArgs = rest.filter((a) => a !== scaleArg);

async function typeText(page, text) {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Delete');
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; ++i) {
    if (i > 0) await page.keyboard.press('Enter');
    await page.keyboard.type(lines[i]);
  }
}

async function pasteText(page, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA', {commands: ['selectAll']});
  await page.keyboard.press('KeyV', {commands: ['paste']});
  await page.keyboard.up('Control');
}

async function run() {
  const {child: server, origin} = await serve(folder);
  const browser = await launchChromium(['--font-render-hinting=none']);
  try {
    await browser.defaultBrowserContext().overridePermissions(origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await browser.newPage();
    await page.setViewport({width: 1100, height: 660, deviceScaleFactor: scale});
    let resolveEnd;
    const ended = new Promise((resolve) => {
      resolveEnd = resolve;
    });
    page.on('console', (message) => {
      const text = message.text();
      (message.type() === 'log' ? process.stdout : process.stderr).write(text + '\n');
    });
    page.on('pageerror', (error) => resolveEnd({status: -1, why: 'page error: ' + error.message}));
    page.on('error', (error) => resolveEnd({status: -1, why: 'the page crashed: ' + error.message}));
    await page.exposeFunction('lorvaneTestEnd', (status, why) => resolveEnd({status, why}));
    await page.exposeFunction('lorvaneInput', async (action) => {
      if (action.click) await page.mouse.click(action.click[0], action.click[1]);
      if (action.type !== undefined) await typeText(page, action.type);
      if (action.paste !== undefined) await pasteText(page, action.paste);
      if (action.key !== undefined) await page.keyboard.press(action.key);
      if (action.shot) {
        const [x, y, width, height] = action.shot;
        return page.screenshot({clip: {x, y, width, height}, encoding: 'base64'});
      }
      return null;
    });
    const query = programArgs.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
    await page.goto(`${origin}/${program}.html${query ? '?' + query : ''}`);
    const timer = setTimeout(() => resolveEnd({status: -1, why: `no end after ${timeoutMs / 1000} s`}), timeoutMs);
    const {status, why} = await ended;
    clearTimeout(timer);
    if (why) console.error(`${program}: ${why}`);
    return status === 0 ? 0 : 1;
  } finally {
    await browser.close();
    server.kill();
  }
}

process.exitCode = await run();
