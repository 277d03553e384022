// SPDX-License-Identifier: MIT
// What every back end's form shares.
#include "platform/controls.h"

#include "platform/application.h"
#include "platform/memo_layout.h"
#include "platform/text_utf.h"

#include <algorithm>
#include <array>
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
        // Passed on from inside the catch, because current_exception gives null once the handler
        // has ended.
        Application->HandleException(std::current_exception());
    }
}

std::vector<TControl*> TForm::TabOrderedControls() const
{
    std::vector<TControl*> order;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            order.push_back(control.get());
    // Stable, so controls with equal orders stay in the order they were added.
    std::stable_sort(
        order.begin(), order.end(), [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}

// ---- TMemoLines: the box's lines as displayed, by the shared rule over its text ----

namespace {

// The walk over one copy of the box's text that a reader hands lines from.
struct TLineWalk {
    std::u16string text;
    memo_layout::TDisplayedLines lines;
    explicit TLineWalk(std::u16string whole) : text(std::move(whole)), lines(text) {}

    // Nothing on the per-line paths below is a temporary to destroy, so
    // where exceptions cost a trampoline around each call that could unwind
    // through a cleanup (WebAssembly built with JavaScript exceptions), they
    // have none.
    bool Next(std::string& line)
    {
        std::u16string_view shown;
        if (!lines.Next(shown))
            return false;
        Copy(shown, line);
        return true;
    }

    // Every line goes into the room the last one left: a huge text reads
    // without a new string per line. The units are copied through plain
    // pointers held here: the bytes written could be the string's own length
    // or the view's for all the compiler knows, and it would read those
    // again each time.
    static void Copy(std::u16string_view shown, std::string& line)
    {
        const char16_t* const from = shown.data();
        const std::size_t size = shown.size();
        line.resize(size);
        char* const to = line.data();
        for (std::size_t i = 0; i < size; ++i) {
            if (from[i] >= 0x80) {
                AssignUtf8(line, shown);  // what is not plain ASCII, as routes are, is converted whole
                return;
            }
            to[i] = static_cast<char>(from[i]);
        }
    }
};

// The ASCII characters a reader looks for, in a table made once, so a line is
// searched without a call a character.
struct TReadCharacters {
    std::array<bool, 0x80> read{};
    explicit TReadCharacters(bool (*reads)(char))
    {
        for (std::size_t c = 0; c < read.size(); ++c)
            read[c] = reads(static_cast<char>(c));
    }

    bool AnyIn(std::u16string_view shown) const
    {
        const char16_t* const units = shown.data();
        const std::size_t size = shown.size();
        for (std::size_t i = 0; i < size; ++i)
            if (units[i] < read.size() && read[units[i]])
                return true;
        return false;
    }
};

}  // namespace

std::function<bool(std::string& line)> TMemoLines::Reader() const
{
    auto walk = std::make_shared<TLineWalk>(memo_.WholeText());
    return [walk](std::string& line) { return walk->Next(line); };
}

std::function<bool(std::string& line, std::int64_t& passed)> TMemoLines::Reader(bool (*reads)(char)) const
{
    auto walk = std::make_shared<TLineWalk>(memo_.WholeText());
    return [walk, characters = TReadCharacters(reads)](std::string& line, std::int64_t& passed) {
        passed = 0;
        for (std::u16string_view shown; walk->lines.Next(shown); ++passed) {
            // A run of empty lines, the commonest lines to pass over, at once.
            if (shown.empty())
                passed += static_cast<std::int64_t>(walk->lines.SkipEmpty());
            else if (characters.AnyIn(shown)) {
                TLineWalk::Copy(shown, line);
                return true;
            }
        }
        return false;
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
