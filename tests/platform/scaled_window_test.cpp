// SPDX-License-Identifier: MIT
// The window on a screen of 144 dots per inch, one and a half times the 96
// it is laid out for: the window, its controls and their fonts grow, while the
// board picture keeps its own pixels and the route stays on its cells. The
// test is run with the screen set up so (ctest gives the environment).
#include "shown_form.h"
#include "window_driver.h"

#include "app/Unit1.h"
#include "platform/application.h"
#include "evaluation/evaluation.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr double Scale = 1.5;
constexpr TColor Orange = 0x0A9CEB;     // red 235, green 156, blue 10
constexpr TColor SlateBlue = 0xA38474;  // red 116, green 132, blue 163

// A length of the layout on the screen; the platform may round either way.
void ExpectScaled(int shown, int designed, const char* what)
{
    EXPECT_LE(std::abs(shown - designed * Scale), 1.0) << what << ": " << shown << " for " << designed;
}

}  // namespace

using ScaledWindowTest = ShownFormTest;

// The client area is the outer size of the layout less the frame at 96 dots
// per inch, scaled.
TEST_F(ScaledWindowTest, ClientAreaIsTheLayoutLessItsFrameScaled)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page is the client area: the browser gives it no frame of its own to measure";
#endif
    const TDeviceRect frame = FrameAtDesignDpi(*form_);
    const TDeviceRect client = DeviceClientArea(*form_);
    ExpectScaled(client.Width, 1058 - frame.Width, "client width");
    ExpectScaled(client.Height, 640 - frame.Height, "client height");
}

TEST_F(ScaledWindowTest, ControlsAndFontsAreOneAndAHalfTimesTheLayout)
{
    struct Case {
        const char* name;
        const TControl* control;
        TDeviceRect designed;
        int fontHeight;
    };
    const Case cases[] = {
        {"Image1", form_->Image1, {24, 24, 457, 457}, 0},
        {"Memo1", form_->Memo1, {512, 24, 481, 457}, 16},
        {"Edit1", form_->Edit1, {352, 512, 129, 32}, 21},
        {"Button1", form_->Button1, {512, 504, 75, 65}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDeviceRect shown = DeviceBounds(*c.control);
        ExpectScaled(shown.Left, c.designed.Left, "left");
        ExpectScaled(shown.Top, c.designed.Top, "top");
        ExpectScaled(shown.Width, c.designed.Width, "width");
        ExpectScaled(shown.Height, c.designed.Height, "height");
        if (c.fontHeight != 0)
            ExpectScaled(DeviceFontHeight(*c.control), c.fontHeight, "font height");
    }
}

// The picture is drawn pixel for pixel from the top-left of Image1, the
// form's colour beside and below it, and the example's route on its cells.
TEST_F(ScaledWindowTest, PictureKeepsItsPixelsAndTheRouteItsPoints)
{
    PressButton(*form_->Button1);
    ASSERT_EQ(form_->Edit1->Text(), "18");
    ASSERT_EQ(RouteLen, 13);

    const TBitmap& picture = form_->Image1->Picture().Bitmap();
    ASSERT_EQ(picture.Width(), 455);
    ASSERT_EQ(picture.Height(), 452);
    const TShownPixels shown = ShownPixels(*form_->Image1);
    ExpectScaled(shown.Width, 457, "shown width");
    ExpectScaled(shown.Height, 457, "shown height");

    int different = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (shown.At(x, y) != picture.Pixel(x, y) && different++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << shown.At(x, y) << " for "
                              << picture.Pixel(x, y);
    EXPECT_EQ(different, 0);
    EXPECT_EQ(shown.At(picture.Width(), 0), SlateBlue);
    EXPECT_EQ(shown.At(0, picture.Height()), SlateBlue);
    EXPECT_EQ(shown.At(shown.Width - 1, shown.Height - 1), SlateBlue);

    // The pen starts at (233, 233) and ends back at the house.
    EXPECT_EQ(shown.At(233, 233), Orange);
    for (int k = 1; k <= RouteLen; ++k) {
        SCOPED_TRACE(testing::Message() << "route entry " << k);
        EXPECT_EQ(shown.At(31 * Route[k].Col + 10, 31 * Route[k].Row + 10), Orange);
    }
}
