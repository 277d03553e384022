// SPDX-License-Identifier: MIT
// The window's frame as the layout counts it: the layout gives a window's
// outer size, frame included, as the Windows program has it at 96 dots per
// inch. A system that draws no frame of its own around the window (the page)
// shows the client area alone, the outer size less this frame.
#pragma once

namespace form_layout {

// The left and right borders together.
inline constexpr int FrameWidth = 8;
// The caption and the top and bottom borders together.
inline constexpr int FrameHeight = 27;

}  // namespace form_layout
