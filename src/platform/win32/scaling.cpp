// SPDX-License-Identifier: MIT
// The window is laid out for 96 dots per inch; the program declares itself
// aware of the screen's dots per inch, so the system leaves the scaling to it.
#include "platform/win32/win32_impl.h"

namespace {

// Asked for by name: Windows 7 and 8 have neither, and a program that
// imported them would not start there.
template <class Function>
Function User32Function(const char* name)
{
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

UINT ScreenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : DesignDpi;
}

// The frame around a client area of nothing: negative left and top.
RECT Frame(DWORD style, DWORD exStyle, UINT dpi)
{
    RECT frame{};
    static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
        return frame;
    }
    // The system's own frame is the one for the screen's dots per inch.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const UINT screen = ScreenDpi();
    return {MulDiv(frame.left, static_cast<int>(dpi), static_cast<int>(screen)),
        MulDiv(frame.top, static_cast<int>(dpi), static_cast<int>(screen)),
        MulDiv(frame.right, static_cast<int>(dpi), static_cast<int>(screen)),
        MulDiv(frame.bottom, static_cast<int>(dpi), static_cast<int>(screen))};
}

}  // namespace

UINT WindowDpi(HWND hwnd)
{
    static const auto forWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (forWindow != nullptr && hwnd != nullptr)
        if (const UINT dpi = forWindow(hwnd); dpi > 0)
            return dpi;
    return ScreenDpi();
}

int ScaleToDpi(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), static_cast<int>(DesignDpi)); }

RECT ScaledOuterRect(const RECT& designed, DWORD style, DWORD exStyle, UINT dpi)
{
    // The client area grows with the dots per inch; the frame is the system's
    // at that many dots per inch, which need not be a scaled copy of its frame at 96.
    const RECT frame96 = Frame(style, exStyle, DesignDpi);
    const RECT frame = Frame(style, exStyle, dpi);
    const int clientWidth = (designed.right - designed.left) - (frame96.right - frame96.left);
    const int clientHeight = (designed.bottom - designed.top) - (frame96.bottom - frame96.top);
    const int left = ScaleToDpi(designed.left, dpi);
    const int top = ScaleToDpi(designed.top, dpi);
    return {left, top, left + ScaleToDpi(clientWidth, dpi) + (frame.right - frame.left),
        top + ScaleToDpi(clientHeight, dpi) + (frame.bottom - frame.top)};
}
