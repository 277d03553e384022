// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include "platform/controls.h"
#include "platform/qt/qt_convert.h"
#include "generated/stand_in_fonts.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Status of a start with no display to open.
constexpr int ExitNoDisplay = 1;

// Without a display, Qt warns once for each platform it tried and then aborts
// with advice to reinstall. What it says while it starts is held back here,
// so that a failed start says in one line what went wrong and a good one
// passes the warnings on as they were.
struct THeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<THeldMessage> heldMessages;
const char* startingProgram = "";

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category, text});
        return;
    }
    std::fprintf(stderr, "%s: no display could be opened\n", startingProgram);
    std::_Exit(ExitNoDisplay);
}

QApplication* StartQt(int& argc, char** argv)
{
    startingProgram = argc > 0 ? argv[0] : "Lorvane";
    if (const char* slash = std::strrchr(startingProgram, '/'))
        startingProgram = slash + 1;
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
    auto* qt = new QApplication(argc, argv);
    qInstallMessageHandler(previous);
    for (const THeldMessage& message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
    return qt;
}

// The families the window asks for, and the metric-compatible ones to use on
// machines that lack them.
void SubstituteMissingFonts()
{
    for (const TStandInFont& font : StandInFonts)
        QFont::insertSubstitution(QString::fromUtf8(font.Family), QString::fromUtf8(font.StandIn));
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
        impl_->ownQt.reset(StartQt(argc, argv));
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
