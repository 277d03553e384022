// SPDX-License-Identifier: MIT
// The application's forms, the same on every back end: each one kept from
// its creation, the first shown when the program runs.
#include "platform/application.h"

#include "platform/controls.h"

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (forms_.back()->OnCreate)
        forms_.back()->OnCreate();
}

int TApplication::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->Show();
    const int status = RunMessageLoop();
    Finalize();
    return status;
}

TForm* TApplication::MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
