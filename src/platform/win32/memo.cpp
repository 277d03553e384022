// SPDX-License-Identifier: MIT
// The route box on the system's multi-line EDIT control.
#include "platform/win32/win32_impl.h"

#include "platform/memo_layout.h"
#include "platform/win32/win32_memo_layout.h"

#include <commctrl.h>

#include <string_view>

namespace {

HWND MemoWindow(const TMemo& memo) { return static_cast<HWND>(memo.NativeHandle()); }

std::u16string_view Units(const wchar_t* text, std::size_t size)
{
    return {reinterpret_cast<const char16_t*>(text), size};
}

// The control ends a line only at CR LF and shows every other line break as
// a character of the line; so each one comes in as CR LF, and the box shows
// and holds the lines the shared rule reads. Empty when the text needs no change.
std::wstring WithOwnLineBreaks(std::u16string_view text)
{
    std::size_t at = 0;
    for (std::size_t n; at < text.size(); at += n == 0 ? 1 : n) {
        n = memo_layout::LineBreakLength(text, at);
        if (n > 0 && !(n == 2 && text[at] == u'\r'))
            break;
    }
    if (at == text.size())
        return {};
    std::wstring own(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at));
    own.reserve(text.size() + 16);
    while (at < text.size()) {
        const std::size_t n = memo_layout::LineBreakLength(text, at);
        if (n > 0) {
            own += L"\r\n";
            at += n;
        } else {
            own += static_cast<wchar_t>(text[at++]);
        }
    }
    return own;
}

bool IsLineBreak(WPARAM c) { return c == 0x0085 || c == 0x2028 || c == 0x2029; }

// What comes into the box by any way: set by the program or by assistive
// technology, replaced by a paste, typed.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog keys would select the whole text as Tab comes into the
        // box, and typing would then replace the route.
        return DefSubclassProc(hwnd, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    case WM_SETTEXT:
    case EM_REPLACESEL:
        if (lParam != 0) {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            const std::wstring own = WithOwnLineBreaks(Units(text, std::char_traits<wchar_t>::length(text)));
            if (!own.empty())
                return DefSubclassProc(hwnd, message, wParam, reinterpret_cast<LPARAM>(own.c_str()));
        }
        break;
    case WM_PASTE: {
        if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(hwnd))
            break;
        std::wstring pasted;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr)
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data)); text != nullptr) {
                pasted = text;
                GlobalUnlock(data);
            }
        CloseClipboard();
        std::wstring own = WithOwnLineBreaks(Units(pasted.data(), pasted.size()));
        DefSubclassProc(
            hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(own.empty() ? pasted.c_str() : own.c_str()));
        return 0;
    }
    case WM_CHAR:
        if (IsLineBreak(wParam))
            wParam = L'\r';  // as Enter
        break;
    case WM_NCDESTROY: RemoveWindowSubclass(hwnd, MemoProc, 0); break;
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Word wrapping is the box's own: no horizontal scrolling, so the box breaks
// lines at its width, where the shared rule does. Enter makes a new line; Tab
// moves on. It holds any text: the control's default limit would drop a long
// paste without a word.
TMemo::TMemo(TForm& owner)
    : TControl(MakeControl(owner, L"EDIT",
          WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT, WS_EX_CLIENTEDGE)),
      Lines(*this)
{
    Native().memo = true;
    const HWND edit = MemoWindow(*this);
    SetWindowSubclass(edit, MemoProc, 0, 0);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    UseMemoLayout(edit);
}

// Straight from the control's own buffer: a copy through WM_GETTEXT costs
// several times as much for a huge text.
std::u16string TMemo::WholeText() const
{
    const HWND edit = MemoWindow(*this);
    if (const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0)); buffer != nullptr)
        if (const auto* text = static_cast<const char16_t*>(LocalLock(buffer)); text != nullptr) {
            std::u16string whole(text, static_cast<std::size_t>(GetWindowTextLengthW(edit)));
            LocalUnlock(buffer);
            return whole;
        }
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(edit, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

void TMemo::SetWholeText(std::u16string_view text)
{
    SetWindowTextW(MemoWindow(*this), std::wstring(text.begin(), text.end()).c_str());
}
