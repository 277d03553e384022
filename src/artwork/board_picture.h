// SPDX-License-Identifier: MIT
// The board picture the window shows from start-up: the bytes of a Windows
// bitmap file, the same that the build writes as kucica.bmp.
#pragma once

#include <cstdint>
#include <span>

// Linux builds link the bytes written into a source file at build time;
// Windows builds link a unit that finds them among the program's resources.
std::span<const std::uint8_t> StoredBoardPicture();
