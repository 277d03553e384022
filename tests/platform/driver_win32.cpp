// SPDX-License-Identifier: MIT
// The window driver on Windows: the controls' own messages, and the keyboard
// through the same dialog handling as the program's message loop.
#include "window_driver.h"

#include "platform/application.h"
#include "image/colour.h"
#include "platform/text_utf.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <thread>

namespace {

// Drives real controls by sending window messages to their native handles and reads the results
// back through messages, window queries and GDI. Text is UTF-8 on the test's side and UTF-16 on
// the control's. Actions that leave work in the queue, such as a posted key, end in PumpMessages,
// so their effect is complete on return. Calls belong on the thread that created the windows,
// because the message queue and GetFocus are per thread; AnswerErrorBox alone starts a second
// thread.
HWND Hwnd(const TControl& control) { return static_cast<HWND>(control.NativeHandle()); }

std::string Utf8(std::wstring_view text)
{
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring Utf16(const std::string& text)
{
    const std::u16string wide = ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

// Text longer than 1023 characters is cut. When the watcher in AnswerErrorBox calls this, the
// box's own thread has to answer, which its modal loop does.
std::wstring Text(HWND hwnd)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    return buffer;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t buffer[64] = {};
    GetClassNameW(hwnd, buffer, 64);
    return buffer;
}

}  // namespace

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        const HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        // True means the message has been handled already, a Tab that moved the focus for example;
        // dispatching it as well would handle it twice.
        if (top != nullptr && IsDialogMessageW(top, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ShowForm(TForm& form)
{
    form.Show();
    const HWND hwnd = static_cast<HWND>(form.NativeHandle());
    SetForegroundWindow(hwnd);
    PumpMessages();
}

void TypeIntoMemo(TMemo& memo, const std::string& text)
{
    const HWND edit = Hwnd(memo);
    SetFocus(edit);
    // Each key goes through the control as typed; the box shows the text
    // once typed, as painting every key under wine costs its round trips to
    // the X server and the wine server, most of a test's time.
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    // Enter reaches an edit control as a carriage return. A character beyond U+FFFF arrives as two
    // messages, one per surrogate.
    for (const wchar_t c : Utf16(text))
        SendMessageW(edit, WM_CHAR, c == L'\n' ? L'\r' : c, 1);
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on paints nothing by itself, so the whole control and its frame are
    // invalidated and painted at once.
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    PumpMessages();
}

void PasteIntoMemo(TMemo& memo, const std::string& text)
{
    const HWND edit = Hwnd(memo);
    const std::wstring wide = Utf16(text);
    // The clipboard takes movable memory holding a terminated string, hence the extra unit: "ab"
    // needs 3 units, 6 bytes. After SetClipboardData the system owns the block, so it is not freed
    // here.
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(GlobalLock(copy)));
    GlobalUnlock(copy);
    OpenClipboard(edit);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, copy);
    CloseClipboard();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_PASTE, 0, 0);
    PumpMessages();
}

std::vector<std::string> DisplayedLines(TMemo& memo)
{
    const HWND edit = Hwnd(memo);
    const auto count = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // EM_LINELENGTH takes a character index, not a line number, so the line's start is looked
        // up first.
        const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        const LRESULT length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        // EM_GETLINE takes the room in the buffer's first word and adds no terminator.
        std::wstring line(static_cast<std::size_t>(std::max<LRESULT>(length, 1)), L'\0');
        line[0] = static_cast<wchar_t>(std::min<LRESULT>(length, 0xFFFF));
        const LRESULT copied =
            SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
        // An empty line still gets a buffer of one unit, to hold the room count; the copied count
        // of 0 trims it to an empty string.
        line.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        lines.push_back(Utf8(line));
    }
    return lines;
}

bool HasShownLimit(TShownLimit limit)
{
    switch (limit) {
    // wine's text measuring; the system's own gives a space its width.
    case TShownLimit::SpacesAfterATab:
        return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    case TShownLimit::GlyphsTheFontLacks: return true;
    }
    return false;
}

TShownLineSpacing ShownLineSpacing(TMemo& memo)
{
    const HWND edit = Hwnd(memo);
    RECT area{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // The reply packs x in the low word and y in the high word. y is signed, as a line scrolled
    // above the text area has a negative one.
    const auto top = [edit](int line) {
        const LRESULT index = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        return static_cast<short>(HIWORD(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0)));
    };
    TShownLineSpacing spacing;
    // The memo needs at least two lines, as the pitch is the distance between the first two. With
    // a pitch of 16, an area 457 high shows 457 / 16 = 28 whole lines; a pitch of 0 or less gives
    // 0 instead of a division by zero.
    spacing.Pitch = top(1) - top(0);
    spacing.Visible = spacing.Pitch > 0 ? static_cast<int>(area.bottom - area.top) / spacing.Pitch : 0;
    return spacing;
}

