// SPDX-License-Identifier: MIT
// The yardstick for start-up: a plain Qt Widgets window with the same four
// controls at the same places, and nothing else.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.move(74, 34);
    window.resize(1058, 640);

    QImage board(455, 452, QImage::Format_RGB32);
    board.fill(Qt::white);
    auto* image = new QLabel(&window);
    image->setGeometry(24, 24, 457, 457);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(board));

    auto* memo = new QPlainTextEdit(&window);
    memo->setGeometry(512, 24, 481, 457);
    memo->setPlainText(QStringLiteral("g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n"));

    auto* edit = new QLineEdit(QStringLiteral("0"), &window);
    edit->setGeometry(352, 512, 129, 32);

    auto* button = new QPushButton(QStringLiteral("Calc"), &window);
    button->setGeometry(512, 504, 75, 65);

    window.show();
    return QApplication::exec();
}
