// SPDX-License-Identifier: MIT
// The route box's text as the program keeps it (route_box.cpp), in step with
// every change the page's box makes (route_lines.js).
#pragma once

#include <string>

// The text of the box kept by number `box`; empty for a number none has.
std::u16string RouteBoxText(int box);
