// SPDX-License-Identifier: MIT
#include "platform/web/page_bridge.h"

#include "platform/files/errors.h"
#include "platform/graphics.h"
#include "image/colour.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(int, lorvane_create_form, (), { return LorvanePage.createForm(); });
EM_JS(void, lorvane_destroy_form, (int form), { LorvanePage.destroyForm(form); });
// Strings cross as addresses in the program's memory, and UTF8ToString makes the page's own copy,
// up to the first zero byte, before the call returns.
EM_JS(int, lorvane_create_control, (int form, const char* kind), {
    return LorvanePage.create(form, UTF8ToString(kind));
});
EM_JS(void, lorvane_set_native_handle, (int id, const void* handle), { LorvanePage.element(id).lorvaneHandle = handle; });
EM_JS(void, lorvane_set_bounds, (int id, int left, int top, int width, int height), {
    LorvanePage.setBounds(id, left, top, width, height);
});
EM_JS(void, lorvane_set_font, (int id, const char* name, int height, int bold, int color), {
    LorvanePage.setFont(id, UTF8ToString(name), height, bold, color);
});
EM_JS(void, lorvane_set_color, (int id, int color), { LorvanePage.setColor(id, color); });
EM_JS(void, lorvane_set_name, (int id, const char* name), { LorvanePage.setName(id, UTF8ToString(name)); });
// The text is written into a block from the program's own malloc, one byte longer than its UTF-8
// for the closing zero. The caller owns the block and must free it, as TakeString does.
EM_JS(char*, lorvane_text, (int id), {
    const text = LorvanePage.text(id);
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});
EM_JS(int, lorvane_memo_text, (int id), { return LorvanePage.element(id).lorvaneText; });
EM_JS(void, lorvane_set_text, (int id, const char* text), { LorvanePage.setText(id, UTF8ToString(text)); });
EM_JS(void, lorvane_fit_memo, (int id, int columns, int advance, int margin, int lineHeight, int tabColumns), {
    LorvanePage.fitMemo(id, columns, advance, margin, lineHeight, tabColumns);
});
// Only the address crosses here, unlike the strings.
EM_JS(void, lorvane_paint, (int id, const void* pixels, int width, int height), {
    LorvanePage.paint(id, pixels, width, height);
});
EM_JS(void, lorvane_on_click, (int id, void* button), { LorvanePage.onClick(id, button); });
EM_JS(void, lorvane_on_address_route, (int id), { LorvanePage.onAddressRoute(id); });
EM_JS(void, lorvane_set_caption, (const char* text), { LorvanePage.setCaption(UTF8ToString(text)); });
// HEAP32 is indexed in 4-byte words, hence the shift: an order at address 4096 with 3 entries is
// words 1024 to 1026. Array.from copies them, so the page's list outlives the vector they came
// from.
EM_JS(void, lorvane_show, (int form, const int* order, int count), {
    LorvanePage.show(form, Array.from(HEAP32.subarray(order >> 2, (order >> 2) + count)));
});
EM_JS(char*, lorvane_file_name, (), {
    const text = LorvanePage.fileName();
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});
// The page answers with a pair, the address of the bytes and their size. The size goes out through
// the pointer, again as a word index, and a negative one reports a failure.
EM_JS(void*, lorvane_fetched_file, (const char* name, int* size), {
    const result = LorvanePage.fetchedFile(UTF8ToString(name));
    HEAP32[size >> 2] = result[1];
    return result[0];
});
EM_JS(void, lorvane_show_error, (const char* title, const char* text), {
    LorvanePage.showError(UTF8ToString(title), UTF8ToString(text));
});
// clang-format on

namespace page {

namespace {

// Takes over a block that lorvane_text or lorvane_file_name allocated, copying it before it is
// freed; the pointer must not be used afterwards.
std::string TakeString(char* text)
{
    std::string result(text);
    std::free(text);
    return result;
}

}  // namespace

int CreateForm() { return lorvane_create_form(); }
void DestroyForm(int form) { lorvane_destroy_form(form); }
int CreateControl(int form, const char* kind) { return lorvane_create_control(form, kind); }
void SetNativeHandle(int element, const void* handle) { lorvane_set_native_handle(element, handle); }

void SetBounds(int element, int left, int top, int width, int height)
{
    lorvane_set_bounds(element, left, top, width, height);
}

void SetFont(int element, const std::string& name, int height, bool bold, std::int32_t color)
{
    // clWindowText is tested before the conversion because it stands for no fixed colour; -1
    // cannot be mistaken for a 0xRRGGBB value. Plain red, 0x0000FF in the program's order, reaches
    // the page as 0xFF0000.
    const int pageColor = color == clWindowText ? -1 : static_cast<int>(RgbOfColour(color));
    lorvane_set_font(element, name.c_str(), height, bold ? 1 : 0, pageColor);
}

void SetColor(int element, std::int32_t color) { lorvane_set_color(element, static_cast<int>(RgbOfColour(color))); }
void SetAccessibleName(int element, const std::string& name) { lorvane_set_name(element, name.c_str()); }
std::string Text(int element) { return TakeString(lorvane_text(element)); }

int MemoText(int element) { return lorvane_memo_text(element); }

// The text ends for the page at its first zero byte, since only a C string is passed.
void SetText(int element, const std::string& text) { lorvane_set_text(element, text.c_str()); }

void FitMemo(int element, int columns, int advance, int margin, int lineHeight, int tabColumns)
{
    lorvane_fit_memo(element, columns, advance, margin, lineHeight, tabColumns);
}

void Paint(int element, const std::uint32_t* pixels, int width, int height)
{
    lorvane_paint(element, pixels, width, height);
}

void OnClick(int element, void* button) { lorvane_on_click(element, button); }
void OnAddressRoute(int element) { lorvane_on_address_route(element); }
void SetCaption(const std::string& text) { lorvane_set_caption(text.c_str()); }

// An empty order is fine: with a count of 0 the page reads no words, whatever address data()
// gives.
void Show(int form, const std::vector<int>& tabOrder)
{
    lorvane_show(form, tabOrder.data(), static_cast<int>(tabOrder.size()));
}

std::string FileName() { return TakeString(lorvane_file_name()); }

std::vector<std::uint8_t> FetchedFile(const std::string& name)
{
    // Filled in by the page during the call below, and so not to be read before it.
    int size = 0;
    // Owns the page's malloc block from the moment it arrives, so it is released with free on the
    // throws below as well as on return; a null pointer is left alone.
    std::unique_ptr<std::uint8_t, decltype(&std::free)> bytes(
        static_cast<std::uint8_t*>(lorvane_fetched_file(name.c_str(), &size)), &std::free);
    // This must come before the general test for negative sizes, which would otherwise report a
    // file that could not be opened as a read error. A size of 0 passes both and gives an empty
    // vector.
    if (size == -1)
        throw EFileOpenError(name);
    if (size < 0)
        throw EStreamReadError();
    // The bytes are copied into the vector before `bytes` frees the block on the way out.
    return std::vector<std::uint8_t>(bytes.get(), bytes.get() + size);
}

void ShowError(const std::string& title, const std::string& text) { lorvane_show_error(title.c_str(), text.c_str()); }

}  // namespace page
