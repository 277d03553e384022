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

std::string DisplayedLine(HWND edit, int index)
{
    const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0)
        return {};
    const LRESULT length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // EM_GETLINE takes the room in the buffer's first word and adds no terminator.
    std::wstring line(static_cast<std::size_t>(std::max<LRESULT>(length, 1)), L'\0');
    line[0] = static_cast<wchar_t>(std::min<LRESULT>(length, 0xFFFF));
    const LRESULT copied =
        SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
    return Narrow(line);
}

}  // namespace

std::vector<std::string> TMemoLines::All() const
{
    const HWND edit = MemoWindow(memo_);
    const int count = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(DisplayedLine(edit, i));
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::function<bool(std::string& line)> TMemoLines::Reader() const
{
    // The box lays out its whole text itself; only the lines asked for are copied.
    const HWND edit = MemoWindow(memo_);
    return [edit, index = 0, count = Count()](std::string& line) mutable {
        if (index >= count)
            return false;
        line = DisplayedLine(edit, index++);
        return true;
    };
}

int TMemoLines::Count() const
{
    const HWND edit = MemoWindow(memo_);
    const int count = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    if (count > 0 &&
        SendMessageW(edit, EM_LINELENGTH,
            static_cast<WPARAM>(SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0)), 0) == 0)
        return count - 1;
    return count;
}

std::string TMemoLines::operator[](int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return DisplayedLine(MemoWindow(memo_), index);
}

void TMemoLines::Clear() { SetWindowTextW(MemoWindow(memo_), L""); }

void TMemoLines::Add(const std::string& line)
{
    const HWND edit = MemoWindow(memo_);
    std::wstring text;
    const int length = GetWindowTextLengthW(edit);
    text.resize(static_cast<std::size_t>(length) + 1);
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    // A text that does not end in a line break gets one first, so the new
    // line never runs on from the last one.
    if (!text.empty() && !text.ends_with(L"\r\n"))
        text += L"\r\n";
    std::wstring added = Widen(line);
    for (std::size_t at = 0; (at = added.find(L'\n', at)) != std::wstring::npos; at += 2)
        if (at == 0 || added[at - 1] != L'\r')
            added.insert(at, 1, L'\r');
        else
            --at;
    text += added + L"\r\n";
    SetWindowTextW(edit, text.c_str());
}