void PressTab()
{
    const HWND focus = GetFocus();
    // Posted rather than sent, so that the key passes through PumpMessages and its
    // IsDialogMessageW call, which moves the focus.
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(focus, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    PumpMessages();
}

void* FocusedNativeHandle() { return GetFocus(); }

TMemoSelection MemoSelection(TMemo& memo)
{
    DWORD start = 0;
    DWORD end = 0;
    // The message's return value has just 16 bits for each end, so both are fetched through
    // pointers.
    SendMessageW(Hwnd(memo), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void PressButton(TButton& button)
{
    // Returns once the click has been handled. If that opens a modal box, this waits until the box
    // closes, so such a click belongs inside AnswerErrorBox.
    SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
    PumpMessages();
}

TErrorBoxSeen AnswerErrorBox(const std::function<void()>& action)
{
    TErrorBoxSeen seen;
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> done = false;
    // The box runs its own message loop on this thread, so another one watches
    // for it and answers it.
    std::thread watcher([&] {
        while (!done) {
            HWND box = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND hwnd, LPARAM found) -> BOOL {
                    if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770") {
                        *reinterpret_cast<HWND*>(found) = hwnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (box == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            seen.Shown = true;
            seen.Title = Utf8(Text(box));
            // System icons are shared: loading the same one again gives the same handle, so
            // handles can be compared.
            const HICON stop = LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_HAND
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                const std::wstring kind = ClassOf(child);
                if (_wcsicmp(kind.c_str(), L"Button") == 0 && IsWindowVisible(child)) {
                    std::wstring caption = Text(child);
                    // The ampersand marks the access key: "&OK" is recorded as "OK".
                    std::erase(caption, L'&');
                    seen.Buttons.push_back(Utf8(caption));
                } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
                    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                        seen.StopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop;
                    else if (GetDlgCtrlID(child) == 0xFFFF)
                        seen.Text = Utf8(Text(child));
                }
            }
            // Posted, so the watcher does not wait for the box to close; it answers this one box
            // and ends.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
    });
    action();
    // Set before the join, or the watcher would poll forever when the action showed no box. seen
    // is read only after the join, so it needs no lock.
    done = true;
    watcher.join();
    return seen;
}

TDeviceRect DeviceClientArea(const TForm& form)
{
    const HWND hwnd = static_cast<HWND>(form.NativeHandle());
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
}

TDeviceRect FrameAtDesignDpi(const TForm& form)
{
    const HWND hwnd = static_cast<HWND>(form.NativeHandle());
    RECT frame{};
    // Growing an empty rectangle leaves the frame alone: edges at -8 and 8 give a width of 16.
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), 96);
    return {0, 0, frame.right - frame.left, frame.bottom - frame.top};
}

TDeviceRect DeviceBounds(const TControl& control)
{
    RECT bounds;
    GetWindowRect(Hwnd(control), &bounds);
    MapWindowPoints(nullptr, GetParent(Hwnd(control)), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

int DeviceFontHeight(const TControl& control)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Hwnd(control), WM_GETFONT, 0, 0));
    LOGFONTW description{};
    GetObjectW(font, sizeof(description), &description);
    // A negative lfHeight is a character height, a positive one a cell height; -24 is returned as
    // 24.
    return description.lfHeight < 0 ? -description.lfHeight : description.lfHeight;
}

TShownPixels ShownPixels(const TControl& control)
{
    const HWND hwnd = Hwnd(control);
    UpdateWindow(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    TShownPixels shown{client.right, client.bottom, {}};
    BITMAPINFO info{};
    // The negative height stores the top row first, the order At() counts on. At 32 bits a pixel
    // the rows have no padding, so the words can be read in one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), shown.Width, -shown.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC window = GetDC(hwnd);
    const HDC memory = CreateCompatibleDC(window);
    const HBITMAP copy = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, shown.Width, shown.Height, window, 0, 0, SRCCOPY);
    // GDI may batch its drawing, and bits is read directly, so the copy has to be finished first.
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < shown.Width * shown.Height; ++i) {
        shown.Pixels.push_back(ColourOfRgb(words[i]));  // the words are 0x00RRGGBB
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(hwnd, window);
    return shown;
}
