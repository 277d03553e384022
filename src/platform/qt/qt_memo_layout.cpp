// SPDX-License-Identifier: MIT
#include "platform/qt/qt_memo_layout.h"

#include "platform/memo_layout.h"

#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <private/qtextengine_p.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Qt ends a line only after a whole run of spaces, taking the run onto the
// line it starts on however long it is, and hangs a tab that does not fit on
// the end of the line before. The rule may end a line inside a run, and
// carries such a tab over. No public call lets a line end there, so while a
// block is laid out this reaches into Qt's text engine, its private API:
// - the block's spaces count as characters, each one column, so a line takes
//   exactly the columns it is given; the engine's character attributes are
//   put back afterwards, so that moving by words stays Qt's own;
// - a tab hung past a line's end is taken off it, and the next line starts
//   with it.
// A Qt whose engine works otherwise fails the contract tests, which read each
// line as Qt laid it out.
class TBreaksInsideRuns {
public:
    explicit TBreaksInsideRuns(QTextEngine* engine) : engine_(engine)
    {
        auto* attributes = const_cast<QCharAttributes*>(engine->attributes());
        if (attributes == nullptr)
            return;
        const QString& text = engine->layoutData->string;
        for (int at = 0; at < text.size(); ++at) {
            if (!attributes[at].whiteSpace || text[at] == u'\t' || text[at] == QChar::LineSeparator)
                continue;
            attributes[at].whiteSpace = false;
            if (!runs_.empty() && runs_.back().second == at)
                ++runs_.back().second;
            else
                runs_.emplace_back(at, at + 1);
        }
    }
    ~TBreaksInsideRuns()
    {
        if (runs_.empty() || engine_->layoutData == nullptr || !engine_->layoutData->haveCharAttributes)
            return;
        auto* attributes = const_cast<QCharAttributes*>(engine_->attributes());
        for (const auto& [from, to] : runs_)
            for (int at = from; at < to; ++at)
                attributes[at].whiteSpace = true;
    }
    TBreaksInsideRuns(const TBreaksInsideRuns&) = delete;
    TBreaksInsideRuns& operator=(const TBreaksInsideRuns&) = delete;

    // Ends line `index` at `end` where Qt hung white space past it.
    void EndLineAt(int index, int end) const
    {
        QScriptLine& line = engine_->lines[index];
        const int over = line.from + line.length + line.trailingSpaces - end;
        if (over <= 0 || over > line.trailingSpaces)
            return;
        line.trailingSpaces = static_cast<unsigned short>(line.trailingSpaces - over);
        line.hasTrailingSpaces = line.trailingSpaces > 0;
    }

private:
    QTextEngine* engine_;
    std::vector<std::pair<int, int>> runs_;  // the spaces counted as characters, [from, to)
};

// How a block was last laid out by TColumnLayout, to tell its lines from
// lines laid out since by Qt's own rules.
struct TBlockBreaks : QTextBlockUserData {
    int revision = -1;
    int length = -1;
    std::vector<std::pair<int, qreal>> lines;  // start and width of each line
};

// Qt breaks lines by width, at fractional advances, and also after
// punctuation; the box breaks them by the shared rule in whole characters.
//
// Qt lays a block out with its own rules whenever it needs the block's
// lines; every path that hands lines to anyone (painting, the cursor, the
// memo's line reading) asks for the block's bounding rectangle first, and
// that is where a block laid out by Qt is laid out anew.
class TColumnLayout : public QPlainTextDocumentLayout {
public:
    TColumnLayout(QTextDocument* document, const QWidget& viewport)
        : QPlainTextDocumentLayout(document), viewport_(viewport)
    {
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        if (block.isValid())
            const_cast<TColumnLayout*>(this)->Ensure(block);
        QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        // The last line's own height is the font's, which may be taller than
        // the step between lines.
        if (const int lines = block.isValid() ? block.layout()->lineCount() : 0; lines > 0 && block.isVisible())
            rect.setHeight(
                lines * memo_layout::LineHeight + (block.next().isValid() ? 0 : document()->documentMargin()));
        return rect;
    }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        QTextDocument* doc = document();
        QTextBlock block = doc->findBlock(from);
        // The same test Qt makes to lay out a block changed in place, which
        // is laid out here instead, as Qt would tell of it.
        const bool inPlace =
            block == doc->findBlock(std::max(0, from + removed + added - 1)) && doc->blockCount() == blockCount_;
        if (inPlace && Wraps() && block.isValid() && block.layout()->lineCount() > 0) {
            if (Relayout(block)) {
                emit documentSizeChanged(documentSize());
                emit update();
            } else {
                emit updateBlock(block);
            }
            return;
        }
        // Any other change only clears the blocks' layouts; whatever Qt
        // measures while telling of it is laid out by the rule.
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        blockCount_ = doc->blockCount();
    }

