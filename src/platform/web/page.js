// SPDX-License-Identifier: MIT
// The page's side of the web back end: the elements the controls are made
// of, and the events they report back to the program.

// lorvane.html starts fetching the program's code before this script runs;
// it is compiled as it arrives, or from its bytes when the server does not
// call it WebAssembly.
if (Module.wasm) {
  Module.instantiateWasm = function (imports, receive) {
    var done = function (result) {
      receive(result.instance, result.module);
    };
    WebAssembly.instantiateStreaming(Module.wasm, imports).then(done, function () {
      return fetch('lorvane.wasm')
        .then(function (response) {
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        })
        .then(done);
    }).catch(abort);
    return {};
  };
}
var LorvanePage = (function () {
  'use strict';

  var elements = [null];  // a control's number is its place here; 0 is none
  var pressing = Promise.resolve();  // the "Calc" presses, one after another
  var fetched = new Map();  // a file's name: its bytes for the press under way, or -1 or -2 (fetchFile)
  var errorBoxClosed = null;  // while the press under way has an error box open
  var unpainted = new Map();  // an image's number: the pixels it shows once the program yields

  function add(element) {
    elements.push(element);
    return elements.length - 1;
  }

  // A colour as the program hands it over, 0xRRGGBB.
  function cssColor(rgb) {
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  // The families the program asks for, with the metric-compatible ones that
  // stand in for them where they are missing (LorvaneStandInFonts, which the
  // build puts in front of this script).
  function fontFamily(name) {
    return '"' + name + '", ' + (LorvaneStandInFonts[name] || 'sans-serif');
  }

  // Runs `then` once the element's form is shown and laid out: at once when
  // it is.
  function whenShown(id, then) {
    var form = elements[id].closest('.form');
    if (!form.hidden) then();
    else (form.lorvaneWhenShown = form.lorvaneWhenShown || []).push(then);
  }

  // The files a press reads, as lorvane.html names them.
  function pressFiles() {
    var meta = document.querySelector('meta[name="lorvane-press-files"]');
    return meta ? meta.content.split(/\s+/).filter(Boolean) : [];
  }

  // Resolves with the file's bytes, or with -1 when it cannot be opened, -2
  // when it cannot be read.
  async function fetchFile(name) {
    var response;
    try {
      response = await fetch(name, {cache: 'no-store', redirect: 'manual'});
    } catch (e) {
      return -1;
    }
    if (!response.ok) return -1;
    try {
      return new Uint8Array(await response.arrayBuffer());
    } catch (e) {
      return -2;
    }
  }

  // A linked manifest has the browser fetch it and its install icon, and
  // decode the icon, on the page's own thread at once; that waits until the
  // window is on the screen and the page has nothing else to do.
  function linkManifest() {
    if (document.querySelector('link[rel="manifest"]')) return;
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'lorvane.webmanifest';
    document.head.appendChild(link);
  }

  // A picture drawn many times over in one go of the program reaches its
  // canvas once, as the screen would show it.
  function paintUnpainted() {
    var pictures = unpainted;
    unpainted = new Map();
    pictures.forEach(function (picture, id) {
      var pixels = picture[0], width = picture[1], height = picture[2];
      var canvas = elements[id].firstChild;
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      LorvaneFit.canvas(canvas);
      if (width === 0 || height === 0) return;
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    });
  }

  return {
    createForm: function () {
      var form = document.createElement('div');
      form.className = 'form';
      form.hidden = true;
      (document.querySelector('main') || document.body).appendChild(form);
      return add(form);
    },

    // A closed form leaves the page with its controls.
    destroyForm: function (formId) {
      var form = elements[formId];
      elements.forEach(function (element, id) {
        if (element !== null && form.contains(element)) {
          elements[id] = null;
          unpainted.delete(id);  // its pixels may be gone by the time the program yields
        }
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
          element = LorvaneRouteBox.create();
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

    // Resolves once the presses made so far have ended, for the same tests.
    presses: function () {
      return pressing;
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

    // The route box's lines are the shared rule's (route_box.js).
    fitMemo: function (id, columns, advance, margin, lineHeight, tabColumns) {
      whenShown(id, function () {
        LorvaneRouteBox.fit(elements[id], columns, advance, margin, lineHeight, tabColumns);
      });
    },

    // The pixels are R, G, B, A bytes in the program's memory, read when the
    // program has yielded: it keeps them there until then.
    paint: function (id, pixels, width, height) {
      if (unpainted.size === 0) queueMicrotask(paintUnpainted);
      unpainted.set(id, [pixels, width, height]);
    },

    // A press fetches the files it reads afresh, then runs the program's
    // click; it ends when the program has returned and any error box it
    // opened is closed.
    onClick: function (id, button) {
      elements[id].addEventListener('click', function () {
        pressing = pressing.then(function () {
          var names = pressFiles();
          return Promise.all(names.map(fetchFile)).then(function (files) {
            names.forEach(function (name, i) {
              fetched.set(name, files[i]);
            });
            errorBoxClosed = null;
            try {
              Module.ccall('lorvane_web_click', null, ['number'], [button]);
            } finally {
              fetched.clear();
            }
            return errorBoxClosed;
          });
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
      var form = elements[formId];
      form.hidden = false;
      LorvaneFit.form(form);
      (form.lorvaneWhenShown || []).splice(0).forEach(function (then) {
        then();
      });
      if (tabOrder.length > 0) elements[tabOrder[0]].focus();
      LorvaneFit.whenShown(linkManifest);
    },

    // The route box follows the page's address once its form is shown,
    // with the text the program has given it by then.
    onAddressRoute: function (id) {
      whenShown(id, function () {
        LorvaneRouteAddress.follow(id);
      });
    },

    // The page's file name, for the program's title.
    fileName: function () {
      var path = decodeURIComponent(location.pathname);
      return path.substring(path.lastIndexOf('/') + 1) || 'lorvane.html';
    },

    // The file the press under way fetched, in the program's memory
    // (pointer, size), or a negative size: -1 when it cannot be opened (or
    // the press fetches no such file), -2 when it cannot be read.
    fetchedFile: function (name) {
      var file = fetched.has(name) ? fetched.get(name) : -1;
      if (typeof file === 'number') return [0, file];
      var pointer = _malloc(Math.max(1, file.length));
      HEAPU8.set(file, pointer);
      return [pointer, file.length];
    },

    // The error box, modal within the page.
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
      errorBoxClosed = new Promise(function (resolve) {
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
