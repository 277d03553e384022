// SPDX-License-Identifier: MIT
// The route box on the system's multi-line EDIT control, and its lines as the
// box displays them.
#include "win32_impl.h"

#include "memo_text_layout.h"

#include <algorithm>

// Word wrapping is the box's own: no horizontal scrolling, so the box breaks
// lines at its width, where the shared rule does. Enter makes a new line; Tab
// moves on.
TMemo::TMemo(TForm& owner)
    : TControl(MakeControl(owner, L"EDIT",
          WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT, WS_EX_CLIENTEDGE)),
      Lines(*this)
{
    Native().memo = true;
    UseMemoLayout(static_cast<HWND>(NativeHandle()));
}

namespace {
HWND MemoWindow(const TMemo& memo) { return static_cast<HWND>(memo.NativeHandle()); }
}  // namespace

std::u16string TMemo::WholeText() const
{
    const HWND edit = MemoWindow(*this);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

// The control ends a line only at CR LF.
void TMemo::SetWholeText(std::u16string_view text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n' && (at == 0 || text[at - 1] != u'\r'))
            shown += L'\r';
        shown += static_cast<wchar_t>(text[at]);
    }
    SetWindowTextW(MemoWindow(*this), shown.c_str());
}
