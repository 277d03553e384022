// SPDX-License-Identifier: MIT
// The one PNG writer: the build's icons and the tools' pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/rgba_image.h"

// An 8-bit RGBA PNG file of width x height pixels given as 0xAARRGGBB, rows
// from the top. Every row is written unfiltered and the whole image data
// deflated at zlib's best compression, so the same pixels always give the
// same bytes with the same zlib.
std::vector<std::uint8_t> EncodePngPixels(int width, int height, std::span<const std::uint32_t> pixels);

// The same for a picture in memory.
std::vector<std::uint8_t> EncodePng(const TRgbaImage& image);
