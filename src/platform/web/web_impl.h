// SPDX-License-Identifier: MIT
// What the web back end keeps for the platform's classes: elements of the
// page by their numbers (page_bridge.h), and pixels in the program's memory.
#pragma once

#include "application.h"
#include "controls.h"
#include "graphics.h"

#include <cstdint>
#include <string>
#include <vector>

struct TBitmap::Impl {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xFFBBGGRR (R, G, B, A bytes), rows from the top
};

struct TControl::Impl {
    int element = 0;
};

struct TForm::Impl {
    int element = 0;
    std::string caption;
    bool shown = false;
};

struct TApplication::Impl {};
