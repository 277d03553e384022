// SPDX-License-Identifier: MIT
// The window on the Windows controls: its place, colours, fonts, styles, tab
// order and keyboard, driven through the controls' own messages.
#include "window_driver.h"

#include "Unit1.h"
#include "application.h"
#include "bmp_reader.h"
#include "board_picture.h"
#include "memo_layout.h"
#include "whole_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <vector>

void PumpMessages();

namespace {

HWND Hwnd(const TControl& control) { return static_cast<HWND>(control.NativeHandle()); }
HWND Hwnd(const TForm& form) { return static_cast<HWND>(form.NativeHandle()); }

LOGFONTW FontOf(HWND hwnd)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Presses a key on the focused control as the program's message loop hands it on.
void PressKey(WPARAM key)
{
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    PumpMessages();
}

constexpr TColor Orange = 0x0A9CEB;  // red 235, green 156, blue 10

// Pixels differing from the decoded file, compared as the picture shows them.
int PixelsUnlike(const TBitmap& bitmap, const TBitmapPixels& file)
{
    if (bitmap.Width() != file.Width || bitmap.Height() != file.Height)
        return -1;
    int differing = 0;
    for (int y = 0; y < file.Height; ++y)
        for (int x = 0; x < file.Width; ++x) {
            const std::uint32_t p = file.Pixels[static_cast<std::size_t>(y * file.Width + x)];
            differing += bitmap.Pixel(x, y) != static_cast<TColor>((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
        }
    return differing;
}

}  // namespace

class Win32WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousDir_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("lorvane-win32-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        std::filesystem::copy_file(LORVANE_PICTURE_FILE, dir_ / "kucica.bmp");
        form_ = std::make_unique<TForm1>();
        form_->OnCreate();
        ShowForm(*form_);
    }
    void TearDown() override
    {
        form_.reset();
        std::filesystem::current_path(previousDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Win32WindowTest, OpensAtItsOuterBoundsWithTheControlsInPlace)
{
    EXPECT_EQ(form_->Caption(), "3. Lorvane   v1.0");
    RECT outer;
    GetWindowRect(Hwnd(*form_), &outer);
    EXPECT_EQ(outer.left, 74);
    EXPECT_EQ(outer.top, 34);
    EXPECT_EQ(outer.right - outer.left, 1058);
    EXPECT_EQ(outer.bottom - outer.top, 640);
    EXPECT_TRUE(GetWindowLongW(Hwnd(*form_), GWL_STYLE) & WS_THICKFRAME);

    struct Case {
        const char* name;
        HWND hwnd;
        RECT bounds;
    };
    const Case cases[] = {
        {"Image1", Hwnd(*form_->Image1), {24, 24, 24 + 457, 24 + 457}},
        {"Memo1", Hwnd(*form_->Memo1), {512, 24, 512 + 481, 24 + 457}},
        {"Edit1", Hwnd(*form_->Edit1), {352, 512, 352 + 129, 512 + 32}},
        {"Button1", Hwnd(*form_->Button1), {512, 504, 512 + 75, 504 + 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r;
        GetWindowRect(c.hwnd, &r);
        MapWindowPoints(HWND_DESKTOP, Hwnd(*form_), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.bounds.left);
        EXPECT_EQ(r.top, c.bounds.top);
        EXPECT_EQ(r.right, c.bounds.right);
        EXPECT_EQ(r.bottom, c.bounds.bottom);
    }
    wchar_t caption[16] = {};
    GetWindowTextW(Hwnd(*form_->Button1), caption, 16);
    EXPECT_STREQ(caption, L"Calc");
    EXPECT_EQ(form_->Edit1->Text(), "0");
}

TEST_F(Win32WindowTest, MemoWrapsWordsWithAVerticalScrollBar)
{
    const LONG style = GetWindowLongW(Hwnd(*form_->Memo1), GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_AUTOVSCROLL);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & ES_AUTOHSCROLL);  // without it the box wraps
    EXPECT_FALSE(style & WS_HSCROLL);

    // The text area holds the columns of the shared line breaking exactly.
    const HWND memo = Hwnd(*form_->Memo1);
    const HDC dc = GetDC(memo);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    EXPECT_EQ(metrics.tmAveCharWidth, 10);
    RECT area{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.right - area.left, memo_layout::Columns * metrics.tmAveCharWidth);
}

// The box breaks its lines by a word-break procedure of its own; Ctrl and the
// arrows still move from word to word.
TEST_F(Win32WindowTest, CtrlArrowsMoveFromWordToWordInTheMemo)
{
    const HWND memo = Hwnd(*form_->Memo1);
    SetFocus(memo);
    SetWindowTextW(memo, L"g7, f7,  f8");
    SendMessageW(memo, EM_SETSEL, 11, 11);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const auto caret = [memo] {
        DWORD start = 0;
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return static_cast<int>(start);
    };
    std::vector<int> left;
    for (int i = 0; i < 3; ++i) {
        PressKey(VK_LEFT);
        left.push_back(caret());
    }
    std::vector<int> right;
    for (int i = 0; i < 3; ++i) {
        PressKey(VK_RIGHT);
        right.push_back(caret());
    }
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(left, (std::vector<int>{9, 4, 0}));
    EXPECT_EQ(right, (std::vector<int>{4, 9, 11}));
}

TEST_F(Win32WindowTest, FontsByNameAndPixelHeight)
{
    struct Case {
        const char* name;
        HWND hwnd;
        LONG height;
        LONG weight;
        const wchar_t* face;
    };
    const Case cases[] = {
        {"Memo1", Hwnd(*form_->Memo1), -16, FW_NORMAL, L"Courier New"},
        {"Edit1", Hwnd(*form_->Edit1), -21, FW_NORMAL, L"MS Sans Serif"},
        {"Button1", Hwnd(*form_->Button1), -16, FW_BOLD, L"MS Sans Serif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LOGFONTW font = FontOf(c.hwnd);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_STREQ(font.lfFaceName, c.face);
    }
}

TEST_F(Win32WindowTest, ScoreBoxIsOrangeWithBlackText)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        Hwnd(*form_), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Hwnd(*form_->Edit1))));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH logBrush{};
    GetObjectW(brush, sizeof(logBrush), &logBrush);
    EXPECT_EQ(logBrush.lbColor, RGB(235, 156, 10));
    EXPECT_EQ(GetBkColor(dc), RGB(235, 156, 10));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    DeleteDC(dc);
}

TEST_F(Win32WindowTest, TabGoesMemoEditButtonAndThePictureNeverTakesFocus)
{
    EXPECT_FALSE(GetWindowLongW(Hwnd(*form_->Image1), GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(GetFocus(), Hwnd(*form_->Memo1));
    for (const HWND next : {Hwnd(*form_->Edit1), Hwnd(*form_->Button1), Hwnd(*form_->Memo1)}) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    EXPECT_EQ(form_->Memo1->Lines.Count(), 2);  // Tab moved on and typed nothing
}

TEST_F(Win32WindowTest, EnterPressesTheFocusedButtonAndBreaksALineInTheMemo)
{
    SetFocus(Hwnd(*form_->Edit1));
    PressKey(VK_RETURN);
    EXPECT_EQ(form_->Edit1->Text(), "0");  // Enter in the score box presses nothing

    SetFocus(Hwnd(*form_->Button1));
    PressKey(VK_RETURN);
    EXPECT_EQ(form_->Edit1->Text(), "18");

    SetFocus(Hwnd(*form_->Memo1));
    SendMessageW(Hwnd(*form_->Memo1), EM_SETSEL, 0, 0);
    PressKey(VK_RETURN);
    EXPECT_EQ(form_->Memo1->Lines.Count(), 3);
    EXPECT_EQ(form_->Memo1->Lines[0], "");
}

TEST_F(Win32WindowTest, CalcTwiceGivesTheSameScoreAndDrawing)
{
    PressButton(*form_->Button1);
    EXPECT_EQ(form_->Edit1->Text(), "18");
    const TBitmap& first = form_->Image1->Picture().Bitmap();
    std::vector<TColor> pixels;
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x)
            pixels.push_back(first.Pixel(x, y));
    PressButton(*form_->Button1);
    EXPECT_EQ(form_->Edit1->Text(), "18");
    const TBitmap& second = form_->Image1->Picture().Bitmap();
    std::size_t i = 0;
    int differing = 0;
    for (int y = 0; y < second.Height(); ++y)
        for (int x = 0; x < second.Width(); ++x)
            differing += second.Pixel(x, y) != pixels[i++];
    EXPECT_EQ(differing, 0);
}

// The program carries the picture run-length encoded; it must show exactly
// the pixels of the file "Calc" loads.
TEST_F(Win32WindowTest, StoredPictureIsSmallAndShowsTheFilesPixels)
{
    const TFileBytes file = ReadWholeFile("kucica.bmp");
    EXPECT_LT(StoredBoardPicture().size(), file.Size / 4);
    EXPECT_EQ(PixelsUnlike(form_->Image1->Picture().Bitmap(), DecodeBitmap(file.View())), 0);
}

// Loads take over the memory of pictures dropped before, drawn on or not;
// none of it may show, and a failed load changes nothing.
TEST_F(Win32WindowTest, ReloadingAfterDrawingShowsTheFileAsItIs)
{
    const TBitmapPixels file = DecodeBitmap(ReadWholeFile("kucica.bmp").View());
    for (int i = 0; i < 3; ++i)
        PressButton(*form_->Button1);
    ASSERT_EQ(form_->Edit1->Text(), "18");
    ASSERT_GT(PixelsUnlike(form_->Image1->Picture().Bitmap(), file), 0);
    TPicture& picture = form_->Image1->Picture();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        picture.LoadFromFile("kucica.bmp");
        EXPECT_EQ(PixelsUnlike(picture.Bitmap(), file), 0);
        picture.Bitmap().Canvas().Pen.Color = Orange;
        picture.Bitmap().Canvas().Pen.Width = 3;
        picture.Bitmap().Canvas().MoveTo(0, 0);
        picture.Bitmap().Canvas().LineTo(100, 100);
    }
    const TBitmap* drawn = &picture.Bitmap();
    const TColor corner = drawn->Pixel(1, 1);
    {
        std::ofstream broken("broken.bmp", std::ios::binary);
        broken << "BM and not much else";
    }
    EXPECT_THROW(picture.LoadFromFile("broken.bmp"), std::exception);
    EXPECT_EQ(&picture.Bitmap(), drawn);
    EXPECT_EQ(picture.Bitmap().Pixel(1, 1), corner);
    EXPECT_EQ(corner, Orange);
}
