// SPDX-License-Identifier: MIT
// The site as a person meets it in headless Chromium: on a phone and in a
// narrow window, offline after one visit, when the program cannot start,
// with the route in the address, to a screen reader and to axe, and as
// scripts/serve-web.sh serves it.
//   node --test site_test.mjs    with LORVANE_SITE set to the built site,
//   LORVANE_SERVE to scripts/serve_web.py and NODE_PATH to where `npm ci`
//   put puppeteer-core and axe-core.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {pathToFileURL} from 'node:url';

import {launchChromium, serve} from './browser.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const site = process.env.LORVANE_SITE;
const serveScript = process.env.LORVANE_SERVE;

const startUpText = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n';
const exampleRoute = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7';

let browser;
const cleanUps = [];

// A copy of the site, served by the site's own server on a free port.
async function serveCopy(change = () => {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lorvane-site-'));
  fs.cpSync(site, folder, {recursive: true});
  change(folder);
  const server = await startServer(folder);
  cleanUps.push(() => {
    server.child.kill();
    fs.rmSync(folder, {recursive: true, force: true});
  });
  return {folder, ...server};
}

function startServer(folder, port = 0) {
  return serve(folder, {script: serveScript, port});
}

let served;

before(async () => {
  served = await serveCopy();
  browser = await launchChromium(['--font-render-hinting=none']);
});

after(async () => {
  await browser?.close();
  for (const cleanUp of cleanUps) cleanUp();
});

// Each test in a context of its own: no service worker, cache or history
// carried from one to the next.
async function open(url, viewport = {width: 1100, height: 660}, context = null) {
  const owner = context || await browser.createBrowserContext();
  const page = await owner.newPage();
  await page.setViewport(viewport);
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.lorvaneViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.lorvaneViolations.push(event.violatedDirective + ' ' + event.blockedURI);
    });
  });
  if (url !== null) {
    await page.goto(url);
    await page.waitForSelector('.form:not([hidden])');
  }
  page.owner = owner;
  return page;
}

async function close(page) {
  await page.owner.close();
}

const score = (page) => page.$eval('.form .edit', (e) => e.value);
const routeText = (page) => page.$eval('.form .memo', (e) => e.value);

// Presses "Calc" as a person does (a tap on a touch screen) and waits for
// the press to end.
async function calc(page, tap = false) {
  await page.$eval('.form .edit', (e) => {
    e.value = '';
  });
  if (tap) await page.tap('.form .button');
  else await page.click('.form .button');
  await page.waitForFunction(() => document.querySelector('.form .edit').value !== '' ||
    document.querySelector('dialog[open]') !== null);
}

// The route box's whole text replaced, as a paste does it.
async function pasteRoute(page, text) {
  await page.$eval('.form .memo', (e, t) => {
    e.value = t;
    e.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));
  }, text);
}

// Where each control is on the screen, in CSS pixels of the viewport.
const controlBoxes = (page) => page.evaluate(() => Object.fromEntries(
  ['.form', '.image', '.memo', '.edit', '.button', 'canvas'].map((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return [selector, {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width}];
  })));

