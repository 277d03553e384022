// SPDX-License-Identifier: MIT
// What every back end's form shares.
#include "platform/controls.h"

#include "platform/application.h"
#include "platform/memo_layout.h"
#include "platform/text_utf.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

TControl::TControl(ImplPtr impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

void TButton::Click()
{
    try {
        if (OnClick)
            OnClick();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

std::vector<TControl*> TForm::TabOrderedControls() const
{
    std::vector<TControl*> order;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            order.push_back(control.get());
    std::stable_sort(
        order.begin(), order.end(), [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}

// ---- TMemoLines: the box's lines as displayed, by the shared rule over its text ----

std::function<bool(std::string& line)> TMemoLines::Reader() const
{
    struct Walk {
        std::u16string text;
        memo_layout::TDisplayedLines lines;
        explicit Walk(std::u16string whole) : text(std::move(whole)), lines(text) {}
    };
    auto walk = std::make_shared<Walk>(memo_.WholeText());
    return [walk](std::string& line) {
        std::u16string_view shown;
        if (!walk->lines.Next(shown))
            return false;
        // A line of plain ASCII, as routes are, goes into the room the last
        // line left: a huge text reads without a new string per line.
        line.resize(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] >= 0x80) {
                line = ToUtf8(shown);
                break;
            }
            line[i] = static_cast<char>(shown[i]);
        }
        return true;
    };
}

std::vector<std::string> TMemoLines::All() const
{
    std::vector<std::string> lines;
    const auto next = Reader();
    for (std::string line; next(line);)
        lines.push_back(line);
    return lines;
}

int TMemoLines::Count() const
{
    const std::u16string text = memo_.WholeText();
    memo_layout::TDisplayedLines lines(text);
    int count = 0;
    for (std::u16string_view shown; lines.Next(shown);)
        ++count;
    return count;
}

std::string TMemoLines::operator[](int index) const
{
    const auto next = Reader();
    std::string line;
    for (int at = 0; next(line); ++at)
        if (at == index)
            return line;
    return {};
}

void TMemoLines::Clear() { memo_.SetWholeText(u""); }

void TMemoLines::Add(const std::string& line)
{
    std::u16string text = memo_.WholeText();
    // A text that does not end in a line break gets one first, so the new
    // line never runs on from the last one.
    if (!text.empty() && memo_layout::LineBreakLength(text, text.size() - 1) == 0)
        text += u'\n';
    text += ToUtf16(line);
    text += u'\n';
    memo_.SetWholeText(text);
}
