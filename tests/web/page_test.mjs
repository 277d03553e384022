// SPDX-License-Identifier: MIT
// The page in headless Chromium: start-up, "Calc", the route box's lines,
// the error box, the keyboard and a route from the address.
//   node --test page_test.mjs    with LORVANE_SITE set to the built site and
//   NODE_PATH to where `npm ci` put puppeteer-core.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchChromium, serve} from './browser.mjs';

const site = process.env.LORVANE_SITE;
const screenshot = process.env.LORVANE_SCREENSHOT;
const routePixels = process.env.LORVANE_ROUTE_PIXELS;  // route_pixels.js, see route_pixels.cpp
// The desktop's kucica.bmp: the site's holds the same pixels in another encoding.
const desktopBoard = process.env.LORVANE_BOARD_BMP;

const startUpText = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n';

// A copy of the site whose kucica.bmp each test may replace, served by
// Python's web server on a free port.
let folder;
let server;
let origin;
let browser;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lorvane-site-'));
  fs.cpSync(site, folder, {recursive: true});
  ({child: server, origin} = await serve(folder));
  browser = await launchChromium(['--font-render-hinting=none']);
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(folder, {recursive: true, force: true});
});

function putPicture(bytes) {
  const file = path.join(folder, 'kucica.bmp');
  if (bytes === null) fs.rmSync(file, {force: true});
  else fs.writeFileSync(file, bytes);
}

const board = fs.readFileSync(path.join(site, 'kucica.bmp'));

