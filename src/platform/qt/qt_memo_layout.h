// SPDX-License-Identifier: MIT
// The route box's document layout on Qt: its blocks break into the displayed
// lines that every back end of the box shows.
#pragma once

class QAbstractTextDocumentLayout;
class QTextDocument;

// A layout for `document`, owned by it.
QAbstractTextDocumentLayout* NewMemoTextLayout(QTextDocument* document);