private:
    // Lays a block out by the rule unless it is so laid out already. Qt's
    // own layout of it is never needed, and would cost as much again.
    void Ensure(const QTextBlock& block)
    {
        if (!Wraps() || (block.layout()->lineCount() > 0 && IsOwn(block)))
            return;
        if (Relayout(block) && !sizeChangePending_) {
            // Told once control is back in the event loop: this runs inside
            // painting and inside the scroll bars' own measuring.
            sizeChangePending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    sizeChangePending_ = false;
                    emit documentSizeChanged(documentSize());
                    emit update();
                },
                Qt::QueuedConnection);
        }
    }

    bool Wraps() const
    {
        const QTextOption::WrapMode mode = document()->defaultTextOption().wrapMode();
        return mode != QTextOption::NoWrap && mode != QTextOption::ManualWrap;
    }

    bool IsOwn(const QTextBlock& block) const
    {
        const auto* breaks = static_cast<const TBlockBreaks*>(block.userData());
        const QTextLayout* layout = block.layout();
        if (breaks == nullptr || breaks->revision != block.revision() || breaks->length != block.length() ||
            static_cast<int>(breaks->lines.size()) != layout->lineCount())
            return false;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textStart() != breaks->lines[static_cast<std::size_t>(i)].first ||
                line.width() != breaks->lines[static_cast<std::size_t>(i)].second)
                return false;
        }
        return true;
    }

    // Lays a block out into the lines of the shared rule, each as wide as Qt
    // makes the lines of a block: the text's width inside the document's
    // margins. True when the number of lines changed.
    bool Relayout(QTextBlock block)
    {
        QTextLayout* layout = block.layout();
        const QTextOption option = document()->defaultTextOption();
        auto* breaks = static_cast<TBlockBreaks*>(block.userData());
        if (breaks == nullptr) {
            breaks = new TBlockBreaks;
            block.setUserData(breaks);
        }
        breaks->revision = block.revision();
        breaks->length = block.length();
        breaks->lines.clear();
        const int before = block.lineCount();
        const qreal margin = document()->documentMargin();
        // The box gives its layout the viewport's width as it resizes.
        const qreal width = viewport_.width() - 2 * margin;

        // Any place may end a line, so each line ends where the rule says. A
        // line is given its columns, not its characters: Qt counts a tab as
        // the characters of the font's average width it spans.
        QTextOption anywhere = option;
        anywhere.setWrapMode(QTextOption::WrapAnywhere);
        anywhere.setTabStopDistance(
            memo_layout::TabColumns * QFontMetricsF(document()->defaultFont()).averageCharWidth());
        layout->setTextOption(anywhere);
        layout->beginLayout();
        {
            // The text laid out: the block's, and any text an input method is composing in it.
            const QString& text = layout->engine()->layoutData->string;
            const std::u16string_view units(
                reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
            const TBreaksInsideRuns spaces(layout->engine());
            qreal height = 0;
            for (;;) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLeadingIncluded(true);
                const std::u16string_view rest = units.substr(static_cast<std::size_t>(line.textStart()));
                const auto length = static_cast<std::size_t>(memo_layout::FirstLineLength(rest, memo_layout::Columns));
                line.setNumColumns(memo_layout::ColumnsOf(rest.substr(0, length)), width);
                spaces.EndLineAt(line.lineNumber(), line.textStart() + static_cast<int>(length));
                line.setPosition(QPointF(margin, height));
                height += memo_layout::LineHeight;
                breaks->lines.emplace_back(line.textStart(), line.width());
            }
        }
        layout->endLayout();
        layout->setTextOption(option);

        const int after = block.isVisible() ? layout->lineCount() : 0;
        if (after != before)
            block.setLineCount(after);
        return after != before;
    }

    const QWidget& viewport_;
    int blockCount_ = 1;
    bool sizeChangePending_ = false;
};

}  // namespace

QAbstractTextDocumentLayout* NewMemoTextLayout(QTextDocument* document, const QWidget& viewport)
{
    return new TColumnLayout(document, viewport);
}
