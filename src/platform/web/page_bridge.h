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
void SetBounds(int element, int left, int top, int width, int height);
void SetFont(int element, const std::string& name, int height, bool bold, std::int32_t color);
void SetColor(int element, std::int32_t color);
void SetAccessibleName(int element, const std::string& name);
std::string Text(int element);  // UTF-8
std::u16string Text16(int element);
void SetText(int element, const std::string& text);
void AddLine(int element, const std::string& line);
void FitMemo(int element, int columns, int advance, int margin);
void Paint(int element, const std::uint32_t* pixels, int width, int height);
// A click on the element runs the button's Click, after any press still under way.
void OnClick(int element, void* button);
// Fills the element with the route the page's address carries, now and
// whenever the address changes.
void OnAddressRoute(int element);
void SetCaption(const std::string& text);
void Show(int form, const std::vector<int>& tabOrder);
std::string FileName();

// The whole file beside the page, fetched afresh. Throws EFileOpenError,
// EStreamReadError.
std::vector<std::uint8_t> FetchFile(const std::string& name);
// Returns once the person has closed the box.
void ShowError(const std::string& title, const std::string& text);

}  // namespace page
