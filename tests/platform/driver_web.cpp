// SPDX-License-Identifier: MIT
// The window driver in the browser: the runner types and clicks with the
// browser's own keyboard and mouse (tests/web/run_window_test.mjs), and the
// test page (tests/web/test_page.js) reads back what the page shows. The
// program waits for each of these as the page does for a file.
#include "window_driver.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

// The page's entry for a press of a button (web/controls.cpp).
extern "C" void lorvane_web_click(void* button);

// clang-format off
EM_ASYNC_JS(void, lorvane_driver_painted, (), { await LorvaneTest.painted(); });
EM_ASYNC_JS(void, lorvane_driver_type, (int element, const char* text), {
    await LorvaneTest.type(element, UTF8ToString(text));
});
EM_ASYNC_JS(void, lorvane_driver_paste, (int element, const char* text), {
    await LorvaneTest.paste(element, UTF8ToString(text));
});
// The rows the box's text takes on the screen, read from where the browser
// drew each character: their count, then each row, one a line.
EM_JS(char*, lorvane_driver_rows, (int element), { return allocateUTF8(LorvaneTest.rows(element)); });
EM_ASYNC_JS(void, lorvane_driver_tab, (), { await lorvaneInput({key: 'Tab'}); });
// The NativeHandle of the control with the focus (web/controls.cpp keeps it
// with its element), or none.
EM_JS(void*, lorvane_driver_focused, (), { return document.activeElement.lorvaneHandle || 0; });
EM_JS(void, lorvane_driver_selection, (int element, int* ends), {
    HEAP32.set(LorvanePage.element(element).lorvaneSelection(), ends >> 2);
});
// The step from one line of the box to the next and the whole lines its
// text area shows, in the screen's pixels.
EM_JS(void, lorvane_driver_line_spacing, (int element, int* spacing), {
    const box = LorvanePage.element(element);
    const lines = box.firstChild.children;
    const scale = window.devicePixelRatio;
    const pitch = lines.length > 1 ? lines[1].getBoundingClientRect().top - lines[0].getBoundingClientRect().top : 0;
    const view = box.getBoundingClientRect().top + box.clientTop;
    let visible = 0;
    for (const line of lines) {
        const r = line.getBoundingClientRect();
        if (r.top >= view && r.top + pitch <= view + box.clientHeight) ++visible;
    }
    HEAP32.set([Math.round(pitch * scale), visible], spacing >> 2);
});
// Woken from within the page's press, while it holds the press's files, so
// it is an import that may unwind by name (tests/web/CMakeLists.txt).
EM_JS(void*, lorvane_driver_click, (int element), {
    return Asyncify.handleSleep(function (wakeUp) { LorvaneTest.click(element, wakeUp); });
});
EM_ASYNC_JS(char*, lorvane_driver_pressed, (), { return allocateUTF8(await LorvaneTest.pressed()); });
EM_JS(void, lorvane_driver_watch_error_box, (), { LorvaneTest.watchErrorBox(); });
EM_JS(char*, lorvane_driver_error_box_seen, (), { return allocateUTF8(LorvaneTest.errorBoxSeen()); });
// Left, top, width and height in the screen's pixels, within the form for a
// control and within the browser's view for the form.
EM_JS(void, lorvane_driver_rect, (int element, int* rect), {
    const shown = LorvanePage.element(element);
    const r = shown.getBoundingClientRect();
    const form = shown.classList.contains('form') ? {left: 0, top: 0} : shown.parentElement.getBoundingClientRect();
    const scale = window.devicePixelRatio;
    HEAP32.set([r.left - form.left, r.top - form.top, r.width, r.height].map((v) => Math.round(v * scale)), rect >> 2);
});
EM_JS(double, lorvane_driver_font_height, (int element), {
    return parseFloat(getComputedStyle(LorvanePage.element(element)).fontSize) * window.devicePixelRatio;
});
// The control as the screen shows it, in the screen's pixels: the runner's
// screenshot, decoded by the browser. 0x00BBGGRR each, the size first.
EM_ASYNC_JS(int*, lorvane_driver_shown, (int element), {
    const r = LorvanePage.element(element).getBoundingClientRect();
    const png = await lorvaneInput({shot: [r.left, r.top, r.width, r.height]});
    const picture = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const canvas = document.createElement('canvas');
    canvas.width = picture.width;
    canvas.height = picture.height;
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    const data = context.getImageData(0, 0, picture.width, picture.height).data;
    const out = _malloc(8 + data.length);
    HEAP32[out >> 2] = picture.width;
    HEAP32[(out >> 2) + 1] = picture.height;
    for (let i = 0; i < data.length / 4; ++i)
        HEAP32[(out >> 2) + 2 + i] = data[4 * i] | data[4 * i + 1] << 8 | data[4 * i + 2] << 16;
    return out;
});
// clang-format on

