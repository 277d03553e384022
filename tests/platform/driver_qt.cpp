// SPDX-License-Identifier: MIT
// The window driver on Qt: key and mouse events through QTest.
#include "window_driver.h"

#include "qt/qt_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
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
    timer.stop();
    return seen;
}