async function open(hash = '') {
  const page = await browser.newPage();
  await page.setViewport({width: 1100, height: 660});
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/lorvane.html${hash}`);
  await page.waitForSelector('.form:not([hidden])');
  page.problems = problems;
  return page;
}

const score = (page) => page.$eval('input.edit', (e) => e.value);
const routeText = (page) => page.$eval('.memo', (e) => e.value);
const focused = (page) => page.evaluate(() => document.activeElement.className);

// Presses "Calc" and waits until the press is through: the score changed or
// the error box is open.
async function calc(page) {
  await page.evaluate(() => {
    window.lorvaneScoreBefore = document.querySelector('input.edit').value;
    document.querySelector('input.edit').value = '';
  });
  await page.click('button.button');
  await page.waitForFunction(() => document.querySelector('input.edit').value !== '' ||
    document.querySelector('dialog[open]') !== null);
  if (await page.$('dialog[open]')) {
    await page.evaluate(() => {
      document.querySelector('input.edit').value = window.lorvaneScoreBefore;
    });
  }
}

async function setRoute(page, text) {
  await page.$eval('.memo', (e, t) => {
    e.value = t;
  }, text);
}

async function canvasPixels(page) {
  return page.$eval('canvas', (canvas) => {
    const context = canvas.getContext('2d');
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    return {width: canvas.width, height: canvas.height, data: Array.from(data)};
  });
}

describe('the page', () => {
  it('starts as the window does', async () => {
    putPicture(board);
    const page = await open();
    assert.equal(await page.$eval('title', (e) => e.textContent), '3. Lorvane   v1.0');
    assert.equal(await routeText(page), startUpText);
    assert.equal(await score(page), '0');
    assert.equal(await focused(page), 'memo');
    const boxes = await page.evaluate(() => {
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      };
      return {
        form: box('.form'), image: box('.image'), memo: box('.memo'), edit: box('.edit'), button: box('.button'),
        formColour: getComputedStyle(document.querySelector('.form')).backgroundColor,
        editColour: getComputedStyle(document.querySelector('.edit')).backgroundColor,
        editText: getComputedStyle(document.querySelector('.edit')).color,
        memoFont: getComputedStyle(document.querySelector('.memo')).fontFamily,
        caption: document.querySelector('.button').textContent,
      };
    });
    assert.deepEqual(boxes.form, [0, 0, 1050, 613]);
    assert.deepEqual(boxes.image, [24, 24, 457, 457]);
    assert.deepEqual(boxes.memo, [512, 24, 481, 457]);
    assert.deepEqual(boxes.edit, [352, 512, 129, 32]);
    assert.deepEqual(boxes.button, [512, 504, 75, 65]);
    assert.equal(boxes.formColour, 'rgb(116, 132, 163)');
    assert.equal(boxes.editColour, 'rgb(235, 156, 10)');
    assert.equal(boxes.editText, 'rgb(0, 0, 0)');
    assert.match(boxes.memoFont, /"Courier New", "Liberation Mono"/);
    assert.equal(boxes.caption, 'Calc');
    // The picture the page carries in itself is the desktop's, pixel for pixel.
    const picture = await canvasPixels(page);
    assert.deepEqual([picture.width, picture.height], [455, 452]);
    const out = path.join(folder, 'start-up.rgba');
    execFileSync(process.execPath, [routePixels, desktopBoard, out, '']);
    assert.ok(Buffer.from(picture.data).equals(fs.readFileSync(out)));
    fs.rmSync(out);
    if (screenshot) await page.screenshot({path: screenshot});
    // The manifest is linked once the page is idle, and names the icons beside it.
    await page.waitForSelector('link[rel="manifest"]', {timeout: 5000});
    const manifest = await page.evaluate(async () => {
      const response = await fetch(document.querySelector('link[rel="manifest"]').href);
      return response.json();
    });
    assert.equal(manifest.name, 'Lorvane');
    for (const icon of manifest.icons) assert.ok(fs.existsSync(path.join(site, icon.src)), icon.src);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it('scores the start-up route 18, twice alike', async () => {
    putPicture(board);
    const page = await open();
    await calc(page);
    assert.equal(await score(page), '18');
    const first = await canvasPixels(page);
    await calc(page);
    assert.equal(await score(page), '18');
    assert.deepEqual(await canvasPixels(page), first);
    // A press while one is under way waits for it, rather than starting a
    // second fetch in the middle of the first.
    await page.$eval('input.edit', (e) => {
      e.value = '';
    });
    await page.evaluate(() => {
      const button = document.querySelector('button.button');
      button.click();
      button.click();
      button.click();
    });
    // Once all three have ended, the page shows what one press showed.
    await page.evaluate(() => LorvanePage.presses());
    assert.equal(await score(page), '18');
    assert.deepEqual(await canvasPixels(page), first);
    assert.deepEqual(page.problems, []);
    if (screenshot) await page.screenshot({path: screenshot.replace(/\.png$/, '-calc.png')});
    await page.close();
  });

  it('draws the same pixels as the desktop back ends', async () => {
    putPicture(board);
    const page = await open();
    const routes = [
      'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7',
      'g7',
      '',
      'g7, g8, g9, f9',  // not back home: drawn whole
      'g7, h7, h8, g8, g7',  // breaks a rule: drawn to where it broke
      'a1, m13, a13, m1',  // long strokes to the picture's edges
      'xxxxxxxxxg7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g7',
    ];
    const out = path.join(folder, 'reference.rgba');
    for (const route of routes) {
      const expectedScore = execFileSync(process.execPath, [routePixels, desktopBoard, out, route],
        {encoding: 'utf8'}).trim();
      await setRoute(page, route);
      await calc(page);
      assert.equal(await score(page), expectedScore, route);
      const shown = await canvasPixels(page);
      const expected = fs.readFileSync(out);
      assert.equal(shown.data.length, expected.length, route);
      let differing = 0;
      for (let i = 0; i < expected.length; ++i) if (shown.data[i] !== expected[i]) ++differing;
      assert.equal(differing, 0, route);
    }
    fs.rmSync(out);
    await page.close();
  });

  it('reads the route box as the shared rule breaks its lines', async () => {
    putPicture(board);
    const page = await open();
    const cases = [
      // 47 characters without a space, broken after 45.
      ['xxxxxxxxxg7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g7', '18'],
      ['g7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g7', '18'],
      ['', '0'],
      ['g7', '0'],
    ];
    // The box shows the rule's 45 columns: the 46th character starts a line.
    const height = (text) => page.$eval('.memo', (e, t) => {
      e.value = t;
      const old = e.style.height;
      e.style.height = '0px';
      const content = e.scrollHeight;
      e.style.height = old;
      return content;
    }, text);
    assert.equal(await height('x'.repeat(45)), await height('x'));
    assert.ok(await height('x'.repeat(46)) > await height('x'.repeat(45)));
    for (const [text, expected] of cases) {
      await setRoute(page, text);
      await calc(page);
      assert.equal(await score(page), expected, text);
    }
    await page.close();
  });

  it('shows each error in a modal box and keeps score and picture', async () => {
    const page = await open();
    putPicture(board);
    await calc(page);
    const drawn = await canvasPixels(page);
    const cases = [
      [null, 'Cannot open file kucica.bmp.'],
      [Buffer.from('BM12345'), 'Stream read error.'],
      [Buffer.from('XX345678901234567890'), 'Bitmap image is not valid.'],
    ];
    for (const [bytes, text] of cases) {
      putPicture(bytes);
      await calc(page);
      const box = await page.$eval('dialog[open]', (d) => ({
        title: d.querySelector('h1').textContent,
        text: d.querySelector('p').textContent,
        icon: d.querySelector('.stop-icon') !== null,
        button: d.querySelector('button').textContent,
      }));
      assert.deepEqual(box, {title: 'Lorvane', text, icon: true, button: 'OK'});
      await page.keyboard.press(text.startsWith('Stream') ? 'Escape' : 'Enter');
      await page.waitForFunction(() => document.querySelector('dialog') === null);
      assert.equal(await score(page), '18');
      assert.deepEqual(await canvasPixels(page), drawn);
    }
    putPicture(board);
    await setRoute(page, '');
    await calc(page);
    assert.equal(await score(page), '0');
    await page.close();
  });

  it('takes Tab, Space and Enter as the window does', async () => {
    putPicture(board);
    const page = await open();
    await setRoute(page, '');
    await page.focus('.memo');
    await page.keyboard.type('g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,');
    await page.keyboard.press('Enter');
    await page.keyboard.type('i7, h7, g7');
    assert.equal(await routeText(page), 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'edit');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'button');
    for (const key of ['Enter', 'Space']) {
      await page.$eval('input.edit', (e) => {
        e.value = '';
      });
      await page.keyboard.press(key);
      await page.waitForFunction(() => document.querySelector('input.edit').value !== '');
      assert.equal(await score(page), '18', key);
    }
    await page.close();
  });

  it('edits the route box as a text box: paste, copy, undo, Tab and "Calc"', async () => {
    putPicture(board);
    const page = await open();
    await page.browserContext().overridePermissions(origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const chord = async (key, command) => {
      await page.keyboard.down('Control');
      await page.keyboard.press(key, {commands: [command]});
      await page.keyboard.up('Control');
    };
    // At start-up the caret is at the start of the text.
    const selection = () => page.$eval('.memo', (e) => e.lorvaneSelection());
    assert.deepEqual(await selection(), [0, 0]);
    // A long ordinary route, pasted, shows the rule's lines and scores.
    const cells = [];
    for (let row = 0; row < 13; ++row) for (let col = 1; col <= 13; col += 3) cells.push('abcdefghijklm'[row] + col);
    const long = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7\r\n' + cells.join(', ');
    await page.evaluate((t) => navigator.clipboard.writeText(t), long);
    await chord('KeyA', 'selectAll');
    await chord('KeyV', 'paste');
    const typed = long.replace('\r\n', '\n');
    assert.equal(await routeText(page), typed);
    const shown = await page.$eval('.memo', (e) => Array.from(e.firstChild.children, (line) => line.textContent));
    assert.deepEqual(shown, await page.$eval('.memo', (e) => e.lorvaneLines()));
    assert.ok(shown.length > 3);
    if (screenshot) {
      const r = await page.$eval('.memo', (e) => {
        const b = e.getBoundingClientRect();
        return {x: b.left, y: b.top, width: b.width, height: b.height};
      });
      await page.screenshot({path: screenshot.replace(/\.png$/, '-route-box.png'), clip: r});
    }
    // Copy gives the text as typed, without the soft breaks.
    await chord('KeyA', 'selectAll');
    await chord('KeyC', 'copy');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), typed);
    // A selection made with the mouse across the soft break of a line, or
    // with Shift and the arrows, copies the text it spans.
    const rowBox = (i) => page.$eval('.memo', (e, i) => {
      const r = e.firstChild.children[i].getBoundingClientRect();
      return [r.left, r.top + r.height / 2];
    }, i);
    await page.keyboard.press('ArrowRight');
    const [left0, middle0] = await rowBox(0);
    const [, middle1] = await rowBox(1);
    await page.mouse.move(left0 + 10 * 36 + 1, middle0);
    await page.mouse.down();
    await page.mouse.move(left0 + 10 * 2 + 1, middle1, {steps: 5});
    await page.mouse.up();
    await chord('KeyC', 'copy');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'j7, i7, h7');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.down('Shift');
    for (let i = 0; i < 6; ++i) await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    await chord('KeyC', 'copy');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'j7, i7');
    // The page hears of a person's changes through 'input' events, and of
    // none for the program's own.
    await page.$eval('.memo', (e) => {
      window.inputEvents = 0;
      e.addEventListener('input', () => ++window.inputEvents);
    });
    // Typing, then undo and redo.
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type(', a1');
    assert.equal(await routeText(page), typed + ', a1');
    await chord('KeyZ', 'undo');
    assert.equal(await routeText(page), typed);
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyZ', {commands: ['redo']});
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    assert.equal(await routeText(page), typed + ', a1');
    assert.equal(await page.evaluate(() => window.inputEvents), 6);
    // Tab round the controls and back leaves the caret where it was.
    const before = await selection();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'memo');
    assert.deepEqual(await selection(), before);
    await calc(page);
    assert.equal(await score(page), '18');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it('keeps to the rule\'s lines through any change', async () => {
    putPicture(board);
    const page = await open();
    // Pastes over random stretches of the box, each through the document's
    // selection as a person makes it, and compares the lines the box keeps
    // up to date with those it lays out afresh from the whole text.
    const differences = await page.$eval('.memo', (box) => {
      let seed = 26;
      const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
      };
      const pieces = ['x', ' ', '  ', '\t', '\n', '-', 'g7, ', 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx',
        ' '.repeat(50), 'a1, a4, a7, a10, a13, b1, b4, b7, b10, b13, c1, c4, ', '\r\n', '\r', '\u2028', ''];
      const found = [];
      box.value = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7\n'.repeat(3);
      box.focus();
      for (let step = 0; step < 400 && found.length === 0; ++step) {
        const rows = box.firstChild.children;
        const point = () => {
          const row = rows[random(rows.length)];
          const node = row.firstChild.nodeType === Node.TEXT_NODE ? row.firstChild : row;
          return [node, node === row ? 0 : random(node.length + 1)];
        };
        const [a, b] = [point(), point()];
        getSelection().setBaseAndExtent(a[0], a[1], b[0], b[1]);
        let inserted = '';
        for (let k = random(3); k > 0; --k) inserted += pieces[random(pieces.length)];
        const data = new DataTransfer();
        data.setData('text/plain', inserted);
        box.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        const kept = box.lorvaneLines();
        const shown = Array.from(box.firstChild.children, (row) => row.textContent);
        const text = box.value;
        box.value = text;
        const fresh = box.lorvaneLines();
        if (JSON.stringify(kept) !== JSON.stringify(fresh) || JSON.stringify(shown) !== JSON.stringify(fresh))
          found.push({step, text, kept, shown, fresh});
        // The text stays within the lines the document holds.
        if (fresh.length > 200) box.value = text.substring(0, 2000);
      }
      return found;
    });
    assert.deepEqual(differences, []);
    await page.close();
  });

  it('gives the route box to screen readers and input methods as a text box', async () => {
    putPicture(board);
    const page = await open();
    const snapshot = await page.accessibility.snapshot();
    const textbox = (node) => node.role === 'textbox' ? node : (node.children || []).map(textbox).find(Boolean);
    const box = textbox(snapshot);
    assert.deepEqual([box.role, box.name, box.multiline, box.focused], ['textbox', 'Route', true, true]);
    assert.ok(box.value.startsWith(startUpText));
    // Text composed by an input method goes in once it is committed, and is
    // one change for undo.
    const client = await page.createCDPSession();
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await client.send('Input.imeSetComposition', {text: 'f', selectionStart: 1, selectionEnd: 1});
    await client.send('Input.imeSetComposition', {text: 'f7', selectionStart: 2, selectionEnd: 2});
    assert.equal(await routeText(page), startUpText);
    await client.send('Input.insertText', {text: 'f7'});
    assert.equal(await routeText(page), startUpText + 'f7');
    assert.deepEqual(await page.$eval('.memo', (e) => e.lorvaneLines()).then((l) => l.slice(-1)), ['f7']);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyZ', {commands: ['undo']});
    await page.keyboard.up('Control');
    assert.equal(await routeText(page), startUpText);
    await page.close();
  });

  it('scrolls a text of a million lines with the caret in view', async () => {
    putPicture(board);
    const page = await open();
    await page.$eval('.memo', (e) => {
      const lines = [];
      for (let i = 0; i < 1000000; ++i) lines.push('line ' + i);
      e.value = lines.join('\n');
    });
    // The line the view shows at its top, and the caret's.
    const view = () => page.$eval('.memo', (e) => {
      const b = e.getBoundingClientRect();
      const caret = getSelection().getRangeAt(0).getBoundingClientRect();
      return {top: document.elementFromPoint(b.left + 20, b.top + 10).textContent,
        caretShown: caret.top >= b.top && caret.bottom <= b.top + e.clientTop + e.clientHeight + 1};
    });
    await page.focus('.memo');
    assert.deepEqual(await view(), {top: 'line 0', caretShown: true});
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.elementFromPoint(530, 34).textContent === 'line 999975');
    assert.deepEqual(await view(), {top: 'line 999975', caretShown: true});
    for (let i = 0; i < 30; ++i) await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => document.elementFromPoint(530, 34).textContent === 'line 999969');
    assert.equal((await view()).caretShown, true);
    // The scroll bar's middle shows the middle lines.
    await page.$eval('.memo', (e) => {
      e.scrollTop = (e.scrollHeight - e.clientHeight) / 2;
    });
    await page.waitForFunction(() => Math.abs(Number(document.elementFromPoint(530, 34).textContent.substring(5)) -
      500000) < 100);
    await page.close();
  });

  it('takes the route from the address, and scores it only on "Calc"', async () => {
    putPicture(board);
    const page = await open('#route=' + encodeURIComponent('g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7'));
    assert.equal(await routeText(page), 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7');
    assert.equal(await score(page), '0');
    await calc(page);
    assert.equal(await score(page), '18');
    await page.close();
  });
});
