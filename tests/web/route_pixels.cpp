// SPDX-License-Identifier: MIT
// The picture as the desktop back ends leave it after "Calc": kucica.bmp
// decoded by our reader, the route text broken into the route box's lines by
// the shared rule, evaluated, and drawn as the tools draw it: the shared pen
// along the route DrawRoute draws. The page test compares the page's canvas
// with it.
//   route_pixels BMP OUT.rgba ROUTE-TEXT     (the text's lines in ASCII)
#include "bmp_reader.h"
#include "evaluation.h"
#include "memo_layout.h"
#include "route_picture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The route box's displayed lines of an ASCII text.
std::vector<std::string> DisplayedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string typed = text.substr(at, end - at);
        const std::u16string wide(typed.begin(), typed.end());
        const auto length = static_cast<std::size_t>(memo_layout::FirstLineLength(wide, memo_layout::Columns));
        lines.push_back(typed.substr(0, length));
        at += length < typed.size() ? length : typed.size() + 1;
    }
    return lines;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: route_pixels BMP OUT.rgba ROUTE-TEXT\n");
        return 2;
    }
    TBitmapPixels picture = ReadBitmapFile(argv[1]);
    FillField();
    const std::vector<std::string> lines = DisplayedLines(argv[3]);
    std::size_t next = 0;
    const int score = EvaluateRoute([&](std::string& line) {
        if (next == lines.size())
            return false;
        line = lines[next++];
        return true;
    });

    DrawEvaluatedRoute({picture.Pixels.data(), picture.Width, picture.Height});

    // R, G, B, A bytes, as a canvas gives them.
    std::ofstream out(argv[2], std::ios::binary);
    for (const std::uint32_t word : picture.Pixels) {
        const char rgba[4] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8), static_cast<char>(word),
            static_cast<char>(0xFF)};
        out.write(rgba, 4);
    }
    std::printf("%d\n", score);
    return out ? 0 : 1;
}
