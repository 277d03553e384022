// SPDX-License-Identifier: MIT
// The route in the page's address, so that a route is shared by its link:
// the address carries the route box's whole text after "#route=", replaced
// as the text changes, and the text each history entry had comes back with
// that entry. Written against the page's side of the back end: the box's
// whole text (LorvanePage.text, setText) and the 'input' events it sends.
var LorvaneRouteAddress = (function () {
  'use strict';

  var prefix = '#route=';
  // Past this many characters some browsers, servers and chat programs cut
  // an address; a longer route stays in the entry's state alone.
  var longestAddress = 2000;
  // Browsers refuse to change an entry more often than a few hundred times in
  // ten seconds; a key held down types faster than that.
  var leastInterval = 60;

  var hex = '0123456789ABCDEF';
  var kept = /[A-Za-z0-9\-._~!$'()*,;:@/?]/;

  function escapeByte(byte) {
    return '%' + hex[byte >> 4] + hex[byte & 15];
  }

  // UTF-8, percent-encoded; a lone surrogate (a text box may hold one) is
  // written as UTF-8 writes any other code point, so that it comes back too.
  function encode(text) {
    var out = '';
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      if (c < 0x80) {
        out += kept.test(text[i]) ? text[i] : escapeByte(c);
        continue;
      }
      if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
        var low = text.charCodeAt(i + 1);
        if (low >= 0xdc00 && low <= 0xdfff) {
          c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
          ++i;
        }
      }
      if (c < 0x800) {
        out += escapeByte(0xc0 | (c >> 6));
      } else if (c < 0x10000) {
        out += escapeByte(0xe0 | (c >> 12)) + escapeByte(0x80 | ((c >> 6) & 63));
      } else {
        out += escapeByte(0xf0 | (c >> 18)) + escapeByte(0x80 | ((c >> 12) & 63)) +
          escapeByte(0x80 | ((c >> 6) & 63));
      }
      out += escapeByte(0x80 | (c & 63));
    }
    return out;
  }

  // The byte the escape at `at` stands for, or -1 where there is none.
  function byteAt(text, at) {
    if (text[at] !== '%' || at + 2 >= text.length) return -1;
    var high = hex.indexOf(text[at + 1].toUpperCase()), low = hex.indexOf(text[at + 2].toUpperCase());
    return high < 0 || low < 0 ? -1 : high * 16 + low;
  }

  // The text an encoded route stands for. An escape that stands for no
  // character (no hexadecimal digits after "%", or bytes that are no UTF-8)
  // is kept as it is written; "+" is a space, as forms write one.
  function decode(text) {
    var out = '';
    for (var i = 0; i < text.length;) {
      var lead = byteAt(text, i);
      if (lead < 0) {
        out += text[i] === '+' ? ' ' : text[i];
        ++i;
        continue;
      }
      var length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 :
        lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
      var c = length === 1 ? lead : length === 2 ? lead & 31 : length === 3 ? lead & 15 : lead & 7;
      for (var n = 1; n < length; ++n) {
        var next = byteAt(text, i + 3 * n);
        if ((next & 0xc0) !== 0x80) {
          length = 0;
          break;
        }
        c = (c << 6) | (next & 63);
      }
      if (length === 3 && c < 0x800 || length === 4 && (c < 0x10000 || c > 0x10ffff)) length = 0;
      if (length === 0) {
        out += text.substring(i, i + 3);
        i += 3;
        continue;
      }
      out += String.fromCodePoint(c);
      i += 3 * length;
    }
    return out;
  }

  // The route an address's fragment carries; null when it carries none.
  function routeIn(hash) {
    return hash.startsWith(prefix) ? decode(hash.substring(prefix.length)) : null;
  }

  function pageAddress() {
    return location.href.replace(/#.*$/s, '');
  }

  // The address for an entry with the given text: the route in it, unless it
  // would make the address too long to be kept whole.
  function addressFor(text) {
    var page = pageAddress();
    var address = page + prefix + encode(text);
    return address.length <= longestAddress ? address : page;
  }

  // Ends following the box before: a page shows one form at a time, and the
  // address and the history's entries speak of its box.
  var stopFollowing = null;

  function follow(id) {
    if (stopFollowing !== null) stopFollowing();
    var start = LorvanePage.text(id);
    var element = LorvanePage.element(id);
    var pending = null;
    var last = -Infinity;

    function record() {
      pending = null;
      last = performance.now();
      if (LorvanePage.element(id) === null) return;  // its form is closed
      var text = LorvanePage.text(id);
      history.replaceState({lorvaneRoute: text}, '', addressFor(text));
    }

    function recordSoon() {
      if (pending !== null) return;
      var wait = last + leastInterval - performance.now();
      if (wait <= 0) record();
      else pending = setTimeout(record, wait);
    }

    // An entry's own text, once it has been shown; the route in its address
    // when it is new; the start text when it carries none.
    function entryText() {
      var state = history.state;
      if (state !== null && typeof state === 'object' && typeof state.lorvaneRoute === 'string') {
        return state.lorvaneRoute;
      }
      var route = routeIn(location.hash);
      return route === null ? start : route;
    }

    function showEntry() {
      if (pending !== null) clearTimeout(pending);
      if (LorvanePage.element(id) === null) return;
      var text = entryText();
      if (LorvanePage.text(id) !== text) LorvanePage.setText(id, text);
      record();
    }

    function flush() {
      if (pending !== null) {
        clearTimeout(pending);
        record();
      }
    }

    showEntry();
    element.addEventListener('input', recordSoon);
    window.addEventListener('popstate', showEntry);
    window.addEventListener('pagehide', flush);
    stopFollowing = function () {
      if (pending !== null) clearTimeout(pending);
      element.removeEventListener('input', recordSoon);
      window.removeEventListener('popstate', showEntry);
      window.removeEventListener('pagehide', flush);
      history.replaceState(null, '', pageAddress());
    };
  }

  return {follow: follow, encode: encode, decode: decode};
})();
