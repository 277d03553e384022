// SPDX-License-Identifier: MIT
// The yardstick for start-up on Windows: a plain Windows API window with the
// same four controls at the same places, the same fonts and a white picture
// of the board's size, and nothing else.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

// Builds one top-level window with its child controls while it is still hidden, then shows it and
// pumps messages until it is destroyed. WindowProc handles only destruction, which posts the quit
// message that ends the loop in wWinMain. The bitmap and the fonts are never deleted here, so they
// outlast the controls that use them.
HBITMAP board = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A negative height asks for character height without internal leading, so -16 means 16 units of
// glyph. WM_SETFONT does not hand the font over, so it must outlive its control.
HFONT Font(int height, bool bold, const wchar_t* name)
{
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = CreateSolidBrush(RGB(116, 132, 163));
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);
    // The size covers caption and borders, while the child positions below count from the client
    // area.
    const HWND window = CreateWindowExW(
        0, L"BareWindow", L"bare window", WS_OVERLAPPEDWINDOW, 74, 34, 1058, 640, nullptr, nullptr, instance, nullptr);

    // CreateBitmap copies these 455 * 452 = 205660 pixels, so the vector need not outlive the
    // call.
    std::vector<std::uint32_t> white(455 * 452, 0xFFFFFFu);
    board = CreateBitmap(455, 452, 1, 32, white.data());
    const HWND image = CreateWindowExW(
        0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 24, 24, 457, 457, window, nullptr, instance, nullptr);
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(board));

    const HWND memo =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\r\ni7, h7, g7\r\n",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 512, 24,
            481, 457, window, nullptr, instance, nullptr);
    SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(Font(-16, false, L"Courier New")), FALSE);
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 352, 512, 129, 32, window, nullptr, instance, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(Font(-21, false, L"MS Sans Serif")), FALSE);
    const HWND button = CreateWindowExW(0, L"BUTTON", L"Calc", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 512,
        504, 75, 65, window, nullptr, instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(Font(-16, true, L"MS Sans Serif")), FALSE);

    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(memo);
    MSG message;
    // GetMessageW gives 0 on quit and -1 on error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Moves the focus between WS_TABSTOP controls on Tab; a message handled here must not be
        // dispatched again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
