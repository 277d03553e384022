// SPDX-License-Identifier: MIT
// The board picture and the program icon, drawn by our own code so that every
// build on every machine writes the same bytes, and the encoders that turn
// them into files. No fonts, no image libraries: integer geometry only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board_geometry.h"
#include "evaluation.h"

struct TArtImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, rows from the top, Width * Height of them

    TArtImage() = default;
    TArtImage(int width, int height, std::uint32_t fill);

    std::uint32_t At(int x, int y) const { return Pixels[Index(x, y)]; }
    std::uint32_t& At(int x, int y) { return Pixels[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
    }
};

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

struct TFlowerColours {
    std::uint32_t Outline;
    std::uint32_t Petal;
    std::uint32_t Shine;
};
inline constexpr TFlowerColours RedFlowerColours = {Rgb(150, 18, 38), Rgb(222, 46, 64), Rgb(246, 140, 146)};
inline constexpr TFlowerColours BlueFlowerColours = {Rgb(26, 52, 150), Rgb(58, 108, 226), Rgb(150, 186, 248)};
inline constexpr std::uint32_t FlowerHeartOutline = Rgb(178, 116, 28);
inline constexpr std::uint32_t FlowerHeart = Rgb(255, 230, 120);

inline constexpr std::uint32_t RoofOutline = Rgb(120, 22, 24);
inline constexpr std::uint32_t Roof = Rgb(208, 48, 42);
inline constexpr std::uint32_t WallOutline = Rgb(82, 40, 120);
inline constexpr std::uint32_t Wall = Rgb(150, 96, 206);
inline constexpr std::uint32_t DoorOutline = Rgb(150, 104, 8);
inline constexpr std::uint32_t Door = Rgb(250, 208, 48);

// The whole board as the window shows it before the first route is drawn.
// Fills Field to learn where the flowers are.
TArtImage RenderBoardPicture();

// The program's icon, size x size pixels (16 to 1024) on a transparent ground.
TArtImage RenderIcon(int size);

// The icon for systems that cut their own shape out of it (a circle, a
// rounded square): an opaque square in the icon's frame colour with the icon
// inside the circle every such shape keeps, the middle 80 %.
TArtImage RenderMaskableIcon(int size);
inline constexpr int MaskableIconSize = 512;  // what install prompts ask for

// The same icon as an SVG document on a square of IconSvgSize units.
inline constexpr int IconSvgSize = 128;
std::string RenderIconSvg();

// The sizes the Windows icon file holds.
inline constexpr std::array<int, 4> WindowsIconSizes = {16, 32, 48, 256};

// The sizes of the icon the Windows program carries in itself: the large
// frame would make up a quarter of the program, and the system scales up.
inline constexpr std::array<int, 3> ProgramIconSizes = {16, 32, 48};

// A 24-bit bottom-up Windows bitmap file; alpha is ignored.
std::vector<std::uint8_t> EncodeBmp(const TArtImage& image);

// The same pixels as an 8-bit run-length-encoded bitmap with a palette of
// the colours used, in increasing order; empty when there are more than 256.
std::vector<std::uint8_t> EncodeBmpRle8(const TArtImage& image);

// An 8-bit RGBA PNG file (png_writer.h).
std::vector<std::uint8_t> EncodePng(const TArtImage& image);

// A Windows icon file of square images, 1 to 256 pixels, in the given order.
// Images below 256 pixels are 32-bit bitmaps with a mask, as every reader
// knows them; 256 pixels is a PNG, as such readers expect it.
std::vector<std::uint8_t> EncodeIco(std::span<const TArtImage> images);

// C++ source that defines StoredBoardPicture (board_picture.h) as the
// given bytes.
std::string EmbedAsSource(std::span<const std::uint8_t> bytes);
