// SPDX-License-Identifier: MIT
// The page in headless Chromium: start-up, "Calc", the route box's lines as
// the score reads them, the error box, the keyboard and a route from the
// address. The route box's editing is route_box_test.mjs's.
//   node --test page_test.mjs    with LORVANE_SITE set to the built site and
//   NODE_PATH to where `npm ci` put puppeteer-core.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';

import {
  board, calc, focused, routeText, score, screenshot, servedSite, setRoute, site, startUpText,
} from './page_site.mjs';

const routePixels = process.env.LORVANE_ROUTE_PIXELS;  // route_pixels.js, see route_pixels.cpp
// The desktop's kucica.bmp: the site's holds the same pixels in another encoding.
const desktopBoard = process.env.LORVANE_BOARD_BMP;

const served = servedSite();
const {open, putPicture} = served;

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
    const out = path.join(served.folder, 'start-up.rgba');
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
    const out = path.join(served.folder, 'reference.rgba');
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
