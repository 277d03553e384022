// SPDX-License-Identifier: MIT
// The window every back end's contract tests start from, with the errors it
// reported, and what they compare it with: the picture file's pixels and the
// shared rule's lines.
#pragma once

#include "shown_form.h"
#include "window_driver.h"

#include "app/Unit1.h"
#include "geometry/route_path.h"
#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/memo_layout.h"
#include "platform/text_utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A bitmap's pixels, copied.
struct TSnapshot {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;

    explicit TSnapshot(const TBitmap& bitmap) : Width(bitmap.Width()), Height(bitmap.Height())
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Pixels.push_back(bitmap.Pixel(x, y));
    }
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    TColor At(TRouteVertex p) const { return At(p.X, p.Y); }
    bool operator==(const TSnapshot&) const = default;
};

// Decoded from the file's bytes as loading it does: the page reads its files
// only for a press of "Calc".
inline TSnapshot FilePicture()
{
    std::ifstream file("kucica.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{});
    return TSnapshot(*TBitmap::FromFileBytes(bytes));
}

inline const char* const Example = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7";

// The shared rule's lines for a whole text.
inline std::vector<std::string> RuleLines(const std::string& text)
{
    const std::u16string units = ToUtf16(text);
    memo_layout::TDisplayedLines walk(units);
    std::vector<std::string> lines;
    for (std::u16string_view line; walk.Next(line);)
        lines.push_back(ToUtf8(line));
    return lines;
}

class ContractTest : public ShownFormTest {
protected:
    void SetUp() override
    {
        errors_.clear();
        Application->OnException = [this](const std::string& message) { errors_.push_back(message); };
        ShownFormTest::SetUp();
    }

    void TearDown() override
    {
        ShownFormTest::TearDown();
        Application->OnException = nullptr;
    }

    void Calc(const std::string& route)
    {
        TypeIntoMemo(*form_->Memo1, route);
        PressButton(*form_->Button1);
    }
    std::string Score() const { return form_->Edit1->Text(); }
    TSnapshot Picture() const { return TSnapshot(form_->Image1->Picture().Bitmap()); }

    std::vector<std::string> errors_;
};
