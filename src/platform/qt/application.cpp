// SPDX-License-Identifier: MIT
#include "application.h"

#include "controls.h"
#include "qt_convert.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QString>

namespace {

// The families the window asks for, and the metric-compatible ones to use on
// machines that lack them.
void SubstituteMissingFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

}  // namespace

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication()
{
    // By now the program has left main and Qt has begun to tear itself down;
    // a Qt application still alive here is left to the operating system.
    for (auto& form : forms_)
        (void)form.release();
    (void)impl_->ownQt.release();
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (QApplication::instance() == nullptr)
        impl_->ownQt = std::make_unique<QApplication>(argc, argv);
    // The name of the desktop entry, which also becomes the X11 window class, so
    // docks and task switchers put the window under the entry and its icon.
    QCoreApplication::setApplicationName(QStringLiteral("lorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lorvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lorvane")));
    SubstituteMissingFonts();
    title_ = ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}

int TApplication::RunMessageLoop() { return QApplication::exec(); }

void TApplication::Finalize()
{
    // Widgets must go before the Qt application that made them.
    forms_.clear();
    impl_->ownQt.reset();
}

void TApplication::ShowException(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
        QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, MainForm() ? QtWidget(*MainForm()) : nullptr);
    box.exec();
}
