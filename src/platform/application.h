// SPDX-License-Identifier: MIT
// The application object: start-up, the main form, the message loop and the
// default handling of an error that leaves an event handler.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The error box's text: a "." is added when the last character's code is
// above that of "." (so "Cannot open file x" gains one, "Stop!" does not).
std::string ErrorBoxText(const std::string& message);

// The title taken from the executable's path: the file name without its
// directory and without everything from its first "." on, every character
// after the first in lower case.
std::string ApplicationTitle(const std::string& executablePath);

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets up the windowing system; reuses one the process has already set up.
    void Initialize(int& argc, char** argv);

    // Creates a form and keeps it for the whole run; the first one created is
    // the main form. Its creation handler runs once the form and its controls
    // exist.
    template <class T>
    void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form and runs the message loop until it is closed; then
    // finalizes.
    int Run();

    // Destroys the forms and the windowing system, in that order. Run does it
    // at its end; whatever runs without Run calls it before leaving main.
    void Finalize();

    TForm* MainForm() const;
    const std::string& Title() const { return title_; }

    // Called for an error that leaves an event handler. By default it shows
    // the error box; set OnException to handle errors some other way.
    void HandleException(std::exception_ptr error);
    std::function<void(const std::string& message)> OnException;

    // The modal box: the text with the "." rule, OK button, stop icon.
    void ShowException(const std::string& message);

private:
    void AdoptForm(std::unique_ptr<TForm> form);
    // The system's message loop, until the main form is closed; gives the
    // program's exit status. Defined by each back end.
    int RunMessageLoop();

    // The windowing system's state; defined by each back end.
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TForm>> forms_;  // the first is the main form
    std::string title_;
};

extern TApplication* Application;
