// SPDX-License-Identifier: MIT
// The test page's side of a window test program run in the browser (see
// run_window_test.mjs): the program's arguments from the address, the files
// the page fetches served from the program's own file system, the clicks of
// "Calc" run on the test's stack, the error box watched and answered, and the
// end reported. The runner types and clicks through lorvaneInput.
Module.arguments = new URLSearchParams(location.search).getAll('arg');

var LorvaneTest = (function () {
  'use strict';

  var pressWaiter = null;  // wakes the test with the button a press hands over
  var box = null;  // what the error box showed
  var boxTimer = 0;
  var watching = false;  // from watchErrorBox to errorBoxSeen

  // The site's own fetch until the program runs; then the files the test
  // made in the program's current folder stand for the site's folder, as a
  // web server answers: 404 for none, a redirect for a folder.
  var siteFetch = window.fetch;
  window.fetch = async function (resource, options) {
    var url = new URL(resource, location.href);
    var folder = new URL('.', location.href).href;
    if (!runtimeInitialized || !url.href.startsWith(folder)) return siteFetch(resource, options);
    var found = FS.analyzePath(FS.cwd() + '/' + decodeURIComponent(url.href.substring(folder.length)));
    if (!found.exists) return new Response('', {status: 404});
    if (FS.isDir(found.object.mode)) return Response.redirect(url.href + '/', 301);
    return new Response(FS.readFile(found.path), {status: 200});
  };

  Module.onAbort = function (what) {
    lorvaneTestEnd(-1, 'aborted: ' + what);
  };

  // The page runs each press through ccall once it has fetched the files the
  // press reads; a ccall would start a second waiting stack beside the test's,
  // and the program can have only one. So the press wakes the test, which runs
  // the click right then, while the page holds the files, and carries on
  // until it next waits.
  Module.preRun = (Module.preRun || []).concat(function () {
    var programCall = Module.ccall;
    Module.ccall = function (ident, returnType, argTypes, args, opts) {
      if (ident !== 'lorvane_web_click') return programCall(ident, returnType, argTypes, args, opts);
      if (pressWaiter === null) {
        console.error('a press the test did not make');
        return;
      }
      var waiter = pressWaiter;
      pressWaiter = null;
      waiter(args[0]);
    };
  });

  function centre(element) {
    var r = element.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }

  // A press that reaches no button within this time failed.
  var pressWait = 5000;

  return {
    painted: function () {
      return new Promise(function (resolve) {
        requestAnimationFrame(function () {
          requestAnimationFrame(resolve);
        });
      });
    },

    type: async function (id, text) {
      await lorvaneInput({click: centre(LorvanePage.element(id))});
      await lorvaneInput({type: text});
    },

    // Pastes through the clipboard, over the whole text selected.
    paste: async function (id, text) {
      await lorvaneInput({click: centre(LorvanePage.element(id))});
      await lorvaneInput({paste: text});
    },

    // The rows the box's text takes on the screen: each character where the
    // browser drew it, a row for each height it drew them at, and a row for
    // each block that holds no character. The count first, then the rows.
    rows: function (id) {
      var box = LorvanePage.element(id);
      var rows = new Map();  // top: [left, text] of each character
      var put = function (top, left, text) {
        top = Math.round(top);
        if (!rows.has(top)) rows.set(top, []);
        rows.get(top).push([left, text]);
      };
      var range = document.createRange();
      var walker = document.createTreeWalker(box, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
      for (var node = walker.nextNode(); node !== null; node = walker.nextNode()) {
        if (node.nodeType === Node.ELEMENT_NODE) {
          if (node.tagName === 'BR') put(node.parentNode.getBoundingClientRect().top, 0, '');
          continue;
        }
        for (var at = 0; at < node.length;) {
          var size = node.data.codePointAt(at) > 0xffff ? 2 : 1;
          range.setStart(node, at);
          range.setEnd(node, at + size);
          var rect = range.getClientRects()[0] || range.getBoundingClientRect();
          put(rect.top, rect.left, node.data.substr(at, size));
          at += size;
        }
      }
      var tops = Array.from(rows.keys()).sort(function (a, b) { return a - b; });
      return [tops.length].concat(tops.map(function (top) {
        return rows.get(top).sort(function (a, b) { return a[0] - b[0]; }).map(function (c) { return c[1]; }).join('');
      })).join('\n');
    },

    // Wakes the program with the button the page hands over for the click,
    // or with 0 when none comes.
    click: function (id, wakeUp) {
      var timer = setTimeout(function () {
        pressWaiter = null;
        wakeUp(0);
      }, pressWait);
      pressWaiter = function (button) {
        clearTimeout(timer);
        wakeUp(button);
      };
      lorvaneInput({click: centre(LorvanePage.element(id))});
    },

    // Resolves once the page's press has ended, its error box closed, with
    // the text of a box no test watched for (closed here, as it would hold
    // the press open for good), or ''.
    pressed: async function () {
      var dialog = document.querySelector('dialog[open]');
      var unwatched = !watching && dialog !== null ? dialog.innerText : '';
      if (unwatched) dialog.close();
      await LorvanePage.presses();
      return unwatched;
    },

    // Reads the open error box as it is shown and answers it with OK.
    watchErrorBox: function () {
      box = null;
      watching = true;
      boxTimer = setInterval(function () {
        var dialog = document.querySelector('dialog[open]');
        if (dialog === null) return;
        clearInterval(boxTimer);
        var named = function (attribute) {
          return document.getElementById(dialog.getAttribute(attribute)).innerText;
        };
        var icon = dialog.querySelector('[role="img"][aria-label="Error"]');
        var buttons = Array.from(dialog.querySelectorAll('button'));
        box = {
          title: named('aria-labelledby'),
          text: named('aria-describedby'),
          stopIcon: icon !== null && icon.offsetWidth > 0,
          buttons: buttons.map(function (b) {
            return b.innerText;
          }),
        };
        var ok = buttons.find(function (b) {
          return b.innerText === 'OK';
        });
        if (ok) lorvaneInput({click: centre(ok)});
      }, 10);
    },

    // The box seen as shown, title, text, icon and buttons, one a line.
    errorBoxSeen: function () {
      clearInterval(boxTimer);
      watching = false;
      if (box === null) return '';
      return ['shown', box.title, box.text, box.stopIcon ? 'stop' : ''].concat(box.buttons).join('\n');
    },

    end: function (status) {
      lorvaneTestEnd(status, '');
    },
  };
})();
