// SPDX-License-Identifier: MIT
// The route box: a multi-line text box whose displayed lines are the shared
// rule's (route_lines.js) and nobody else's. The browser's own line breaking
// would break after "-", let a space hang past the edge and place tabs its
// own way, so the box is an editing element that holds one block for each
// displayed line (route_rows.js), placed by the page; the browser keeps the
// caret, the selection, the input methods and the scrolling, and every change
// goes through the box's own text.
//
// What the page's other parts may use of it, as of a text area:
//   box.value           the whole text, each line break as "\n"
//   box.value = text    replaces it (its line breaks, of any kind, become
//                       "\n"), the caret at its start and the undo history
//                       cleared; no 'input' event
//   'input' event       fired at the box after each change a person makes
//
// Only the lines in and near the view are in the document, so a text of any
// size costs its layout once and then as much as the view; a screen reader
// reads the text those lines hold.
var LorvaneRouteBox = (function () {
  'use strict';

  // Lines kept in the document above and below the view.
  var nearby = 200;
  // Past this height the scroll bar stands for the lines in proportion,
  // below the browser's limit for an element's height.
  var tallest = 8000000;
  // Changes kept for undo.
  var undoDepth = 200;

  var normalised = LorvaneRouteLines.normalised;

  // ---- One box ----

  function create() {
    var element = document.createElement('div');
    element.contentEditable = 'true';
    element.setAttribute('role', 'textbox');
    element.setAttribute('aria-multiline', 'true');
    element.spellcheck = false;
    element.setAttribute('autocapitalize', 'off');
    element.setAttribute('autocorrect', 'off');
    element.setAttribute('translate', 'no');

    var text = '';
    var layout = LorvaneRouteLines.create();  // the rule's lines of the text
    element.lorvaneText = layout.programText;  // for the program's reading
    var shownCount = layout.shownCount, lineAt = layout.lineAt;
    var rows = LorvaneRouteRows.create(element, layout);  // those near the view
    var lineHeight = 18;
    var topLine = 0;  // the line at the top of the view, in lines
    var selection = {anchor: 0, focus: 0};  // in the text
    var placed = null;  // the document's selection as the box last placed it
    var composing = null;  // where the input method's text goes, while it composes
    var undo = [], redo = [];
    var typing = false;  // the next typed character joins the last change
    var clicked = false;  // the focus comes with a click, which places the caret
    var restoring = false;  // the focus has come without one, and the caret goes back
    // A scroll position and the line it shows at the top of the view, where
    // the scroll bar stands for the lines in proportion.
    var anchor = {scroll: 0, top: 0};

    // ---- Where things are on the screen ----

    function viewLines() {
      return Math.max(1, Math.floor((element.clientHeight - 2) / lineHeight));
    }

    function contentHeight() {
      return Math.min(shownCount() * lineHeight, tallest);
    }

    function compressed() {
      return shownCount() * lineHeight > tallest;
    }

    function lastTopLine() {
      return Math.max(0, shownCount() - viewLines());
    }

    // The view follows the scroll bar: by the lines scrolled for a scroll of
    // a few pages, in proportion for a longer one.
    function scrolled() {
      if (document.activeElement === element && composing === null && !restoring) readSelection();
      var now = element.scrollTop;
      if (!compressed()) {
        topLine = now / lineHeight;
      } else if (Math.abs(now - anchor.scroll) <= 4 * element.clientHeight) {
        topLine = anchor.top + (now - anchor.scroll) / lineHeight;
      } else {
        topLine = now / Math.max(1, tallest - element.clientHeight) * lastTopLine();
      }
      topLine = Math.min(Math.max(0, topLine), lastTopLine());
      anchor = {scroll: now, top: topLine};
      show();
    }

    // Puts the lines near the view into the document, where the scroll bar
    // says they are.
    function show() {
      if (composing !== null) return;
      var total = shownCount();
      var top = Math.floor(topLine);
      var first = Math.max(0, top - nearby);
      var last = Math.min(total, top + viewLines() + 1 + nearby);
      var caret = lineAt(selection.focus);
      if (caret >= first - nearby && caret < last + nearby) {
        first = Math.max(0, Math.min(first, caret));
        last = Math.min(total, Math.max(last, caret + 1));
      }
      var height = contentHeight();
      var scroll = topLine * lineHeight;
      if (compressed()) {
        // Where the view was, moved by the lines it moves, with room above
        // and below for the lines in the document; the ends at the ends.
        scroll = anchor.scroll + (topLine - anchor.top) * lineHeight;
        scroll = Math.max(scroll, (topLine - first) * lineHeight);
        scroll = Math.min(scroll, height - (last - topLine) * lineHeight);
        if (topLine <= 0) scroll = 0;
        if (topLine >= lastTopLine()) scroll = height - (last - topLine) * lineHeight;
        scroll = Math.round(scroll);
      }
      var above = compressed() ? scroll - (topLine - first) * lineHeight : first * lineHeight;
      rows.put(text, first, last, above, Math.max(0, height - above - (last - first) * lineHeight));
      if (Math.abs(element.scrollTop - scroll) >= 1) element.scrollTop = scroll;
      anchor = {scroll: element.scrollTop, top: topLine};
      placeSelection();
    }

    // Scrolls so that the caret's line is in view.
    function revealCaret() {
      var caret = lineAt(selection.focus);
      var visible = viewLines();
      if (caret < topLine) topLine = caret;
      else if (caret >= topLine + visible) topLine = caret - visible + 1;
      else return false;
      topLine = Math.min(Math.max(0, topLine), lastTopLine());
      return true;
    }

    // ---- The selection, in the text and in the document ----

    function placeSelection() {
      if (document.activeElement !== element || rows.empty()) return;
      var anchor = rows.pointOf(selection.anchor), focus = rows.pointOf(selection.focus);
      var current = getSelection();
      current.setBaseAndExtent(anchor[0], anchor[1], focus[0], focus[1]);
      placed = {anchorNode: anchor[0], anchorOffset: anchor[1], focusNode: focus[0], focusOffset: focus[1]};
    }

    // The document's selection, as a person left it, into the text's; where
    // it still is as the box placed it (its ends may lie outside the lines
    // shown), the text's stays.
    function readSelection() {
      var current = getSelection();
      if (current.rangeCount === 0 || !element.contains(current.anchorNode) || !element.contains(current.focusNode))
        return;
      if (placed !== null && current.anchorNode === placed.anchorNode && current.anchorOffset === placed.anchorOffset &&
          current.focusNode === placed.focusNode && current.focusOffset === placed.focusOffset)
        return;
      var anchorKept = placed !== null && current.anchorNode === placed.anchorNode &&
          current.anchorOffset === placed.anchorOffset;
      var anchor = rows.placeOf(current.anchorNode, current.anchorOffset);
      var focus = rows.placeOf(current.focusNode, current.focusOffset);
      if (anchor === null || focus === null) return;
      if (!anchorKept) selection.anchor = anchor;
      selection.focus = focus;
      placed = null;
      typing = false;
    }

    function selected() {
      return [Math.min(selection.anchor, selection.focus), Math.max(selection.anchor, selection.focus)];
    }

    function rangeOf(staticRange) {
      var from = rows.placeOf(staticRange.startContainer, staticRange.startOffset);
      var to = rows.placeOf(staticRange.endContainer, staticRange.endOffset);
      return from === null || to === null ? null : [Math.min(from, to), Math.max(from, to)];
    }

    // ---- Changes ----

    function apply(from, to, inserted) {
      var removed = text.substring(from, to);
      text = text.substring(0, from) + inserted + text.substring(to);
      layout.relayOut(text, from, from + inserted.length, inserted.length - removed.length);
      return removed;
    }

    // Replaces from..to by the inserted text, as a person's change that undo
    // takes back, and tells the page. Characters typed one after another
    // are one change, as in the browser's own text areas.
    function change(from, to, inserted, inputType) {
      if (from === to && inserted === '') return;
      var before = {anchor: selection.anchor, focus: selection.focus};
      var removed = apply(from, to, inserted);
      var joins = typing && inputType === 'insertText' && undo.length > 0 &&
          undo[undo.length - 1].at + undo[undo.length - 1].inserted.length === from && from === to;
      if (joins) {
        undo[undo.length - 1].inserted += inserted;
      } else {
        undo.push({at: from, removed: removed, inserted: inserted, before: before});
        if (undo.length > undoDepth) undo.shift();
      }
      redo = [];
      typing = inputType === 'insertText';
      selection = {anchor: from + inserted.length, focus: from + inserted.length};
      revealCaret();
      show();
      element.dispatchEvent(new InputEvent('input', {inputType: inputType, data: inserted}));
    }

    function takeBack(from, to, inputType) {
      if (from.length === 0) return;
      var step = from.pop();
      var removed = apply(step.at, step.at + step.inserted.length, step.removed);
      to.push({at: step.at, removed: removed, inserted: step.removed, before: step.before});
      selection = inputType === 'historyUndo' ? step.before :
          {anchor: step.at + step.removed.length, focus: step.at + step.removed.length};
      typing = false;
      revealCaret();
      show();
      element.dispatchEvent(new InputEvent('input', {inputType: inputType}));
    }

    function replaceSelection(inserted, inputType) {
      var range = selected();
      change(range[0], range[1], normalised(inserted), inputType);
    }

    element.addEventListener('beforeinput', function (event) {
      if (event.inputType === 'insertCompositionText') return;  // the input method's, until it ends
      event.preventDefault();
      readSelection();
      var range = selected();
      var targets = event.getTargetRanges ? event.getTargetRanges() : [];
      var target = targets.length > 0 ? rangeOf(targets[0]) : null;
      switch (event.inputType) {
        case 'insertText':
        case 'insertReplacementText':
        case 'insertFromYank':
        case 'insertFromDrop': {
          var data = event.data !== null ? event.data :
              event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
          if (event.inputType !== 'insertText' && target !== null) range = target;
          change(range[0], range[1], normalised(data), event.inputType);
          break;
        }
        case 'insertLineBreak':
        case 'insertParagraph':
          change(range[0], range[1], '\n', event.inputType);
          break;
        case 'insertFromPaste':
          replaceSelection(event.dataTransfer ? event.dataTransfer.getData('text/plain') : '', event.inputType);
          break;
        case 'historyUndo':
          takeBack(undo, redo, 'historyUndo');
          break;
        case 'historyRedo':
          takeBack(redo, undo, 'historyRedo');
          break;
        default:
          if (event.inputType.startsWith('delete') && event.inputType !== 'deleteByDrag') {
            if (range[0] === range[1]) {
              if (target === null) break;
              range = target;
            }
            change(range[0], range[1], '', event.inputType);
          }
      }
    });

    // The browser's own events for changes the box has made itself, or the
    // input method's text while it composes, are not the box's changes.
    element.addEventListener('input', function (event) {
      if (event.isTrusted) event.stopImmediatePropagation();
    });

    element.addEventListener('compositionstart', function () {
      readSelection();
      composing = selected();
    });

    element.addEventListener('compositionend', function (event) {
      var range = composing;
      composing = null;
      if (range === null) return;
      selection = {anchor: range[0], focus: range[1]};
      if (event.data === '' && range[0] === range[1]) show();
      else change(range[0], range[1], normalised(event.data), 'insertText');
    });

    element.addEventListener('paste', function (event) {
      event.preventDefault();
      readSelection();
      replaceSelection(event.clipboardData.getData('text/plain'), 'insertFromPaste');
    });

    // The clipboard gets the text as typed, without the lines' soft breaks.
    var copy = function (event) {
      event.preventDefault();
      readSelection();
      var range = selected();
      event.clipboardData.setData('text/plain', text.substring(range[0], range[1]));
      if (event.type === 'cut') change(range[0], range[1], '', 'deleteByCut');
    };
    element.addEventListener('copy', copy);
    element.addEventListener('cut', copy);

    // A drag carries a copy of the text; moving text within the box by
    // dragging it is not offered.
    element.addEventListener('dragstart', function (event) {
      readSelection();
      var range = selected();
      event.dataTransfer.setData('text/plain', text.substring(range[0], range[1]));
      event.dataTransfer.effectAllowed = 'copy';
    });

    element.addEventListener('keydown', function (event) {
      if (event.isComposing) return;
      readSelection();
      var command = event.ctrlKey || event.metaKey;
      var key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      var to = null;
      if (command && !event.altKey && key === 'z') {
        event.preventDefault();
        if (event.shiftKey) takeBack(redo, undo, 'historyRedo');
        else takeBack(undo, redo, 'historyUndo');
      } else if (command && !event.altKey && !event.shiftKey && key === 'y') {
        event.preventDefault();
        takeBack(redo, undo, 'historyRedo');
      } else if (command && !event.altKey && !event.shiftKey && key === 'a') {
        // All of the text, also the lines not in the document.
        event.preventDefault();
        selection = {anchor: 0, focus: text.length};
        typing = false;
        placeSelection();
      } else if (command && (key === 'Home' || key === 'End')) {
        to = key === 'Home' ? 0 : text.length;
      }
      if (to !== null) {
        event.preventDefault();
        readSelection();
        selection = {anchor: event.shiftKey ? selection.anchor : to, focus: to};
        typing = false;
        revealCaret();
        show();
      }
    });

    document.addEventListener('selectionchange', function () {
      if (document.activeElement === element && composing === null && !restoring) readSelection();
    });

    // Coming back to the box, by Tab or by the program, finds its caret and
    // selection where they were; a click places them itself.
    element.addEventListener('mousedown', function () {
      clicked = true;
    });
    element.addEventListener('focus', function () {
      if (clicked) {
        clicked = false;
        return;
      }
      // The browser puts a caret of its own into an editing element it
      // focuses, after this event.
      restoring = true;
      placeSelection();
      setTimeout(function () {
        restoring = false;
        placeSelection();
      }, 0);
    });
    element.addEventListener('blur', function () {
      if (!restoring) readSelection();
      clicked = false;
    });
    // The selection as a person leaves it, for what comes next; the
    // document does not always say at once that it changed.
    var read = function () {
      if (composing === null && !restoring) readSelection();
    };
    element.addEventListener('keyup', read);
    element.addEventListener('mouseup', read);

    element.addEventListener('scroll', scrolled);

    Object.defineProperty(element, 'value', {
      get: function () {
        return text;
      },
      set: function (value) {
        text = normalised(String(value));
        layout.layOutAll(text);
        undo = [];
        redo = [];
        typing = false;
        selection = {anchor: 0, focus: 0};
        topLine = 0;
        show();
      },
    });

    // Gives the box its line height, and lays it out again for its size.
    element.lorvaneFit = function (height) {
      lineHeight = height;
      show();
    };

    // Where the selection starts and ends in the text, for the tests.
    element.lorvaneSelection = function () {
      if (document.activeElement === element && composing === null && !restoring) readSelection();
      return selected();
    };

    // The box's displayed lines as the rule gives them, the empty last one
    // included, and the text as the program holds it, for the tests.
    element.lorvaneLines = function () {
      var all = [];
      for (var i = 0; i < shownCount(); ++i) all.push(text.substring(layout.lineStart(i), layout.lineEnd(i)));
      return all;
    };

    element.lorvaneProgramText = layout.programCopy;

    show();
    return element;
  }

  return {
    create: create,

    // The box shows `columns` characters a line, each `advance` pixels wide
    // as the shared rule counts them: the font's own advance is evened out
    // by letter spacing, and a tab runs to the rule's tab stops.
    fit: function (element, columns, advance, margin, lineHeight, tabColumns) {
      var context = document.createElement('canvas').getContext('2d');
      var style = getComputedStyle(element);
      context.font = style.fontSize + ' ' + style.fontFamily;
      var own = context.measureText('0'.repeat(100)).width / 100;
      element.style.letterSpacing = (advance - own) + 'px';
      element.style.lineHeight = lineHeight + 'px';
      element.style.tabSize = tabColumns * advance + 'px';
      element.style.paddingLeft = margin + 'px';
      var width = parseFloat(element.style.width);
      var frame = element.offsetWidth - element.clientWidth;  // the borders and the scroll bar
      element.style.paddingRight = Math.max(0, width - frame - margin - columns * advance) + 'px';
      element.lorvaneFit(lineHeight);
    },
  };
})();
