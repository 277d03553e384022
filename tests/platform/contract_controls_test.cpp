// SPDX-License-Identifier: MIT
// Where the controls sit, how many lines the route box shows, and the way Tab
// takes round them: what a user finds the same on every system.
#include "contract_test.h"

#include "window_driver.h"

#include "platform/memo_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST_F(ContractTest, ControlsSitWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        const TControl* control;
        TDeviceRect bounds;
    };
    const Case cases[] = {
        {"Image1", form_->Image1, {24, 24, 457, 457}},
        {"Memo1", form_->Memo1, {512, 24, 481, 457}},
        {"Edit1", form_->Edit1, {352, 512, 129, 32}},
        {"Button1", form_->Button1, {512, 504, 75, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDeviceRect shown = DeviceBounds(*c.control);
        EXPECT_EQ(shown.Left, c.bounds.Left);
        EXPECT_EQ(shown.Top, c.bounds.Top);
        EXPECT_EQ(shown.Width, c.bounds.Width);
        EXPECT_EQ(shown.Height, c.bounds.Height);
    }
    EXPECT_EQ(form_->Image1->TabOrder(), -1);
    EXPECT_EQ(form_->Memo1->TabOrder(), 0);
    EXPECT_EQ(form_->Edit1->TabOrder(), 1);
    EXPECT_EQ(form_->Button1->TabOrder(), 2);
}

// Lines step by the Windows box's line height on every system, so every box
// shows as many of them.
TEST_F(ContractTest, EveryBoxShowsAsManyLines)
{
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "g" + std::to_string(i) + "\n";
    PasteIntoMemo(*form_->Memo1, text);
    const TShownLineSpacing spacing = ShownLineSpacing(*form_->Memo1);
    EXPECT_EQ(spacing.Pitch, memo_layout::LineHeight);
    EXPECT_EQ(spacing.Visible, 25);
}

// The page lets Tab leave it after its last control, as a page must.
//
// The caret starts where the system's box puts it, at the start of the text;
// Tab goes round the controls in their tab order, the picture never among
// them, and coming back into the route box leaves its text and caret alone.
TEST_F(ContractTest, TabGoesRoundTheControlsAndLeavesTheRouteAsItWas)
{
    EXPECT_EQ(FocusedNativeHandle(), form_->Memo1->NativeHandle());
    EXPECT_EQ(MemoSelection(*form_->Memo1), (TMemoSelection{0, 0}));

    TypeIntoMemo(*form_->Memo1, Example);
    const TMemoSelection typed = MemoSelection(*form_->Memo1);
    ASSERT_GT(typed.Start, 0);
    ASSERT_EQ(typed.Start, typed.End);
    std::vector<const void*> round = {form_->Edit1->NativeHandle(), form_->Button1->NativeHandle()};
#ifdef __EMSCRIPTEN__
    round.push_back(nullptr);  // out of the page, and in again at its first control
#endif
    round.push_back(form_->Memo1->NativeHandle());
    for (const void* next : round) {
        PressTab();
        EXPECT_EQ(FocusedNativeHandle(), next);
    }
    EXPECT_EQ(MemoSelection(*form_->Memo1), typed);
    EXPECT_EQ(form_->Memo1->Lines.All(), RuleLines(Example));
}
