// SPDX-License-Identifier: MIT
// The route box's document layout on Qt: its blocks break into the displayed
// lines that every back end of the box shows.
#pragma once

class QAbstractTextDocumentLayout;
class QTextDocument;
class QWidget;

// A layout for `document`, owned by it, shown in `viewport`, the text area
// of the box, whose width its lines fill.
QAbstractTextDocumentLayout* NewMemoTextLayout(QTextDocument* document, const QWidget& viewport);
