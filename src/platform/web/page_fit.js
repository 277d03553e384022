// SPDX-License-Identifier: MIT
// The form in a window of any size: scaled as one whole to fit a window
// narrower or lower than the form, never above the size it was laid out at,
// so a window as large as the form shows it exactly as laid out. The board
// keeps one screen pixel for each of its own, as the window's does, wherever
// the screen has that many pixels for it.
var LorvaneFit = (function () {
  'use strict';

  var form = null;
  var scale = 1;

  function fitCanvas(canvas) {
    var pixels = devicePixelRatio * scale;  // screen pixels for one of the layout's
    // Where the screen has too few pixels for the board, it is drawn smoothed
    // to its own size in the layout, so that thin lines fade rather than go.
    var sharp = pixels >= 1;
    canvas.classList.toggle('smoothed', !sharp);
    canvas.style.width = canvas.width / (sharp ? pixels : 1) + 'px';
    canvas.style.height = canvas.height / (sharp ? pixels : 1) + 'px';
  }

  function fit() {
    if (form === null || form.hidden) return;
    // The layout viewport's size, less the scroll bars the form's own size may
    // have brought; once it fits they go, so the second look is the last.
    // offsetWidth is the form's laid-out size, which the scale leaves alone.
    var view = document.documentElement;
    for (var look = 0; look < 2; ++look) {
      scale = Math.min(1, view.clientWidth / form.offsetWidth, view.clientHeight / form.offsetHeight);
      form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    }
    form.querySelectorAll('.image > canvas').forEach(fitCanvas);
  }

  window.addEventListener('resize', fit);

  // Runs the task once the frame that shows the form is on the screen and
  // the page has nothing else to do: an idle callback alone may come before
  // that frame.
  function whenShown(task) {
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (window.requestIdleCallback) requestIdleCallback(task, {timeout: 2000});
        else setTimeout(task, 500);
      }, 0);
    });
  }

  return {
    // The form being shown, fitted now and whenever the window changes.
    form: function (element) {
      form = element;
      fit();
    },
    // A picture's canvas, after its size changed.
    canvas: fitCanvas,
    whenShown: whenShown,
    // How much the form is scaled down, for the tests that drive the page.
    scale: function () {
      return scale;
    },
  };
})();
