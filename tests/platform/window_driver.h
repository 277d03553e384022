// SPDX-License-Identifier: MIT
// Drives a window's real controls the way a user does, on whichever back end
// the test is built against: the contract tests run unchanged on each.
#pragma once

#include "controls.h"

#include <functional>
#include <string>
#include <vector>

// Shows the form and lets it paint; its first control in tab order has the focus.
void ShowForm(TForm& form);

// Replaces the memo's text by typing: every character through the control,
// "\n" as the Enter key.
void TypeIntoMemo(TMemo& memo, const std::string& text);

// Presses the button as a click does, and handles what that brings.
void PressButton(TButton& button);

// What a modal error box showed while an action ran; it was answered with OK.
struct TErrorBoxSeen {
    bool Shown = false;
    std::string Title;
    std::string Text;
    bool StopIcon = false;
    std::vector<std::string> Buttons;
};
TErrorBoxSeen AnswerErrorBox(const std::function<void()>& action);
