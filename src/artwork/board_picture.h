// SPDX-License-Identifier: MIT
// The board picture the window shows from start-up: the bytes of a Windows
// bitmap file, the same that the build writes as kucica.bmp.
#pragma once

#include <cstddef>

extern const unsigned char BoardPictureBmp[];
extern const std::size_t BoardPictureBmpSize;
