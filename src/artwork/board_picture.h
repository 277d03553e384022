// SPDX-License-Identifier: MIT
// The board picture the window shows from start-up: the bytes of a Windows
// bitmap file with the pixels of kucica.bmp (on Windows and in the browser
// run-length encoded, to keep the program small).
#pragma once

#include <cstdint>
#include <span>

// Linux and browser builds link the bytes written into a source file at build time;
// Windows builds link a unit that finds them among the program's resources.
std::span<const std::uint8_t> StoredBoardPicture();
