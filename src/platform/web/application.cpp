// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include "platform/web/page_bridge.h"
#include "platform/web/web_impl.h"

#include <emscripten.h>

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() = default;

// The title comes from the program's own file, named as the desktop's
// executable is, not from the page that loads it.
void TApplication::Initialize(int&, char**) { title_ = ApplicationTitle("Lorvane.wasm"); }

// The page's own event loop runs the program from here on: main leaves
// without unwinding, so the forms live as long as the page does.
int TApplication::RunMessageLoop()
{
    emscripten_exit_with_live_runtime();
    return 0;
}

void TApplication::Finalize() { forms_.clear(); }

void TApplication::ShowException(const std::string& message) { page::ShowError(title_, ErrorBoxText(message)); }
