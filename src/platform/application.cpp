// SPDX-License-Identifier: MIT
// What the application object does the same way on every back end.
#include "platform/application.h"

namespace {

// Holds the object that Application points at, shapes titles and error texts, and turns an
// exception into a message for OnException or, if that is unset, the error box.
TApplication theApplication;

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
    // Without a separator the search gives npos, and adding 1 wraps to 0, keeping the whole name.
    std::string name = executablePath.substr(executablePath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    // Starts at 1 to leave the first character alone: "/bin/TOUR.x.exe" gives "Tour".
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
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
