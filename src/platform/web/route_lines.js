// SPDX-License-Identifier: MIT
// The route box's displayed lines: the shared rule's (memo_layout, asked
// through the program's lorvane_web_memo_layout) and nobody else's. The text
// goes to the program a stretch at a time, so that a change costs the lines
// it touches rather than the whole text, and the lines come back into a table
// the box reads its places from (route_box.js).
//
//   LorvaneRouteLines.normalised(text)   the text, its line breaks as "\n"
//   LorvaneRouteLines.create()           an empty table of lines
var LorvaneRouteLines = (function () {
  'use strict';

  // ---- The program's side: the rule's lines and line breaks ----

  var buffer = 0;  // the program's memory the text passes through
  var bufferUnits = 0;

  function toProgram(text, from, to) {
    var units = to - from;
    if (units > bufferUnits) {
      if (buffer !== 0) _free(buffer);
      bufferUnits = Math.max(units, 2 * bufferUnits, 4096);
      buffer = _malloc(2 * bufferUnits);
    }
    var heap = HEAPU16, base = buffer >> 1;
    for (var i = 0; i < units; ++i) heap[base + i] = text.charCodeAt(from + i);
    return buffer;
  }

  function fromProgram(pointer, units) {
    var heap = HEAPU16, base = pointer >> 1, parts = [];
    for (var at = 0; at < units; at += 8192)
      parts.push(String.fromCharCode.apply(null, heap.subarray(base + at, base + Math.min(units, at + 8192))));
    return parts.join('');
  }

  // The text with each of its line breaks, of whatever kind, as "\n".
  function normalised(text) {
    if (text.length === 0) return text;
    var pointer = toProgram(text, 0, text.length);
    var result = fromProgram(pointer, Module._lorvane_web_memo_normalise(pointer, text.length));
    release();
    return result;
  }

  // A big paste's room goes back; the layout needs no more than a stretch.
  function release() {
    if (bufferUnits > 1 << 20) {
      _free(buffer);
      buffer = 0;
      bufferUnits = 0;
    }
  }

  // Calls each(start, length, breakLength) for the rule's displayed lines of
  // `text` from `from`, a displayed line's start, on, until it returns false
  // or the text ends. The text goes to the program a stretch at a time.
  function walk(text, from, each) {
    var stretch = 4096;
    for (var at = from; ;) {
      var end = Math.min(text.length, at + stretch);
      var whole = end === text.length ? 1 : 0;
      var result = Module._lorvane_web_memo_layout(toProgram(text, at, end), end - at, whole) >> 2;
      var count = HEAP32[result];
      var lines = HEAP32.slice(result + 1, result + 2 + 2 * count);  // the next start last
      for (var k = 0; k < count; ++k) {
        var start = lines[2 * k], length = lines[2 * k + 1];
        var next = k + 1 < count ? lines[2 * k + 2] : lines[2 * count];
        if (!each(at + start, length, next - start - length)) return;
      }
      if (whole) return;
      at += lines[2 * count];
      stretch = Math.min(2 * stretch, 1 << 20);
    }
  }

  // ---- One box's lines ----

  // The lines of the text last laid out. Each change to the text is laid
  // out before the lines are asked about again.
  function create() {
    var text = '';
    // The program keeps the text too, changed with each change here, so
    // that "Calc" reads it within the program's memory (route_box.cpp).
    var programText = Module._lorvane_web_memo_text_new();
    var keep = function (from, removed, to) {
      Module._lorvane_web_memo_text_replace(programText, from, removed, toProgram(text, from, to), to - from);
      release();
    };
    // The rule's lines, each start + 2^29 * its line break's length; a text
    // that is empty or ends in a line break shows one more, empty, line.
    var lines = new Uint32Array(16);
    var count = 0;

    var startOf = function (i) { return lines[i] & 0x1fffffff; };
    var breakOf = function (i) { return lines[i] >>> 29; };
    var shownCount = function () { return count === 0 || breakOf(count - 1) > 0 ? count + 1 : count; };
    var lineStart = function (i) { return i < count ? startOf(i) : text.length; };
    var lineEnd = function (i) {
      if (i >= count) return text.length;
      return (i + 1 < count ? startOf(i + 1) : text.length) - breakOf(i);
    };

    // The displayed line that holds the place: at a place where a typed line
    // breaks, the line that starts there.
    function lineAt(at) {
      var low = 0, high = shownCount() - 1;
      while (low < high) {
        var middle = (low + high + 1) >> 1;
        if (lineStart(middle) <= at) low = middle;
        else high = middle - 1;
      }
      return low;
    }

    function grow(size) {
      if (size <= lines.length) return;
      var larger = new Uint32Array(Math.max(size, 2 * lines.length));
      larger.set(lines.subarray(0, count));
      lines = larger;
    }

    // Lays the changed text out anew from the line before the one the
    // change at `from` touched, up to where the lines meet the old ones
    // again, `delta` units later.
    function relayOut(changed, from, changedTo, delta) {
      text = changed;
      keep(from, changedTo - from - delta, changedTo);
      var first = from === 0 ? 0 : Math.max(0, lineAt(from) - 1);
      if (first >= count) first = Math.max(0, count - 1);
      var begin = count === 0 ? 0 : startOf(first);
      var fresh = [];
      var old = first;  // the first old line that may meet the new ones
      var met = false;  // from `old` on, the old lines are the new ones
      walk(text, begin, function (start, length, breakLength) {
        if (start >= changedTo) {
          while (old < count && startOf(old) + delta < start) ++old;
          met = old < count && startOf(old) + delta === start && startOf(old) >= changedTo - delta;
          if (met) return false;
        }
        fresh.push(start + breakLength * 0x20000000);
        return true;
      });
      var kept = met ? count - old : 0;
      var size = first + fresh.length + kept;
      grow(size);
      if (kept > 0) {
        lines.copyWithin(first + fresh.length, old, count);
        for (var i = first + fresh.length; i < size; ++i) lines[i] += delta;
      }
      lines.set(fresh, first);
      count = size;
    }

    function layOutAll(whole) {
      var before = text.length;
      text = whole;
      keep(0, before, text.length);
      count = 0;
      walk(text, 0, function (start, length, breakLength) {
        if (count === lines.length) grow(count + 1);
        lines[count++] = start + breakLength * 0x20000000;
        return true;
      });
    }

    return {
      // The displayed lines, the empty last one included.
      shownCount: shownCount,
      lineAt: lineAt,
      lineStart: lineStart,
      lineEnd: lineEnd,
      relayOut: relayOut,
      layOutAll: layOutAll,
      // The number the program keeps the text by.
      programText: programText,
      // The text as the program holds it, for the tests.
      programCopy: function () {
        return fromProgram(Module._lorvane_web_memo_text_data(programText), Module._lorvane_web_memo_text_size(programText));
      },
    };
  }

  return {normalised: normalised, create: create};
})();
