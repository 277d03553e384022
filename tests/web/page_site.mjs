// SPDX-License-Identifier: MIT
// What the page's tests share (page_test.mjs, route_box_test.mjs): a copy of
// the built site in LORVANE_SITE, served with Chromium to open it, and the
// controls read and pressed as a person reads and presses them.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';

import {launchChromium, serve} from './browser.mjs';

export const site = process.env.LORVANE_SITE;
export const screenshot = process.env.LORVANE_SCREENSHOT;

export const startUpText = 'g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n';

export const board = fs.readFileSync(path.join(site, 'kucica.bmp'));

// A copy of the site whose kucica.bmp each test may replace, served by
// Python's web server on a free port, for the tests of the file that asks
// for it: `folder` and `origin` are there once its tests run.
export function servedSite() {
  let server;
  let browser;
  const served = {folder: null, origin: null};

  before(async () => {
    served.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lorvane-site-'));
    fs.cpSync(site, served.folder, {recursive: true});
    ({child: server, origin: served.origin} = await serve(served.folder));
    browser = await launchChromium(['--font-render-hinting=none']);
  });

  after(async () => {
    await browser?.close();
    server?.kill();
    if (served.folder) fs.rmSync(served.folder, {recursive: true, force: true});
  });

  served.putPicture = (bytes) => {
    const file = path.join(served.folder, 'kucica.bmp');
    if (bytes === null) fs.rmSync(file, {force: true});
    else fs.writeFileSync(file, bytes);
  };

  served.open = async (hash = '') => {
    const page = await browser.newPage();
    await page.setViewport({width: 1100, height: 660});
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(`${served.origin}/lorvane.html${hash}`);
    await page.waitForSelector('.form:not([hidden])');
    page.problems = problems;
    return page;
  };

  return served;
}

export const score = (page) => page.$eval('input.edit', (e) => e.value);
export const routeText = (page) => page.$eval('.memo', (e) => e.value);
export const focused = (page) => page.evaluate(() => document.activeElement.className);

// Presses "Calc" and waits until the press is through: the score changed or
// the error box is open.
export async function calc(page) {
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

export async function setRoute(page, text) {
  await page.$eval('.memo', (e, t) => {
    e.value = t;
  }, text);
}
