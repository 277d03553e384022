// SPDX-License-Identifier: MIT
// Drives a window's real controls the way a user does, on whichever back end
// the test is built against: the contract tests run unchanged on each.
#pragma once

#include "platform/controls.h"

#include <functional>
#include <string>
#include <vector>

// Shows the form and lets it paint; its first control in tab order has the focus.
void ShowForm(TForm& form);

// Replaces the memo's text by typing: every character through the control,
// "\n" as the Enter key.
void TypeIntoMemo(TMemo& memo, const std::string& text);

// Replaces the memo's text by pasting it from the clipboard over the whole
// text selected.
void PasteIntoMemo(TMemo& memo, const std::string& text);

// The lines the memo's control shows, as the control itself lays them out
// (the toolkit's text layout, the system box's own line queries), first to
// last, UTF-8, each without the line break that ends it. The empty line a
// final line break leaves for the caret is shown too.
std::vector<std::string> DisplayedLines(TMemo& memo);

// What a back end's control cannot show as the shared rule lays it out; the
// memo reads the rule's lines there all the same.
enum class TShownLimit {
    // Spaces right after a tab take no room.
    SpacesAfterATab,
    // The box breaks by pixels, and characters its font lacks come from
    // another font of other widths.
    GlyphsTheFontLacks,
};
bool HasShownLimit(TShownLimit limit);

// How the memo's control steps its lines, in the screen's pixels, and how
// many whole lines its text area shows at once.
struct TShownLineSpacing {
    int Pitch = 0;
    int Visible = 0;
};
TShownLineSpacing ShownLineSpacing(TMemo& memo);

// Presses Tab at the control with the focus, as the keyboard does.
void PressTab();
// The system's control that has the keyboard focus (as NativeHandle gives
// it), or none.
void* FocusedNativeHandle();

// Where the memo's selection starts and ends, in the system's own units of
// its text; both are the caret's place when nothing is selected.
struct TMemoSelection {
    int Start = 0;
    int End = 0;
    bool operator==(const TMemoSelection&) const = default;
};
TMemoSelection MemoSelection(TMemo& memo);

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

// The screen's own pixels, of which a scaled window has more than its layout
// counts.
struct TDeviceRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The window's client area: its place on the screen and its size.
TDeviceRect DeviceClientArea(const TForm& form);
// The frame the window would have at 96 dots per inch, left and right
// together and top and bottom together (in Width and Height).
TDeviceRect FrameAtDesignDpi(const TForm& form);
// A control's rectangle within the window's client area.
TDeviceRect DeviceBounds(const TControl& control);
// The character height of a control's font.
int DeviceFontHeight(const TControl& control);

// What a control shows on the screen, one entry per pixel, rows from the top.
struct TShownPixels {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
TShownPixels ShownPixels(const TControl& control);
