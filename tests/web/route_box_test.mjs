// SPDX-License-Identifier: MIT
// The page's route box in headless Chromium, edited as a text box: paste,
// copy, selection, undo, Tab, any change against a fresh layout, screen
// readers and input methods, and a text of a million lines.
//   node --test route_box_test.mjs    with LORVANE_SITE set to the built site
//   and NODE_PATH to where `npm ci` put puppeteer-core.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {board, calc, focused, routeText, score, screenshot, servedSite, startUpText} from './page_site.mjs';

const served = servedSite();
const {open, putPicture} = served;

describe('the route box', () => {
  it('edits the route box as a text box: paste, copy, undo, Tab and "Calc"', async () => {
    putPicture(board);
    const page = await open();
    await page.browserContext().overridePermissions(served.origin,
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
    // up to date with those it lays out afresh from the whole text, and the
    // text the program keeps with the box's.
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
        const read = box.lorvaneProgramText();
        box.value = text;
        const fresh = box.lorvaneLines();
        if (JSON.stringify(kept) !== JSON.stringify(fresh) || JSON.stringify(shown) !== JSON.stringify(fresh) ||
            read !== text)
          found.push({step, text, kept, shown, fresh, read});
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
});
