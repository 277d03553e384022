// SPDX-License-Identifier: MIT
#include <array>
#include <cstdio>

#include "artwork/art.h"

// Builds a C++ source text in memory: a fixed head, the bytes as decimal numbers, and a tail whose
// StoredBoardPicture returns the array as a span.
std::string EmbedAsSource(std::span<const std::uint8_t> bytes)
{
    std::string text =
        "// Written by lorvane-art at build time.\n"
        "#include \"artwork/board_picture.h\"\n\n"
        "namespace {\n\n"
        "const std::uint8_t BoardPictureBmp[] = {\n";
    text.reserve(text.size() + bytes.size() * 4 + 128);
    constexpr std::size_t perLine = 32;
    // Room for the longest entry, "255,", and its terminating zero.
    std::array<char, 8> number{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(number.data(), number.size(), "%u,", static_cast<unsigned>(bytes[i]));
        text += number.data();
        // One test covers both ends, so 64 bytes give two rows and no blank line.
        if (i % perLine == perLine - 1 || i + 1 == bytes.size())
            text += '\n';
    }
    text +=
        "};\n\n"
        "}  // namespace\n\n"
        "std::span<const std::uint8_t> StoredBoardPicture() { return BoardPictureBmp; }\n";
    return text;
}
