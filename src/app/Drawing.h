// SPDX-License-Identifier: MIT
// The board picture file and the drawing of the evaluated route on it.
#pragma once

class TImage;

inline constexpr const char* BoardPictureFile = "kucica.bmp";

// Reloads the board picture from BoardPictureFile in the current directory,
// replacing any route drawn before. On error the picture stays as it was and
// the platform's error is raised.
void LoadBoardPicture(TImage& image);

// Draws Route entries 1 to RouteLen as one orange polyline on the picture.
void DrawRoute(TImage& image);
