// SPDX-License-Identifier: MIT
#include "platform/win32/win32_memo_layout.h"

#include "platform/memo_layout.h"

#include <string_view>

namespace {

bool IsBreakSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

// The control breaks a line too wide for its text area at the word start its
// word-break procedure gives left of a guess; a line is too wide exactly when
// the shared rule breaks it, so that answer is the rule's break, whatever the
// guess. Word starts asked for within a displayed line (Ctrl+arrows, double
// clicks) fall at spaces and tabs.
int CALLBACK MemoWordBreak(LPWSTR text, int at, int count, int action)
{
    switch (action) {
    case WB_LEFT: {
        const int first = memo_layout::FirstLineLength(
            std::u16string_view(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(count)),
            memo_layout::Columns);
        if (first < count)
            return first;
        while (at > 0 && IsBreakSpace(text[at - 1]))
            --at;
        while (at > 0 && !IsBreakSpace(text[at - 1]))
            --at;
        return at;
    }
    case WB_RIGHT:
        while (at < count && !IsBreakSpace(text[at]))
            ++at;
        while (at < count && IsBreakSpace(text[at]))
            ++at;
        return at;
    case WB_ISDELIMITER: return at >= 0 && at < count && IsBreakSpace(text[at]) ? TRUE : FALSE;
    default: return 0;
    }
}

}  // namespace

// The text area holds exactly the columns the shared line breaking counts, in
// the font's own advance at whatever scale: the control's default margins
// differ across system versions.
void FitMemoText(HWND edit)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);

    RECT client;
    GetClientRect(edit, &client);
    const int text = memo_layout::Columns * static_cast<int>(metrics.tmAveCharWidth);
    const int spare = static_cast<int>(client.right) - text;
    if (spare < 0)
        return;  // a box too narrow for the columns breaks at its own width
    const int left = spare / 2;
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, spare - left));
    // Some versions keep a pixel of their own inside the margins.
    RECT area;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int right = spare - left + static_cast<int>(area.right - area.left) - text;
    if (right >= 0 && right != spare - left)
        SendMessageW(edit, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, right));
}

void UseMemoLayout(HWND edit)
{
    SendMessageW(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(MemoWordBreak));
    FitMemoText(edit);
}
