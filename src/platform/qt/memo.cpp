// SPDX-License-Identifier: MIT
// The route box on Qt's plain-text editor, laid out by the shared rule.
#include "platform/controls.h"

#include "platform/qt/qt_memo_layout.h"
#include "platform/qt/qt_convert.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The document ends a block at LF, CR, CR LF and U+2029, and a line inside a
// block at U+2028, but holds U+0085 as a character of the line; so each of
// the last two comes in as a new block, whether typed, pasted or set, and the
// box shows the lines the shared rule reads.
QString WithOwnLineBreaks(QString text)
{
    text.replace(QChar(0x0085), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool IsLineBreak(const QString& typed)
{
    return typed.size() == 1 &&
           (typed[0] == QChar(0x0085) || typed[0] == QChar::LineSeparator || typed[0] == QChar::ParagraphSeparator);
}

class TMemoWidget : public QPlainTextEdit {
public:
    explicit TMemoWidget(QWidget* parent) : QPlainTextEdit(parent)
    {
        auto* document = new QTextDocument(this);
        document->setDocumentLayout(NewMemoTextLayout(document, *viewport()));
        setDocument(document);
        document->setDefaultFont(font());
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        QObject::connect(document, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { Follow(from, removed, added); });
    }

    // The whole text, "\n" between blocks. The document gives it only by
    // walking all its fragments, which for a text of many lines costs more
    // than reading them; so a copy follows every change, at the change's cost.
    const std::u16string& WholeText() const
    {
        if (stale_) {
            text_ = document()->toRawText().toStdU16String();
            std::replace(text_.begin(), text_.end(), u'\u2029', u'\n');
            stale_ = false;
        }
        return text_;
    }

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText())
            insertPlainText(WithOwnLineBreaks(source->text()));
        else
            QPlainTextEdit::insertFromMimeData(source);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Shift+Enter too, which the widget would make a line separator.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if ((enter && (event->modifiers() & Qt::ShiftModifier)) || IsLineBreak(event->text())) {
            textCursor().insertBlock();
            ensureCursorVisible();
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    void Follow(int from, int removed, int added)
    {
        if (stale_) {
            (void)WholeText();
            return;
        }
        // What a change reports may run into the document's closing block
        // separator, which the text leaves out.
        const auto at = static_cast<std::size_t>(from);
        const int length = document()->characterCount() - 1;
        if (from < 0 || at > text_.size()) {
            stale_ = true;
            return;
        }
        text_.erase(at, std::min(static_cast<std::size_t>(removed), text_.size() - at));
        QTextCursor cursor(document());
        cursor.setPosition(std::min(from, length));
        cursor.setPosition(std::min(from + added, length), QTextCursor::KeepAnchor);
        std::u16string inserted = cursor.selectedText().toStdU16String();
        std::replace(inserted.begin(), inserted.end(), u'\u2029', u'\n');
        text_.insert(at, inserted);
        stale_ = text_.size() != static_cast<std::size_t>(length);
    }

    mutable std::u16string text_;  // the empty document's to begin with
    mutable bool stale_ = false;
};

QPlainTextEdit& MemoWidget(TMemo& memo) { return *static_cast<QPlainTextEdit*>(QtWidget(memo)); }

}  // namespace

TMemo::TMemo(TForm& owner) : TControl(Wrap(new TMemoWidget(QtWidget(owner)))), Lines(*this) {}

// The raw text, not toPlainText(), which turns no-break spaces into spaces.
std::u16string TMemo::WholeText() const { return static_cast<const TMemoWidget*>(QtWidget(*this))->WholeText(); }

void TMemo::SetWholeText(std::u16string_view text)
{
    MemoWidget(*this).setPlainText(
        WithOwnLineBreaks(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))));
}
