// SPDX-License-Identifier: MIT
// The window on the Windows controls: its place, colours, fonts, styles, tab
// order and keyboard, driven through the controls' own messages.
#include "../platform/shown_form.h"
#include "../platform/window_driver.h"

#include "app/Unit1.h"
#include "platform/application.h"
#include "platform/bmp/bmp_reader.h"
#include "artwork/board_picture.h"
#include "platform/memo_layout.h"
#include "platform/files/whole_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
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

// What a screen reader gets for the control's client area, asked as one
// would ask it: through the system, not through the program.
struct Accessible {
    std::wstring name;
    LONG role = -1;
    std::wstring value;
    HWND hwnd = nullptr;
};

Accessible AccessibleOf(HWND hwnd)
{
    Accessible got;
    IAccessible* object = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
        return got;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text)) && text != nullptr)
        got.name = text;
    SysFreeString(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text)) && text != nullptr)
        got.value = text;
    SysFreeString(text);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        got.role = role.lVal;
    VariantClear(&role);
    WindowFromAccessibleObject(object, &got.hwnd);
    object->Release();
    return got;
}

// The role the system itself gives the window's client area.
LONG StandardRole(HWND hwnd)
{
    IAccessible* object = nullptr;
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
        return -1;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const LONG got = SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : -1;
    VariantClear(&role);
    object->Release();
    return got;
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

using Win32WindowTest = ShownFormTest;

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

    // Where the controls sit is the contract's.
    wchar_t caption[16] = {};
    GetWindowTextW(Hwnd(*form_->Button1), caption, 16);
    EXPECT_STREQ(caption, L"Calc");
    EXPECT_EQ(form_->Edit1->Text(), "0");
}

// The program's manifest, linked into this test as into the program, and what
// the system made of it.
TEST_F(Win32WindowTest, ManifestAsksForTheVisualStyleTheWindowsVersionsAndPerMonitorScaling)
{
    // The process scales its windows itself, and the button is the common
    // controls' own, which knows its ideal size.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
    SIZE ideal{};
    EXPECT_TRUE(SendMessageW(Hwnd(*form_->Button1), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);

    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(bytes, SizeofResource(nullptr, found));
    const char* const wanted[] = {
        R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
        ">true/pm</dpiAware>",
        ">PerMonitorV2, PerMonitor</dpiAwareness>",
    };
    for (const char* text : wanted)
        EXPECT_NE(manifest.find(text), std::string::npos) << text;
}

// Moved to a screen of 192 dots per inch, the window takes the place the
// system proposes and its controls and fonts grow to twice the layout.
TEST_F(Win32WindowTest, AnotherScreensDotsPerInchScalesTheControlsAndFonts)
{
    RECT proposed{60, 40, 60 + 1000, 40 + 700};  // smaller than the test screen: wine keeps windows within it
    SendMessageW(Hwnd(*form_), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&proposed));
    RECT outer;
    GetWindowRect(Hwnd(*form_), &outer);
    EXPECT_EQ(outer.left, proposed.left);
    EXPECT_EQ(outer.top, proposed.top);
    EXPECT_EQ(outer.right, proposed.right);
    EXPECT_EQ(outer.bottom, proposed.bottom);

    struct Case {
        const char* name;
        HWND hwnd;
        RECT bounds;
        LONG fontHeight;
    };
    const Case cases[] = {
        {"Memo1", Hwnd(*form_->Memo1), {512, 24, 512 + 481, 24 + 457}, -16},
        {"Edit1", Hwnd(*form_->Edit1), {352, 512, 352 + 129, 512 + 32}, -21},
        {"Button1", Hwnd(*form_->Button1), {512, 504, 512 + 75, 504 + 65}, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r;
        GetWindowRect(c.hwnd, &r);
        MapWindowPoints(HWND_DESKTOP, Hwnd(*form_), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, 2 * c.bounds.left);
        EXPECT_EQ(r.top, 2 * c.bounds.top);
        EXPECT_EQ(r.right, 2 * c.bounds.right);
        EXPECT_EQ(r.bottom, 2 * c.bounds.bottom);
        EXPECT_EQ(FontOf(c.hwnd).lfHeight, 2 * c.fontHeight);
    }

    // Whatever is set afterwards is scaled the same way.
    form_->Button1->SetBounds(10, 20, 30, 40);
    RECT r;
    GetWindowRect(Hwnd(*form_->Button1), &r);
    MapWindowPoints(HWND_DESKTOP, Hwnd(*form_), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 80);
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

// Tab's order is the contract's; the picture is no tab stop.
TEST_F(Win32WindowTest, ThePictureIsNoTabStop)
{
    EXPECT_FALSE(GetWindowLongW(Hwnd(*form_->Image1), GWL_STYLE) & WS_TABSTOP);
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

TEST_F(Win32WindowTest, ScreenReadersGetTheControlsNamesAndRoles)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    struct Case {
        const wchar_t* name;
        HWND hwnd;
        LONG role;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"Route", Hwnd(*form_->Memo1), ROLE_SYSTEM_TEXT, L"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\r\ni7, h7, g7\r\n"},
        {L"Score", Hwnd(*form_->Edit1), ROLE_SYSTEM_TEXT, L"0"},
        // A push button on Windows; wine's standard object knows no buttons
        // and calls it a client area.
        {L"Calc", Hwnd(*form_->Button1), StandardRole(Hwnd(*form_->Button1)), L""},
        {L"Board", Hwnd(*form_->Image1), ROLE_SYSTEM_GRAPHIC, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const Accessible got = AccessibleOf(c.hwnd);
        EXPECT_EQ(got.name, c.name);
        EXPECT_EQ(got.role, c.role);
        EXPECT_EQ(got.value, c.value);  // the rest is still the system's own
        EXPECT_EQ(got.hwnd, c.hwnd);
    }

    form_->Edit1->SetAccessibleName("Total");
    EXPECT_EQ(AccessibleOf(Hwnd(*form_->Edit1)).name, L"Total");
    CoUninitialize();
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
