// SPDX-License-Identifier: MIT
// A picture in memory as the image files are written from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TRgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, rows from the top, Width * Height of them

    TRgbaImage() = default;
    TRgbaImage(int width, int height, std::uint32_t fill)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }

    std::uint32_t At(int x, int y) const { return Pixels[Index(x, y)]; }
    std::uint32_t& At(int x, int y) { return Pixels[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
    }
};
