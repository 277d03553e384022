#include "application.h"

#include "controls.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QString>

namespace {

TApplication theApplication;

// The families the window asks for, and the metric-compatible ones to use on
// machines that lack them.
void SubstituteMissingFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

}  // namespace

TApplication* Application = &theApplication;

std::string ErrorBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string ApplicationTitle(const std::string& executablePath)
{
    std::string name = executablePath.substr(executablePath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // By now the program has left main and Qt has begun to tear itself down;
    // a Qt application still alive here is left to the operating system.
    for (auto& form : forms_)
        (void)form.release();
    (void)ownQt_.release();
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (QApplication::instance() == nullptr)
        ownQt_ = std::make_unique<QApplication>(argc, argv);
    // The name of the desktop entry, which also becomes the X11 window class, so
    // docks and task switchers put the window under the entry and its icon.
    QCoreApplication::setApplicationName(QStringLiteral("lorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lorvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lorvane")));
    SubstituteMissingFonts();
    title_ = ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (forms_.back()->OnCreate)
        forms_.back()->OnCreate();
}

TForm* TApplication::MainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().get();
}

int TApplication::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->Show();
    const int status = QApplication::exec();
    Finalize();
    return status;
}

void TApplication::Finalize()
{
    // Widgets must go before the Qt application that made them.
    forms_.clear();
    ownQt_.reset();
}

void TApplication::HandleException(std::exception_ptr error)
{
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (OnException)
        OnException(message);
    else
        ShowException(message);
}

void TApplication::ShowException(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok,
                    MainForm() ? MainForm()->Handle() : nullptr);
    box.exec();
}
