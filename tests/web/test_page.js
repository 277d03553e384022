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
