// SPDX-License-Identifier: MIT
// Numbers of the program's resources, shared by the resource script and the code.
#pragma once

#define LORVANE_ICON 1
#define LORVANE_BOARD_PICTURE 100
