// SPDX-License-Identifier: MIT
// The route box's rows in the document: one block for each displayed line
// near the view, with room above and below for the lines that are not there,
// and the places of the text and of the document in each other's terms. The
// box (route_box.js) says which lines to show and where; the browser's
// caret and selection live in these rows, and the box reads them back into
// places in its text.
//
//   LorvaneRouteRows.create(element, layout)   the rows of an editing element,
//                                              for the lines `layout` holds
//                                              (route_lines.js)
var LorvaneRouteRows = (function () {
  'use strict';

  function create(element, layout) {
    var lineStart = layout.lineStart, lineEnd = layout.lineEnd, lineAt = layout.lineAt;
    var body = document.createElement('div');
    element.appendChild(body);
    var shown = {first: 0, last: 0};  // the lines in the document

    // Puts lines first..last-1 of the text into the document, `above` and
    // `below` pixels of room around them.
    function put(text, first, last, above, below) {
      var fragment = document.createDocumentFragment();
      for (var i = first; i < last; ++i) {
        var line = document.createElement('div');
        var content = text.substring(lineStart(i), lineEnd(i));
        if (content === '') line.appendChild(document.createElement('br'));
        else line.textContent = content;
        fragment.appendChild(line);
      }
      body.replaceChildren(fragment);
      shown = {first: first, last: last};
      body.style.paddingTop = above + 'px';
      body.style.paddingBottom = below + 'px';
    }

    // The place in the text for a place in the document, or null for one
    // outside the rows.
    function placeOf(node, offset) {
      if (node === element) return offset === 0 ? lineStart(shown.first) : lineEnd(shown.last - 1);
      if (node === body) {
        if (offset >= body.childNodes.length) return lineEnd(shown.last - 1);
        return lineStart(shown.first + offset);
      }
      var line = node;
      while (line !== null && line.parentNode !== body) line = line.parentNode;
      if (line === null) return null;
      var index = shown.first + Array.prototype.indexOf.call(body.childNodes, line);
      if (node.nodeType === Node.TEXT_NODE) return Math.min(lineStart(index) + offset, lineEnd(index));
      if (node === line) return offset === 0 ? lineStart(index) : lineEnd(index);
      return lineStart(index);  // the <br> of an empty line
    }

    // The document's place for a place in the text, within the lines shown.
    function pointOf(at) {
      var index = Math.min(Math.max(lineAt(at), shown.first), shown.last - 1);
      var line = body.childNodes[index - shown.first];
      if (line.firstChild === null || line.firstChild.nodeType !== Node.TEXT_NODE) return [line, 0];
      var offset = Math.min(Math.max(0, at - lineStart(index)), line.firstChild.length);
      return [line.firstChild, offset];
    }

    return {
      put: put,
      placeOf: placeOf,
      pointOf: pointOf,
      // No row is in the document yet.
      empty: function () { return body.childNodes.length === 0; },
    };
  }

  return {create: create};
})();
