// SPDX-License-Identifier: MIT
// What the site's page does around the program: says in words why the
// program cannot start (lorvane.html shows the words), keeps the site for
// use offline once the window is up, and tells screen readers the score
// after each press.
(function () {
  'use strict';

  function cannotStart(reason) {
    if (typeof lorvaneCannotStart === 'function') lorvaneCannotStart(reason);
  }

  if (location.protocol === 'file:') {
    cannotStart('Lorvane cannot start from a file opened in the browser: browsers do not let a page read the files ' +
      'beside it. Serve the folder it is in over HTTP (scripts/serve-web.sh does) and open the address the server ' +
      'gives.');
  } else if (typeof WebAssembly !== 'object') {
    cannotStart('Lorvane cannot start: this browser does not run WebAssembly, or it is turned off.');
  }

  // The loader gives up on the program; the reason a person can act on is
  // most often that its code did not arrive.
  Module.onAbort = function (what) {
    if (location.protocol === 'file:' || typeof WebAssembly !== 'object') return;
    fetch('lorvane.wasm', {method: 'HEAD', cache: 'no-store'}).then(function (response) {
      cannotStart(response.ok ? 'Lorvane cannot start: ' + what :
        'Lorvane cannot start: lorvane.wasm did not arrive from the server (' + response.status + ' ' +
        response.statusText + ').');
    }, function () {
      cannotStart('Lorvane cannot start: lorvane.wasm did not arrive from the server.');
    });
  };

  // The score, said politely once a press has ended: emptied at the press
  // so that the same score is said again.
  var told = null;
  document.addEventListener('click', function (event) {
    var button = event.target.closest && event.target.closest('.form .button');
    if (!button) return;
    var form = button.closest('.form');
    if (told === null) {
      told = document.createElement('div');
      told.className = 'unseen';
      told.setAttribute('role', 'status');
      form.after(told);
    }
    told.textContent = '';
    LorvanePage.presses().then(function () {
      told.textContent = Array.from(form.querySelectorAll('.edit'), function (edit) {
        return edit.getAttribute('aria-label') + ': ' + edit.value;
      }).join(', ');
    });
  });

  // The service worker fetches the whole site once more: not before the
  // page is loaded and its window on the screen.
  window.addEventListener('load', function () {
    LorvaneFit.whenShown(function () {
      if (navigator.serviceWorker) navigator.serviceWorker.register('lorvane-sw.js').catch(function () {});
    });
  });
})();
