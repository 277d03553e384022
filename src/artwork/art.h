// SPDX-License-Identifier: MIT
// The board picture and the program icon, drawn by our own code so that every
// build on every machine writes the same bytes; image/ writes them as files.
// No fonts, no image libraries: integer geometry only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "evaluation/evaluation.h"
#include "geometry/board_geometry.h"
#include "image/bmp_writer.h"
#include "image/ico_writer.h"
#include "image/png_writer.h"
#include "image/rgba_image.h"

// What the artwork paints into, and the image files are written from.
using TArtImage = TRgbaImage;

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

// C++ source that defines StoredBoardPicture (board_picture.h) as the
// given bytes.
std::string EmbedAsSource(std::span<const std::uint8_t> bytes);
