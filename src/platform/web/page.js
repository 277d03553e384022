// SPDX-License-Identifier: MIT
// The page's side of the web back end: the elements the controls are made
// of, and the events they report back to the program.
var LorvanePage = (function () {
  'use strict';

  var elements = [null];  // a control's number is its place here; 0 is none
  var pressing = Promise.resolve();  // the "Calc" presses, one after another

  function add(element) {
    elements.push(element);
    return elements.length - 1;
  }

  function cssColor(bgr) {
    var rgb = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  // The families the program asks for, with the metric-compatible ones that
  // stand in for them where they are missing.
  var stand_ins = {
    'MS Sans Serif': '"Liberation Sans", Arial, sans-serif',
    'Courier New': '"Liberation Mono", monospace',
  };

  function fontFamily(name) {
    return '"' + name + '", ' + (stand_ins[name] || 'sans-serif');
  }

  // A picture keeps its own pixels on a screen of any density, as the
  // window's does: one screen pixel for each of the canvas's.
  function fitCanvas(canvas) {
    canvas.style.width = canvas.width / devicePixelRatio + 'px';
    canvas.style.height = canvas.height / devicePixelRatio + 'px';
  }

  window.addEventListener('resize', function () {
    document.querySelectorAll('.image > canvas').forEach(fitCanvas);
  });

  return {
    createForm: function () {
      var form = document.createElement('div');
      form.className = 'form';
      form.hidden = true;
      document.body.appendChild(form);
      return add(form);
    },

    // A closed form leaves the page with its controls.
    destroyForm: function (formId) {
      var form = elements[formId];
      elements.forEach(function (element, id) {
        if (element !== null && form.contains(element)) elements[id] = null;
      });
      form.remove();
    },

    create: function (formId, kind) {
      var element;
      switch (kind) {
        case 'image':
          element = document.createElement('div');
          element.appendChild(document.createElement('canvas'));
          element.setAttribute('role', 'img');
          break;
        case 'memo':
          element = document.createElement('textarea');
          element.spellcheck = false;
          element.setAttribute('autocomplete', 'off');
          element.setAttribute('autocapitalize', 'off');
          break;
        case 'edit':
          element = document.createElement('input');
          element.type = 'text';
          element.setAttribute('autocomplete', 'off');
          break;
        case 'button':
          element = document.createElement('button');
          element.type = 'button';
          break;
      }
      element.className = kind;
      element.tabIndex = -1;
      elements[formId].appendChild(element);
      return add(element);
    },

    // The element that shows a control, for the tests that drive the page.
    element: function (id) {
      return elements[id];
    },

    setBounds: function (id, left, top, width, height) {
      var style = elements[id].style;
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },

    setFont: function (id, name, height, bold, color) {
      var style = elements[id].style;
      style.fontFamily = fontFamily(name);
      style.fontSize = Math.abs(height || 1) + 'px';
      style.fontWeight = bold ? 'bold' : 'normal';
      style.color = color === -1 ? '' : cssColor(color);
    },

    setColor: function (id, color) {
      elements[id].style.backgroundColor = cssColor(color);
    },

    setName: function (id, name) {
      elements[id].setAttribute('aria-label', name);
    },

    text: function (id) {
      return elements[id].value;
    },

    setText: function (id, text) {
      var element = elements[id];
      if (element.tagName === 'BUTTON') element.textContent = text;
      else element.value = text;
    },

    addLine: function (id, line) {
      var element = elements[id];
      var text = element.value;
      if (text !== '' && !text.endsWith('\n')) text += '\n';
      element.value = text + line + '\n';
    },

    // The route box shows `columns` characters a line, each `advance` pixels
    // wide, as the shared line breaking counts them: the font's own advance
    // is evened out by letter spacing, and the text area is cut to the
    // columns with room for less than one more.
    fitMemo: function (id, columns, advance, margin) {
      var memo = elements[id];
      var context = document.createElement('canvas').getContext('2d');
      var style = getComputedStyle(memo);
      context.font = style.fontSize + ' ' + style.fontFamily;
      var own = context.measureText('0'.repeat(100)).width / 100;
      memo.style.letterSpacing = (advance - own) + 'px';
      var text = columns * advance + advance / 2;
      var borders = memo.offsetWidth - memo.clientWidth;  // frame and scroll bar
      var width = parseFloat(memo.style.width);
      memo.style.paddingLeft = margin + 'px';
      memo.style.paddingRight = Math.max(0, width - borders - margin - text) + 'px';
    },

    paint: function (id, pixels, width, height) {
      var canvas = elements[id].firstChild;
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      fitCanvas(canvas);
      if (width === 0 || height === 0) return;
      var image = new ImageData(width, height);
      var to = new Uint32Array(image.data.buffer);
      var from = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
      // 0xFFRRGGBB words to the canvas's R, G, B, A bytes.
      for (var i = 0; i < from.length; ++i) {
        var word = from[i];
        to[i] = 0xff000000 | ((word & 0xff) << 16) | (word & 0xff00) | ((word >> 16) & 0xff);
      }
      canvas.getContext('2d').putImageData(image, 0, 0);
    },

    onClick: function (id, button) {
      elements[id].addEventListener('click', function () {
        pressing = pressing.then(function () {
          return Module.ccall('lorvane_web_click', null, ['number'], [button], {async: true});
        });
      });
    },

    // The program's caption is the page's title; the browser may show runs
    // of spaces in it as one.
    setCaption: function (text) {
      document.title = text;
    },

    show: function (formId, tabOrder) {
      tabOrder.forEach(function (id, i) {
        elements[id].tabIndex = 0;
        if (i > 0) elements[tabOrder[i - 1]].after(elements[id]);
      });
      elements[formId].hidden = false;
      if (tabOrder.length > 0) elements[tabOrder[0]].focus();
    },

    // The page's file name, for the program's title.
    fileName: function () {
      var path = decodeURIComponent(location.pathname);
      return path.substring(path.lastIndexOf('/') + 1) || 'lorvane.html';
    },

    // The route the address carries after "#route=", URL-decoded; null when
    // it carries none.
    addressRoute: function () {
      var match = /^#route=(.*)$/s.exec(location.hash);
      if (!match) return null;
      try {
        return decodeURIComponent(match[1].replace(/\+/g, ' '));
      } catch (e) {
        return match[1];
      }
    },

    onAddressRoute: function (id) {
      var fill = function () {
        var route = LorvanePage.addressRoute();
        if (route !== null) elements[id].value = route;
      };
      fill();
      window.addEventListener('hashchange', fill);
    },

    // Resolves with the file's bytes in the program's memory (pointer, size),
    // or with a negative size: -1 when the file cannot be opened, -2 when it
    // cannot be read.
    fetchFile: async function (name) {
      var response;
      try {
        response = await fetch(name, {cache: 'no-store', redirect: 'manual'});
      } catch (e) {
        return [0, -1];
      }
      if (!response.ok) return [0, -1];
      var bytes;
      try {
        bytes = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        return [0, -2];
      }
      var pointer = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, pointer);
      return [pointer, bytes.length];
    },

    // The error box, modal within the page; resolves once it is closed.
    showError: function (title, text) {
      var dialog = document.createElement('dialog');
      dialog.className = 'error-box';
      dialog.setAttribute('role', 'alertdialog');
      var heading = document.createElement('h1');
      heading.textContent = title;
      var body = document.createElement('div');
      body.className = 'error-body';
      var icon = document.createElement('span');
      icon.className = 'stop-icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Error');
      var message = document.createElement('p');
      message.textContent = text;
      body.append(icon, message);
      var form = document.createElement('form');
      form.method = 'dialog';
      var ok = document.createElement('button');
      ok.textContent = 'OK';
      ok.autofocus = true;
      form.appendChild(ok);
      dialog.append(heading, body, form);
      dialog.setAttribute('aria-labelledby', 'error-title');
      heading.id = 'error-title';
      message.id = 'error-text';
      dialog.setAttribute('aria-describedby', 'error-text');
      var focused = document.activeElement;
      document.body.appendChild(dialog);
      return new Promise(function (resolve) {
        dialog.addEventListener('close', function () {
          dialog.remove();
          if (focused) focused.focus();
          resolve();
        });
        dialog.showModal();
        ok.focus();
      });
    },
  };
})();
