// SPDX-License-Identifier: MIT
// The window driver on Qt: key and mouse events through QTest.
#include "window_driver.h"

#include "platform/qt/qt_access.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

// Drives the shown window through the Qt widgets behind its controls and reads back what they
// display. Input goes out as QTest key and mouse events, while lines, geometry, fonts and pixels
// are read from the widgets and their text layout. The form has to be shown first, because the key
// helpers work through the focused widget and the measurements rely on a laid-out window. Sizes
// are scaled from Qt's logical pixels to device pixels, except for the frame and the memo's line
// spacing.
void ShowForm(TForm& form)
{
    form.Show();
    QWidget* window = QtWidget(form);
    (void)QTest::qWaitForWindowExposed(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

// Replaces the memo's whole text with one key event per UTF-16 unit, so "\r\n" presses Return
// twice and a character beyond the basic plane arrives as its two surrogates.
void TypeIntoMemo(TMemo& memo, const std::string& text)
{
    QWidget* widget = QtWidget(memo);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    for (const QChar c : QString::fromStdString(text)) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(widget, c.toLatin1());
        else  // a character no key of its own gives, as an input method sends it
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Pastes over the selected old text; the clipboard keeps the new text afterwards.
void PasteIntoMemo(TMemo& memo, const std::string& text)
{
    QWidget* widget = QtWidget(memo);
    widget->setFocus();
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

std::vector<std::string> DisplayedLines(TMemo& memo)
{
    // The cast is unchecked, so it holds only while a memo's widget is a QPlainTextEdit.
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget(memo));
    QTextDocument* document = edit->document();
    std::vector<std::string> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);  // lays the block out as painting does
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        // A block whose layout has no lines still counts as one row, so the row order stays that
        // of the text.
        if (layout->lineCount() == 0)
            lines.push_back(text.toStdString());
        for (int i = 0; i < layout->lineCount(); ++i) {
            // Line positions count from the block's start: "abcdef" wrapped after four characters
            // gives mid(0, 4) and mid(4, 2).
            QString shown = text.mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
            // A line separator inside a block ends the line it is on.
            if (shown.endsWith(QChar::LineSeparator))
                shown.chop(1);
            lines.push_back(shown.toStdString());
        }
    }
    return lines;
}

bool HasShownLimit(TShownLimit) { return false; }

TShownLineSpacing ShownLineSpacing(TMemo& memo)
{
    auto* edit = static_cast<QPlainTextEdit*>(QtWidget(memo));
    // Pending events are handled first, since they may still change the layout or the scroll
    // position measured below.
    QCoreApplication::processEvents();
    QTextCursor cursor(edit->document());
    std::vector<int> tops;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        edit->document()->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            cursor.setPosition(block.position() + block.layout()->lineAt(i).textStart());
            // Tops are relative to the viewport, so lines scrolled off above it are negative.
            tops.push_back(edit->cursorRect(cursor).top());
        }
    }
    TShownLineSpacing spacing;
    if (tops.size() > 1)
        spacing.Pitch = tops[1] - tops[0];
    // Counts whole lines only: with a pitch of 16, tops 0, 16, 32 and 48 in a viewport 50 high
    // give 3, as the last would end at 64.
    for (const int top : tops)
        if (top >= 0 && top + spacing.Pitch <= edit->viewport()->height())
            ++spacing.Visible;
    return spacing;
}

void PressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

void* FocusedNativeHandle() { return QApplication::focusWidget(); }

TMemoSelection MemoSelection(TMemo& memo)
{
    // The start is never greater than the end, whichever way the selection was made; both are the
    // caret's position when nothing is selected.
    const QTextCursor cursor = static_cast<QPlainTextEdit*>(QtWidget(memo))->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void PressButton(TButton& button) { QTest::mouseClick(QtWidget(button), Qt::LeftButton); }

// A modal box keeps the action from returning, so the timer, started beforehand, fires inside the
// box's own event loop to read and close it.
TErrorBoxSeen AnswerErrorBox(const std::function<void()>& action)
{
    TErrorBoxSeen seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No message box is up yet, so the next tick looks again.
        if (box == nullptr)
            return;
        // Stopping here means that only the first box is recorded and answered.
        timer.stop();
        seen.Shown = true;
        seen.Title = box->windowTitle().toStdString();
        seen.Text = box->text().toStdString();
        seen.StopIcon = box->icon() == QMessageBox::Critical;
        // The mnemonic marker is dropped, so "&OK" is recorded as "OK".
        for (QAbstractButton* button : box->buttons())
            seen.Buttons.push_back(button->text().remove(QLatin1Char('&')).toStdString());
        box->accept();
    });
    timer.start();
    action();
    // Needed when no box appeared, as the timer is then still running.
    timer.stop();
    return seen;
}

namespace {

// Rounds to the nearest device pixel: 13 at a ratio of 1.5 is 19.5, which gives 20.
int Device(qreal logical, const QWidget* widget) { return qRound(logical * widget->devicePixelRatioF()); }

}  // namespace

TDeviceRect DeviceClientArea(const TForm& form)
{
    const QWidget* window = QtWidget(form);
    // For a top-level window, geometry() leaves out the frame.
    const QRect area = window->geometry();
    return {Device(area.left(), window), Device(area.top(), window), Device(area.width(), window),
        Device(area.height(), window)};
}

TDeviceRect FrameAtDesignDpi(const TForm& form)
{
    // Qt counts the frame in the layout's pixels already.
    const QWindow* window = QtWidget(form)->windowHandle();
    // There is no window handle before the native window exists; the margins then count as zero.
    const QMargins frame = window != nullptr ? window->frameMargins() : QMargins();
    return {0, 0, frame.left() + frame.right(), frame.top() + frame.bottom()};
}

TDeviceRect DeviceBounds(const TControl& control)
{
    const QWidget* widget = QtWidget(control);
    const QRect bounds = widget->geometry();
    return {Device(bounds.left(), widget), Device(bounds.top(), widget), Device(bounds.width(), widget),
        Device(bounds.height(), widget)};
}

int DeviceFontHeight(const TControl& control)
{
    const QWidget* widget = QtWidget(control);
    // QFontInfo reports the font really in use, with a pixel size even where the font was set in
    // points.
    return Device(QFontInfo(widget->font()).pixelSize(), widget);
}

TShownPixels ShownPixels(const TControl& control)
{
    const QImage image = QtWidget(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TShownPixels shown{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            // Red goes into the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF.
            shown.Pixels.push_back(static_cast<TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb)));
        }
    return shown;
}
