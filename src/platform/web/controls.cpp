// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include "platform/form_layout.h"
#include "platform/memo_layout.h"
#include "platform/web/page_bridge.h"
#include "platform/web/route_box.h"
#include "platform/text_utf.h"
#include "platform/web/web_impl.h"

#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace {

// Carries the platform's control and form classes over to elements of the page. Create makes the
// element for a control's constructor, and from then on a method finds it by the number in its
// Impl and passes the call to the page bridge. Clicks come the other way, from the page into
// lorvane_web_click with the button's own pointer. The memo is read from the program's copy of its
// text but written through the page, while pictures stay in the program's memory and are handed
// over by address.
TControl::ImplPtr Create(TForm& owner, const char* kind)
{
    TControl::ImplPtr impl(new TControl::Impl{page::CreateControl(owner.Native().element, kind)});
    // The handle is the address of the number inside the heap-held Impl, so it stays the same when
    // the pointer to the Impl moves, and matches what NativeHandle returns.
    page::SetNativeHandle(impl->element, &impl->element);
    return impl;
}

int Element(const TControl& control) { return control.Native().element; }

// Passes the address of the bitmap's own pixels, so they must not be freed or resized before the
// page has shown them.
void PaintPicture(int element, const TPicture& picture)
{
    const TBitmap::Impl& native = picture.Bitmap().Native();
    page::Paint(element, native.pixels.data(), native.width, native.height);
}

}  // namespace

// The cast holds only because the button's constructor registers `this` as a TButton pointer; one
// registered as a pointer to a base class could come back wrong.
extern "C" EMSCRIPTEN_KEEPALIVE void lorvane_web_click(void* button) { static_cast<TButton*>(button)->Click(); }

// ---- TControl ----

void TControl::ImplDeleter::operator()(Impl* impl) const { delete impl; }

void* TControl::NativeHandle() const { return &impl_->element; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    page::SetBounds(impl_->element, left, top, width, height);
}

void TControl::SetFont(const TFont& font)
{
    page::SetFont(impl_->element, font.Name, font.Height, font.Bold, font.Color);
}

void TControl::SetColor(TColor color) { page::SetColor(impl_->element, color); }

void TControl::SetAccessibleName(const std::string& name) { page::SetAccessibleName(impl_->element, name); }

// The page shows what the program has put in it once the program yields;
// only the picture needs copying there.
void TControl::Repaint()
{
    if (auto* image = dynamic_cast<TImage*>(this))
        PaintPicture(impl_->element, image->Picture());
}

// ---- TImage ----

TImage::TImage(TForm& owner) : TControl(Create(owner, "image"))
{
    // The element's number is copied into the callback, but `picture_` is read through `this` each
    // time it runs: it is still null while the TPicture is being built.
    const int element = Element(*this);
    picture_ = std::make_unique<TPicture>([this, element] { PaintPicture(element, *picture_); });
}

// ---- TMemo ----

// The box lays itself out by the shared rule once its form is shown; the
// route the page's address may carry then replaces its text.
TMemo::TMemo(TForm& owner) : TControl(Create(owner, "memo")), Lines(*this)
{
    page::FitMemo(Element(*this), memo_layout::Columns, memo_layout::CharAdvance, memo_layout::TextMargin,
        memo_layout::LineHeight, memo_layout::TabColumns);
    page::OnAddressRoute(Element(*this));
}

// The page supplies only the number of the box; the text itself is copied from the program's
// memory.
std::u16string TMemo::WholeText() const { return RouteBoxText(page::MemoText(Element(*this))); }

void TMemo::SetWholeText(std::u16string_view text) { page::SetText(Element(*this), ToUtf8(text)); }

// ---- TEdit ----

TEdit::TEdit(TForm& owner) : TControl(Create(owner, "edit")) {}

std::string TEdit::Text() const { return page::Text(Element(*this)); }

void TEdit::SetText(const std::string& text) { page::SetText(Element(*this), text); }

// ---- TButton ----

TButton::TButton(TForm& owner) : TControl(Create(owner, "button")) { page::OnClick(Element(*this), this); }

void TButton::SetCaption(const std::string& caption) { page::SetText(Element(*this), caption); }

// ---- TForm ----

TForm::TForm() : impl_(std::make_unique<Impl>(Impl{page::CreateForm(), {}, false})) {}

TForm::~TForm() { page::DestroyForm(impl_->element); }

void* TForm::NativeHandle() const { return &impl_->element; }

void TForm::SetCaption(const std::string& caption)
{
    impl_->caption = caption;
    page::SetCaption(caption);
}

std::string TForm::Caption() const { return impl_->caption; }

// The page is the window: the form is its client area at the page's top left.
void TForm::SetBounds(int, int, int width, int height)
{
    // The sizes given include a window frame, which the page does not draw, so it is taken off to
    // leave the client area.
    page::SetBounds(impl_->element, 0, 0, width - form_layout::FrameWidth, height - form_layout::FrameHeight);
}

void TForm::SetColor(TColor color) { page::SetColor(impl_->element, color); }

void TForm::SetFont(const TFont& font) { page::SetFont(impl_->element, font.Name, font.Height, font.Bold, font.Color); }

// The page takes the tab order and shows the form in one call, which is why Show has nothing else
// to do and why calling this alone reaches the page's show too.
void TForm::ApplyTabOrder()
{
    std::vector<int> order;
    for (const TControl* control : TabOrderedControls())
        order.push_back(Element(*control));
    page::Show(impl_->element, order);
}

void TForm::Show() { ApplyTabOrder(); }
