// SPDX-License-Identifier: MIT
// The board picture with a route drawn on it, as the window shows it after
// "Calc", for programs that have no window.
#pragma once

#include "platform/pen.h"

#include <cstdint>
#include <string>
#include <vector>

// Draws the route the last evaluation kept, Route[1] to Route[RouteLen], with
// the window's pen from the route's start point: nothing for an empty route.
void DrawEvaluatedRoute(const TPixelBuffer& target);

// The stored board picture with the last evaluation's route drawn on it, as
// a PNG file.
std::vector<std::uint8_t> EvaluatedRoutePng();

// Writes EvaluatedRoutePng() to the file, replacing it; the file name is
// UTF-8. Returns why it could not be written, in the system's words, or "".
std::string WriteEvaluatedRoutePng(const std::string& fileName);
