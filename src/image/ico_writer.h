// SPDX-License-Identifier: MIT
// Windows icon files, written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/rgba_image.h"

// A Windows icon file of square images, 1 to 256 pixels, in the given order.
// Images below 256 pixels are 32-bit bitmaps with a mask, as every reader
// knows them; 256 pixels is a PNG, as such readers expect it.
std::vector<std::uint8_t> EncodeIco(std::span<const TRgbaImage> images);
