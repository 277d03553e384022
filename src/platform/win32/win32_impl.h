// SPDX-License-Identifier: MIT
// What the Windows back end keeps for each class, and the conversions it
// shares; for the back end's own sources only.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A 32-bit top-down DIB section, selected into a memory DC of its own for as
// long as it lives, so the canvas draws on it and the image control copies
// from it through the same DC.
struct TBitmap::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;  // what the DC held before the bitmap
    HDC dc = nullptr;
    std::uint32_t* bits = nullptr;  // 0x00RRGGBB words, rows from the top
    int width = 0;
    int height = 0;
};

struct TControl::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    HWND hwnd = nullptr;  // destroyed with the form's window
    HFONT font = nullptr;
    // As laid out for 96 dots per inch; the window gets them scaled.
    RECT bounds{};
    std::optional<TFont> designFont;
    HBRUSH brush = nullptr;  // the background, when the control has a colour of its own
    COLORREF background = 0;
    COLORREF textColor = CLR_INVALID;   // CLR_INVALID: the system's window-text colour
    std::function<void()> clicked;      // a push button's press
    const TPicture* picture = nullptr;  // what an image control shows
    bool invalidated = false;           // an image control waits for a paint that shows its picture as it is
    bool memo = false;                  // its text area is fitted to the shared line breaking's columns
};

struct TForm::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    UINT dpi = 96;                    // what the window and its controls are scaled to
    std::optional<TFont> designFont;  // as laid out for 96 dots per inch
};

// The system keeps the windowing state the program needs.
struct TApplication::Impl {};

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// Text of a window, UTF-8.
std::string WindowText(HWND hwnd);

// The font at `dpi` dots per inch.
HFONT MakeFont(const TFont& font, UINT dpi);

// The layout's dots per inch, and the window's own.
constexpr UINT DesignDpi = 96;
UINT WindowDpi(HWND hwnd);
// A length of the layout at `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int value, UINT dpi);
// Where a window goes whose outer rectangle is `designed` at 96 dots per inch:
// its client area scaled, and around it the frame the system draws at `dpi`.
RECT ScaledOuterRect(const RECT& designed, DWORD style, DWORD exStyle, UINT dpi);

// A child window of the form's, of `windowClass`, visible, with the next
// control id; its Impl is found again from the window.
TControl::ImplPtr MakeControl(TForm& owner, const wchar_t* windowClass, DWORD style, DWORD exStyle);

// The form that a child window belongs to, for painting its background.
HBRUSH FormBrush(HWND child);
