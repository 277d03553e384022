// SPDX-License-Identifier: MIT
// The window driver on Qt: key and mouse events through QTest.
#include "window_driver.h"

#include "qt/qt_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Finds the QWidget behind each form or control, sends it QTest key and mouse events, and reads
// back what it shows. Positions, sizes and font heights come from Qt in logical pixels and go
// through Device to become screen pixels; the frame alone is returned unscaled. A modal error box
// blocks the action that opens it, so a timer running in the box's own event loop reads and
// answers it.
void ShowForm(TForm& form)
{
    form.Show();
    QWidget* window = QtWidget(form);
    (void)QTest::qWaitForWindowExposed(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

void TypeIntoMemo(TMemo& memo, const std::string& text)
{
    QWidget* widget = QtWidget(memo);
    widget->setFocus();
    // Select all and delete first, so that the typed text replaces the old text.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    // Enter goes between the parts: "a\nb" types a, Enter, b. A closing "\n" leaves an empty last
    // part, so its Enter is still sent.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClicks(widget, lines[i]);
    }
}

void PressButton(TButton& button) { QTest::mouseClick(QtWidget(button), Qt::LeftButton); }

TErrorBoxSeen AnswerErrorBox(const std::function<void()>& action)
{
    TErrorBoxSeen seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped at the first box found, so that a later tick cannot record its buttons twice.
        timer.stop();
        seen.Shown = true;
        seen.Title = box->windowTitle().toStdString();
        seen.Text = box->text().toStdString();
        seen.StopIcon = box->icon() == QMessageBox::Critical;
        for (QAbstractButton* button : box->buttons())
            seen.Buttons.push_back(button->text().remove(QLatin1Char('&')).toStdString());
        box->accept();
    });
    timer.start();
    action();
    // With no box the timer is still running here, and seen goes back with Shown false.
    timer.stop();
    return seen;
}

namespace {

// Rounds to the nearest screen pixel: 75 at a ratio of 1.5 is 112.5 and gives 113.
int Device(qreal logical, const QWidget* widget) { return qRound(logical * widget->devicePixelRatioF()); }

}  // namespace

TDeviceRect DeviceClientArea(const TForm& form)
{
    const QWidget* window = QtWidget(form);
    const QRect area = window->geometry();
    return {Device(area.left(), window), Device(area.top(), window), Device(area.width(), window),
        Device(area.height(), window)};
}

TDeviceRect FrameAtDesignDpi(const TForm& form)
{
    // Qt counts the frame in the layout's pixels already.
    const QWindow* window = QtWidget(form)->windowHandle();
    // A widget without a native window has no handle yet, and its frame then counts as zero.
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
    return Device(QFontInfo(widget->font()).pixelSize(), widget);
}

TShownPixels ShownPixels(const TControl& control)
{
    const QImage image = QtWidget(control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TShownPixels shown{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            // TColor keeps red in the low byte: red 235, green 156, blue 10 become 0x0A9CEB.
            shown.Pixels.push_back(static_cast<TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb)));
        }
    return shown;
}