namespace {

int Element(const TControl& control) { return *static_cast<const int*>(control.NativeHandle()); }
int Element(const TForm& form) { return *static_cast<const int*>(form.NativeHandle()); }

TDeviceRect Rect(int element)
{
    int rect[4] = {};
    lorvane_driver_rect(element, rect);
    return {rect[0], rect[1], rect[2], rect[3]};
}

}  // namespace

void ShowForm(TForm& form)
{
    form.Show();
    lorvane_driver_painted();
}

void TypeIntoMemo(TMemo& memo, const std::string& text) { lorvane_driver_type(Element(memo), text.c_str()); }

void PasteIntoMemo(TMemo& memo, const std::string& text) { lorvane_driver_paste(Element(memo), text.c_str()); }

// The page's box lays every text out by the rule.
bool HasShownLimit(TShownLimit) { return false; }

TShownLineSpacing ShownLineSpacing(TMemo& memo)
{
    lorvane_driver_painted();
    int spacing[2] = {};
    lorvane_driver_line_spacing(Element(memo), spacing);
    return {spacing[0], spacing[1]};
}

void PressTab() { lorvane_driver_tab(); }

void* FocusedNativeHandle() { return lorvane_driver_focused(); }

TMemoSelection MemoSelection(TMemo& memo)
{
    int ends[2] = {};
    lorvane_driver_selection(Element(memo), ends);
    return {ends[0], ends[1]};
}

std::vector<std::string> DisplayedLines(TMemo& memo)
{
    lorvane_driver_painted();
    const std::unique_ptr<char, decltype(&std::free)> rows(lorvane_driver_rows(Element(memo)), &std::free);
    std::istringstream in(rows.get());
    std::string line;
    std::getline(in, line);
    std::vector<std::string> lines(static_cast<std::size_t>(std::stoi(line)));
    for (std::string& row : lines)
        std::getline(in, row);
    return lines;
}

// The click goes to the page, which fetches the press's files and hands the
// press over to be run here, where the test waits for it; the press ends
// once any error box it opened is closed.
void PressButton(TButton& button)
{
    void* pressed = lorvane_driver_click(Element(button));
    if (pressed == nullptr) {
        ADD_FAILURE() << "the click reached no button";
        return;
    }
    EXPECT_EQ(pressed, static_cast<void*>(&button));
    lorvane_web_click(pressed);
    const std::unique_ptr<char, decltype(&std::free)> unwatched(lorvane_driver_pressed(), &std::free);
    EXPECT_STREQ(unwatched.get(), "") << "an error box the test did not answer";
}

TErrorBoxSeen AnswerErrorBox(const std::function<void()>& action)
{
    lorvane_driver_watch_error_box();
    action();
    const std::unique_ptr<char, decltype(&std::free)> text(lorvane_driver_error_box_seen(), &std::free);
    TErrorBoxSeen seen;
    std::istringstream lines(text.get());
    std::string line;
    if (!std::getline(lines, line))
        return seen;
    seen.Shown = true;
    std::getline(lines, seen.Title);
    std::getline(lines, seen.Text);
    std::getline(lines, line);
    seen.StopIcon = line == "stop";
    while (std::getline(lines, line))
        seen.Buttons.push_back(line);
    return seen;
}

TDeviceRect DeviceClientArea(const TForm& form) { return Rect(Element(form)); }

// The page has no frame: the client area's case is skipped in the browser.
TDeviceRect FrameAtDesignDpi(const TForm&) { return {}; }

TDeviceRect DeviceBounds(const TControl& control) { return Rect(Element(control)); }

int DeviceFontHeight(const TControl& control)
{
    return static_cast<int>(std::lround(lorvane_driver_font_height(Element(control))));
}

TShownPixels ShownPixels(const TControl& control)
{
    const std::unique_ptr<int, decltype(&std::free)> canvas(lorvane_driver_shown(Element(control)), &std::free);
    TShownPixels shown{canvas.get()[0], canvas.get()[1], {}};
    const int* pixels = canvas.get() + 2;
    shown.Pixels.assign(pixels, pixels + shown.Width * shown.Height);
    return shown;
}
