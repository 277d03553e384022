// SPDX-License-Identifier: MIT
// What the page's tests and benchmarks share: a web server of this machine
// only, on a free port, and headless Chromium. puppeteer-core is found
// through NODE_PATH, where `npm ci` put it.
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

// Serves `dir` on 127.0.0.1, with `script` (scripts/serve_web.py, as the
// site is served) or else Python's own server; resolves once it listens.
export function serve(dir, {script = null, port = 0} = {}) {
  const args = script ? ['-u', script, String(port), dir]
    : ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '-d', dir];
  const child = spawn('python3', args, {stdio: ['ignore', 'pipe', 'pipe']});
  return new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) resolve({child, port: Number(match[1]), origin: `http://127.0.0.1:${match[1]}`});
    });
    child.on('exit', () => reject(new Error('the web server ended: ' + seen)));
  });
}

// Chromium will not start as root with its sandbox, so only root goes
// without it. `options` go to puppeteer's launch as they are.
export function launchChromium(extraArgs = [], options = {}) {
  const args = ['--headless=new', '--disable-gpu', ...extraArgs];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.LORVANE_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args,
    ...options,
  });
}

// Milliseconds from a press of "Calc" to the page's own end of it, once the
// program has returned and its picture is in the canvas; the score shown
// must be `score`.
export function timeCalc(page, score = '18') {
  return page.evaluate(async (expected) => {
    const edit = document.querySelector('input.edit');
    edit.value = '';
    const start = performance.now();
    document.querySelector('button.button').click();
    await LorvanePage.presses();
    if (edit.value !== expected) throw new Error(`"Calc" showed "${edit.value}", not ${expected}`);
    return performance.now() - start;
  }, score);
}
