// SPDX-License-Identifier: MIT
// The route box's layout on the system edit control: its lines break where
// every back end of the box breaks them.
#pragma once

#include "platform/win32/win32_impl.h"

// Hands the control the shared line breaking and fits its text area.
void UseMemoLayout(HWND edit);

// Fits the text area to the shared line breaking's columns in the control's
// font; again after each change of its size or font.
void FitMemoText(HWND edit);
