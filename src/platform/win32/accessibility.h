// SPDX-License-Identifier: MIT
// What screen readers are told about a control through the system's
// accessibility interface: its name, and for a picture the role of a graphic.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

enum class AccessibleRole {
    Standard,  // what the system says of the window's class
    Graphic,
};

// From now on the control's client area answers accessibility requests with
// the system's own account of it, named `name` and in `role`. A later call
// changes what it says; the answering ends with the window.
void ServeAccessibleName(HWND control, const std::wstring& name, AccessibleRole role);
