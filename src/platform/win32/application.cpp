// SPDX-License-Identifier: MIT
#include "platform/win32/win32_impl.h"

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication()
{
    // Windows left at the end of the process go with it.
    for (auto& form : forms_)
        (void)form.release();
}

void TApplication::Initialize(int&, char**)
{
    // GetModuleFileNameW returns the full buffer size when the path does not fit, so only a
    // smaller result is a complete path: a path too long for 260 characters returns 260, and the
    // next try has 520.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    title_ = ApplicationTitle(Narrow(path));
}

int TApplication::RunMessageLoop()
{
    // Needs at least one form. The handle is copied because the form forgets its own once the
    // window is destroyed; IsWindow then keeps messages still in the queue away from the dialog
    // handling.
    const HWND main = static_cast<HWND>(forms_.front()->NativeHandle());
    MSG message;
    int status = 0;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        // GetMessageW reports failure as -1; the loop ends and the status stays 0.
        if (got < 0)
            break;
        // Tab and Shift+Tab between the controls, Space and Enter on a button.
        if (IsWindow(main) && IsDialogMessageW(main, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return status;
}

void TApplication::Finalize() { forms_.clear(); }

void TApplication::ShowException(const std::string& message)
{
    const HWND owner = MainForm() != nullptr ? static_cast<HWND>(MainForm()->NativeHandle()) : nullptr;
    MessageBoxW(owner, Widen(ErrorBoxText(message)).c_str(), Widen(title_).c_str(), MB_OK | MB_ICONSTOP);
}