describe('the site', () => {
  it('fits a phone, a narrow window and a zoomed one, the board sharp', async () => {
    const cases = [
      ['phone', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}],
      ['narrow window', {width: 390, height: 700, deviceScaleFactor: 1}],
      ['low window', {width: 1100, height: 400, deviceScaleFactor: 1}],
      // A window of 1100 x 660 at 200 % zoom.
      ['zoomed window', {width: 550, height: 330, deviceScaleFactor: 2}],
    ];
    for (const [name, viewport] of cases) {
      const page = await open(`${served.origin}/lorvane.html`, viewport);
      const view = await page.evaluate(() => ({
        scrollX: scrollX, scrollWidth: document.documentElement.scrollWidth, width: innerWidth,
        scrollHeight: document.documentElement.scrollHeight, height: innerHeight, scale: LorvaneFit.scale(),
        focused: document.activeElement.className,
      }));
      assert.equal(view.scrollX, 0, name);
      assert.ok(view.scrollWidth <= view.width, `${name}: ${view.scrollWidth} wide in ${view.width}`);
      assert.ok(view.scrollHeight <= view.height, `${name}: ${view.scrollHeight} high in ${view.height}`);
      assert.equal(view.focused, 'memo', name);
      const expectedScale = Math.min(1, viewport.width / 1050, viewport.height / 613);
      assert.ok(Math.abs(view.scale - expectedScale) < 1e-9, `${name}: scale ${view.scale}`);
      const boxes = await controlBoxes(page);
      for (const [selector, box] of Object.entries(boxes)) {
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width + 0.01 &&
          box.bottom <= viewport.height + 0.01, `${name}: ${selector} ${JSON.stringify(box)}`);
      }
      // One screen pixel for each of the board's where the screen has them;
      // else the board at its size in the layout, smoothed.
      const pixels = viewport.deviceScaleFactor * expectedScale;
      const boardWidth = pixels >= 1 ? 455 / viewport.deviceScaleFactor : 455 * expectedScale;
      assert.ok(Math.abs(boxes.canvas.width - boardWidth) < 0.01, `${name}: board ${boxes.canvas.width} wide`);
      assert.equal(await page.$eval('canvas', (c) => getComputedStyle(c).imageRendering),
        pixels >= 1 ? 'pixelated' : 'auto', name);
      // Usable as it is shown: a route typed into the box, then "Calc".
      if (viewport.hasTouch) await page.tap('.form .memo');
      else await page.click('.form .memo');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.type('g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7');
      await calc(page, viewport.hasTouch);
      assert.equal(await score(page), '18', name);
      assert.deepEqual(page.problems, [], name);
      await close(page);
    }
  });

  it('is as laid out in a window as large as the form', async () => {
    const page = await open(`${served.origin}/lorvane.html`);
    assert.equal(await page.evaluate(() => LorvaneFit.scale()), 1);
    assert.equal(await page.$eval('.form', (e) => getComputedStyle(e).transform), 'none');
    await close(page);
  });

  it('is installable, works offline after one visit, and reads the server\'s picture while it answers', async () => {
    const own = await serveCopy();
    const context = await browser.createBrowserContext();
    const first = await open(`${own.origin}/lorvane.html`, undefined, context);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 30000});
    // The browser would offer to install it, but that a context of its own
    // is a private window.
    await first.waitForSelector('link[rel="manifest"]');
    const session = await first.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    // While the server answers, "Calc" gets its file, whatever it holds.
    const board = fs.readFileSync(path.join(own.folder, 'kucica.bmp'));
    fs.writeFileSync(path.join(own.folder, 'kucica.bmp'), 'XX345678901234567890');
    await calc(first);
    assert.equal(await first.$eval('dialog[open] p', (e) => e.textContent), 'Bitmap image is not valid.');
    await first.keyboard.press('Enter');
    await first.waitForFunction(() => document.querySelector('dialog') === null);
    fs.rmSync(path.join(own.folder, 'kucica.bmp'));
    await calc(first);
    assert.equal(await first.$eval('dialog[open] p', (e) => e.textContent), 'Cannot open file kucica.bmp.');
    await first.keyboard.press('Enter');
    await first.waitForFunction(() => document.querySelector('dialog') === null);
    fs.writeFileSync(path.join(own.folder, 'kucica.bmp'), board);
    await calc(first);
    assert.equal(await score(first), '18');
    await first.close();
    // The server gone, the page opens and scores with the last picture fetched.
    own.child.kill();
    await new Promise((resolve) => own.child.once('exit', resolve));
    const offline = await open(`${own.origin}/lorvane.html`, undefined, context);
    assert.equal(await routeText(offline), startUpText);
    await calc(offline);
    assert.equal(await score(offline), '18');
    assert.deepEqual(offline.problems, []);
    await close(offline);
  });

  it('says in words why the program cannot start', async () => {
    const withoutWasm = await serveCopy((folder) => fs.rmSync(path.join(folder, 'lorvane.wasm')));
    const withoutScript = await serveCopy((folder) => fs.rmSync(path.join(folder, 'lorvane.js')));
    const cases = [
      ['opened from a file', pathToFileURL(path.join(site, 'lorvane.html')).href, null,
        'Lorvane cannot start from a file opened in the browser: browsers do not let a page read the files ' +
        'beside it. Serve the folder it is in over HTTP (scripts/serve-web.sh does) and open the address the ' +
        'server gives.'],
      ['no WebAssembly', `${served.origin}/lorvane.html`, () => {
        delete window.WebAssembly;
      }, 'Lorvane cannot start: this browser does not run WebAssembly, or it is turned off.'],
      ['the program\'s code missing', `${withoutWasm.origin}/lorvane.html`, null,
        'Lorvane cannot start: lorvane.wasm did not arrive from the server (404 File not found).'],
      ['the program\'s script missing', `${withoutScript.origin}/lorvane.html`, null,
        'Lorvane cannot start: lorvane.js did not arrive from the server.'],
    ];
    for (const [name, url, before, text] of cases) {
      const page = await open(null);
      if (before) await page.evaluateOnNewDocument(before);
      await page.goto(url);
      await page.waitForSelector('main > .cannot-start');
      const shown = await page.evaluate(() => ({
        text: document.querySelector('.cannot-start').textContent,
        role: document.querySelector('.cannot-start').getAttribute('role'),
        form: document.querySelector('.form:not([hidden])') !== null,
      }));
      assert.deepEqual(shown, {text, role: 'alert', form: false}, name);
      await close(page);
    }
  });

  it('carries the route box\'s text in the address, both ways', async () => {
    const page = await open(`${served.origin}/lorvane.html`);
    const encoded = (text) => page.evaluate((t) => LorvaneRouteAddress.encode(t), text);
    // The start text is in the address from the start.
    assert.equal(await page.evaluate(() => location.hash), '#route=' + await encoded(startUpText));
    // A link typed by hand, followed from the page: a bad escape stays as
    // written, the rest is decoded.
    const links = [
      ['%ZZg7,%20f7', '%ZZg7, f7'],
      ['a%2', 'a%2'],
      ['%E2%82%ACx%E2%82', '€x%E2%82'],
      ['%FF%00%C0%80', '%FF\0%C0%80'],
      ['g7+f7%2B', 'g7 f7+'],
    ];
    for (const [fragment, text] of links) {
      await page.evaluate((f) => {
        location.hash = 'route=' + f;
      }, fragment);
      await page.waitForFunction((t) => document.querySelector('.memo').value === t, {timeout: 5000}, text);
    }
    // Typing replaces the address and the entry's text; it adds no entry.
    const entries = await page.evaluate(() => history.length);
    await page.focus('.form .memo');
    await page.keyboard.press('End');
    await page.keyboard.type('xy');
    await page.waitForFunction(() => location.hash === '#route=g7%20f7%2Bxy');
    assert.equal(await page.evaluate(() => history.length), entries);
    // Back and forward bring each entry's text back, the start text included.
    const expected = [startUpText, ...links.slice(0, -1).map(([, text]) => text)].reverse();
    const shows = (text) => page.waitForFunction((t) => document.querySelector('.memo').value === t,
      {timeout: 5000}, text);
    for (const text of expected) {
      await page.goBack();
      await shows(text);
    }
    for (const text of [...expected.reverse().slice(1), 'g7 f7+xy']) {
      await page.goForward();
      await shows(text);
    }
    assert.deepEqual(page.problems, []);
    await close(page);
  });

  it('keeps every character of the text through a shared link', async () => {
    const page = await open(`${served.origin}/lorvane.html`);
    const texts = ['a\0b', '%ZZ g7', '100%', 'ä€😀', '\uD800 and \uDFFF alone', '+ & = # ? /', '\r\n\t ', ''];
    for (const text of texts) {
      await pasteRoute(page, text);
      const held = await routeText(page);  // as the box keeps it: a text area makes CR LF one LF
      await page.waitForFunction((t) => history.state && history.state.lorvaneRoute === t, {}, held);
      const other = await open(await page.evaluate(() => location.href));
      assert.equal(await routeText(other), held, JSON.stringify(text));
      await close(other);
    }
    // Past the length an address keeps, the route is left out of it; the
    // entry still has it.
    const long = exampleRoute + ' '.repeat(2000);
    await pasteRoute(page, long);
    await page.waitForFunction((t) => history.state.lorvaneRoute === t, {}, long);
    assert.equal(await page.evaluate(() => location.hash), '');
    await page.reload();
    await page.waitForSelector('.form:not([hidden])');
    assert.equal(await routeText(page), long);
    await close(page);
    // A NUL is a character like any other to "Calc".
    const scored = await open(`${served.origin}/lorvane.html#route=%00` + encodeURIComponent(exampleRoute));
    assert.equal(await routeText(scored), '\0' + exampleRoute);
    await calc(scored);
    assert.equal(await score(scored), '18');
    await close(scored);
  });

  it('tells the score politely after each "Calc"', async () => {
    const page = await open(`${served.origin}/lorvane.html`);
    const told = () => page.$eval('main [role="status"]', (e) => e.textContent);
    await calc(page);
    await page.waitForFunction(() => document.querySelector('[role="status"]')?.textContent !== '');
    assert.equal(await told(), 'Score: 18');
    await pasteRoute(page, 'g7');
    await calc(page);
    await page.waitForFunction(() => document.querySelector('[role="status"]').textContent === 'Score: 0');
    await close(page);
  });

  it('leaves axe nothing to find, on a desktop and on a phone, with and without the error box', async () => {
    const missing = await serveCopy((folder) => fs.rmSync(path.join(folder, 'kucica.bmp')));
    for (const viewport of [{width: 1100, height: 660}, {width: 390, height: 844, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true}]) {
      const page = await open(`${missing.origin}/lorvane.html`, viewport);
      const check = async (what) => {
        await page.evaluate(axeSource);
        const found = await page.evaluate(async () => (await axe.run(document)).violations.map((v) =>
          v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
        assert.deepEqual(found, [], `${viewport.width}, ${what}`);
      };
      await check('at start');
      await calc(page);
      await page.waitForSelector('dialog[open]');
      await check('error box');
      await close(page);
    }
  });

  it('shows the stop sign in forced colours', async () => {
    const missing = await serveCopy((folder) => fs.rmSync(path.join(folder, 'kucica.bmp')));
    const page = await open(`${missing.origin}/lorvane.html`);
    await page.emulateMediaFeatures([{name: 'forced-colors', value: 'active'}]);
    await calc(page);
    const colours = await page.$eval('dialog[open] .stop-icon', (icon) => [getComputedStyle(icon).backgroundColor,
      getComputedStyle(icon, '::before').backgroundColor]);
    assert.deepEqual(colours, ['rgb(211, 47, 47)', 'rgb(255, 255, 255)']);
    await close(page);
  });

  it('runs under its policy with nothing refused', async () => {
    const page = await open(`${served.origin}/lorvane.html`);
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    assert.match(policy, /^default-src 'none'; script-src 'self' 'wasm-unsafe-eval' 'sha256-[A-Za-z0-9+/=]+';/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
    await calc(page);
    assert.equal(await score(page), '18');
    await page.waitForSelector('link[rel="manifest"]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(await page.evaluate(() => window.lorvaneViolations), []);
    assert.deepEqual(page.problems, []);
    await close(page);
  });

  it('is served as a static site', async () => {
    const head = async (name) => {
      const response = await fetch(`${served.origin}/${name}`, {redirect: 'manual'});
      await response.arrayBuffer();
      return {status: response.status, type: response.headers.get('content-type'),
        nosniff: response.headers.get('x-content-type-options'), cache: response.headers.get('cache-control'),
        location: response.headers.get('location')};
    };
    const cases = [
      ['', {status: 302, type: null, nosniff: 'nosniff', cache: null, location: '/lorvane.html'}],
      ['lorvane.html', {status: 200, type: 'text/html', nosniff: 'nosniff', cache: null, location: null}],
      ['lorvane.js', {status: 200, type: 'text/javascript', nosniff: 'nosniff', cache: null, location: null}],
      ['lorvane.wasm', {status: 200, type: 'application/wasm', nosniff: 'nosniff', cache: null, location: null}],
      ['lorvane.webmanifest',
        {status: 200, type: 'application/manifest+json', nosniff: 'nosniff', cache: null, location: null}],
      ['kucica.bmp', {status: 200, type: 'image/bmp', nosniff: 'nosniff', cache: 'no-store', location: null}],
      ['kucica.bmp?x', {status: 200, type: 'image/bmp', nosniff: 'nosniff', cache: 'no-store', location: null}],
      ['missing.html', {status: 404, type: 'text/html;charset=utf-8', nosniff: 'nosniff', cache: null,
        location: null}],
    ];
    for (const [name, expected] of cases) assert.deepEqual(await head(name), expected, name);
    // No folder is listed.
    fs.mkdirSync(path.join(served.folder, 'sub'), {recursive: true});
    assert.equal((await head('sub/')).status, 404);
  });
});
