// SPDX-License-Identifier: MIT
// The calls from the program into the page (page.js): each control is an
// element there, known to the program by its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page {

int CreateForm();
void DestroyForm(int form);
// kind: "image", "memo", "edit" or "button".
int CreateControl(int form, const char* kind);
// The control's NativeHandle, kept with its element for the tests that
// drive the page.
void SetNativeHandle(int element, const void* handle);
void SetBounds(int element, int left, int top, int width, int height);
// Colours in the program's order ($00BBGGRR); the page is given them as
// 0xRRGGBB, and clWindowText as -1.
void SetFont(int element, const std::string& name, int height, bool bold, std::int32_t color);
void SetColor(int element, std::int32_t color);
void SetAccessibleName(int element, const std::string& name);
std::string Text(int element);  // UTF-8
// The number the program keeps the route box's text by (RouteBoxText).
int MemoText(int element);
void SetText(int element, const std::string& text);
// Lays the route box out by the shared rule's measures, in pixels and columns.
void FitMemo(int element, int columns, int advance, int margin, int lineHeight, int tabColumns);
// Shows the pixels, 0xFFBBGGRR words, once the program yields to the page;
// they must stay where they are until then.
void Paint(int element, const std::uint32_t* pixels, int width, int height);
// A click on the element runs the button's Click once any press still under
// way has ended and the page has fetched the files a press reads.
void OnClick(int element, void* button);
// Keeps the element's text and the page's address together
// (route_address.js): the route the address carries fills the element, and
// the address follows its text and the history's entries.
void OnAddressRoute(int element);
void SetCaption(const std::string& text);
void Show(int form, const std::vector<int>& tabOrder);
std::string FileName();

// The whole file beside the page, as the page fetched it afresh for the
// press under way. Throws EFileOpenError (also for a file the page does not
// fetch at a press), EStreamReadError.
std::vector<std::uint8_t> FetchedFile(const std::string& name);
// Opens the error box; the press that opened it ends once it is closed.
void ShowError(const std::string& title, const std::string& text);

}  // namespace page
