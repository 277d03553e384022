// SPDX-License-Identifier: MIT
// The picture as the desktop back ends leave it after "Calc": kucica.bmp
// decoded by our reader, the route text read as the route box's lines by the
// shared rule, evaluated, and the route drawn by the product's own drawing of
// it. The page test compares the page's canvas with it.
//   route_pixels BMP OUT.rgba ROUTE-TEXT     (the text UTF-8)
#include "platform/bmp/bmp_reader.h"
#include "evaluation/evaluation.h"
#include "platform/memo_layout.h"
#include "picture/route_picture.h"
#include "platform/text_utf.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: route_pixels BMP OUT.rgba ROUTE-TEXT\n");
        return 2;
    }
    TBitmapPixels picture = ReadBitmapFile(argv[1]);
    FillField();
    const std::u16string text = ToUtf16(argv[3]);
    memo_layout::TDisplayedLines lines(text);
    const int score = EvaluateRoute([&](std::string& line) {
        std::u16string_view shown;
        if (!lines.Next(shown))
            return false;
        line = ToUtf8(shown);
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
