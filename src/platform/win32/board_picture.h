// SPDX-License-Identifier: MIT
// The board picture the window shows from start-up: the bytes of a Windows
// bitmap file with the pixels of kucica.bmp, run-length encoded, kept among
// the program's resources. Valid from before main runs to the end of the process.
#pragma once

#include <cstddef>

extern const unsigned char* const BoardPictureBmp;
extern const std::size_t BoardPictureBmpSize;
