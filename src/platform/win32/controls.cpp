// SPDX-License-Identifier: MIT
#include "platform/win32/win32_impl.h"

#include "platform/win32/accessibility.h"
#include "platform/win32/win32_memo_layout.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr wchar_t FormClass[] = L"LorvaneForm";
constexpr wchar_t ImageClass[] = L"LorvaneImage";
int nextControlId = 100;  // above IDOK and IDCANCEL, which the dialog keys send

// Null until MakeControl has stored the pointer, so messages sent during creation find no control.
// Forms use the same slot for another type: the caller must know which kind of window it holds.
TControl::Impl* ControlOf(HWND hwnd)
{
    return reinterpret_cast<TControl::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

TForm::Impl* FormOf(HWND hwnd) { return reinterpret_cast<TForm::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The controls follow their form's dots per inch.
UINT FormDpi(HWND child)
{
    const TForm::Impl* form = FormOf(GetParent(child));
    return form != nullptr ? form->dpi : DesignDpi;
}

void Place(const TControl::Impl& control, UINT dpi)
{
    // The bounds stay in design units and are scaled afresh each time, so moving between screens
    // does not add up rounding errors.
    const RECT& r = control.bounds;
    MoveWindow(control.hwnd, ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.right - r.left, dpi),
        ScaleToDpi(r.bottom - r.top, dpi), TRUE);
    // The memo's text is fitted to both its size and its font, so this is done here and again
    // after a font change.
    if (control.memo)
        FitMemoText(control.hwnd);
}

// Gives the window its font at `dpi`, in place of the one it held.
void ApplyFont(HWND hwnd, HFONT& held, const std::optional<TFont>& font, UINT dpi, BOOL redraw)
{
    if (!font)
        return;
    // The window gets the new font before the old one is deleted; the other way round it would for
    // a moment hold a font that no longer exists.
    const HFONT old = held;
    held = MakeFont(*font, dpi);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(held), redraw);
    if (old != nullptr)
        DeleteObject(old);
}

void ApplyFont(TControl::Impl& control, UINT dpi)
{
    ApplyFont(control.hwnd, control.font, control.designFont, dpi, TRUE);
    if (control.memo)
        FitMemoText(control.hwnd);
}

// The window moved to a screen with other dots per inch: the system proposes
// the outer rectangle, and the controls and fonts follow.
void ChangeDpi(HWND hwnd, TForm::Impl& form, UINT dpi, const RECT& proposed)
{
    // Stored first, because FormDpi reads it for every control that is placed or given a font from
    // now on.
    form.dpi = dpi;
    SetWindowPos(hwnd, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
        proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyFont(hwnd, form.font, form.designFont, dpi, FALSE);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (TControl::Impl* control = ControlOf(child)) {
            // Place comes before the font, so that the last fitting of a memo sees both its new
            // size and its new font.
            Place(*control, dpi);
            ApplyFont(*control, dpi);
        }
}

void Press(TControl::Impl& control)
{
    // Empty for controls that have no click action, such as edits and images.
    if (control.clicked)
        control.clicked();
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm::Impl* form = FormOf(hwnd);
    switch (message) {
    case WM_ERASEBKGND:
        // Without a brush, that is before SetColor, the message goes on to DefWindowProcW, which
        // fills with the class background.
        if (form != nullptr && form->brush != nullptr) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, form->brush);
            return 1;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        TControl::Impl* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (control == nullptr || control->brush == nullptr)
            break;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        // CLR_INVALID is SetFont's mark for the window text colour. It is looked up at each
        // request, so a change of the system colours shows at the next paint.
        SetTextColor(dc, control->textColor == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : control->textColor);
        SetBkColor(dc, control->background);
        // The control keeps ownership of the brush; the system only paints with it. SetBkColor
        // above gives the text cells the same colour as the rest of the box.
        return reinterpret_cast<LRESULT>(control->brush);
    }
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        // A control's notification carries its window in lParam. Other notifications, such as an
        // edit's text change, fall through to DefWindowProcW.
        if (from != nullptr && HIWORD(wParam) == BN_CLICKED) {
            if (TControl::Impl* control = ControlOf(from))
                Press(*control);
            return 0;
        }
        // Enter outside a control that wants it: a focused push button is
        // pressed, as Space presses it; elsewhere it does nothing.
        if (from == nullptr && LOWORD(wParam) == IDOK) {
            // The dialog keys look for a control with the id IDOK. There is none, as ids start at
            // 100, so the command arrives with a null window and the focus has to be found here.
            // The parent check makes sure that the focused window is a direct child of this form
            // before its slot is read as a control.
            const HWND focus = GetFocus();
            if (focus != nullptr && GetParent(focus) == hwnd)
                if (TControl::Impl* control = ControlOf(focus); control != nullptr && control->clicked)
                    Press(*control);
            return 0;
        }
        break;
    }
    // With a non-zero low word in lParam, wParam is the window to focus; otherwise wParam only
    // gives the direction, non-zero meaning backwards.
    case WM_NEXTDLGCTL: {
        // The multi-line box sends this for Tab and Shift+Tab.
        const HWND next =
            LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        if (next != nullptr)
            SetFocus(next);
        return 0;
    }
    case WM_DPICHANGED:
        if (form != nullptr) {
            ChangeDpi(hwnd, *form, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        break;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
        // Only the main form's window ends the message loop. When the user closes it, the form
        // still holds its handle here, since that is cleared later, in WM_NCDESTROY. A form being
        // destroyed by ~TForm has already dropped its handle, so it does not match and no quit is
        // posted.
        if (Application->MainForm() != nullptr && Application->MainForm()->NativeHandle() == hwnd)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // Tells ~TForm that the window is already gone, so that it is not destroyed a second time.
        if (form != nullptr)
            form->hwnd = nullptr;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Shows the picture at its own size from the top-left corner, neither
// stretched nor centred; where the picture is smaller the form shows through.
LRESULT CALLBACK ImageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Reports the background as erased, which avoids flicker: WM_PAINT draws the picture and then
    // fills only what it leaves uncovered.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        int width = 0;
        int height = 0;
        // Cleared before the pixels are copied, so the next canvas stroke asks for a new paint.
        if (TControl::Impl* control = ControlOf(hwnd))
            control->invalidated = false;
        if (const TControl::Impl* control = ControlOf(hwnd); control != nullptr && control->picture != nullptr) {
            const TBitmap::Impl& bitmap = control->picture->Bitmap().Native();
            if (bitmap.dc != nullptr) {
                width = bitmap.width;
                height = bitmap.height;
                BitBlt(dc, 0, 0, width, height, bitmap.dc, 0, 0, SRCCOPY);
            }
        }
        if (const HBRUSH brush = FormBrush(hwnd)) {
            // The uncovered area is two strips that do not overlap. For a 200 by 150 picture in a
            // 300 by 200 control, the right one is x 200 to 300 over the full height, the lower
            // one x 0 to 200, y 150 to 200. Without a picture the width is 0 and the right strip
            // is the whole control; a picture larger than the control leaves neither.
            const RECT right{width, 0, client.right, client.bottom};
            const RECT below{0, height, std::min<LONG>(width, client.right), client.bottom};
            if (right.left < right.right)
                FillRect(dc, &right, brush);
            if (below.top < below.bottom)
                FillRect(dc, &below, brush);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void RegisterClasses()
{
    // Every form and control comes through here; the static's initializer runs once, so the
    // classes are registered a single time.
    static const bool registered = [] {
        // The common controls of the manifest's version, in the visual style.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);

        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = FormProc;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
        form.hIcon = LoadIconW(form.hInstance, MAKEINTRESOURCEW(1));
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = FormClass;
        RegisterClassExW(&form);

        WNDCLASSEXW image{};
        image.cbSize = sizeof(image);
        // No background brush is set for this class, because ImageProc answers the erase message
        // itself.
        image.lpfnWndProc = ImageProc;
        image.hInstance = GetModuleHandleW(nullptr);
        image.hCursor = form.hCursor;
        image.lpszClassName = ImageClass;
        RegisterClassExW(&image);
        return true;
    }();
    (void)registered;
}

HWND FormWindow(const TForm& form) { return static_cast<HWND>(form.NativeHandle()); }


HWND Hwnd(const TControl& control) { return control.Native().hwnd; }

}  // namespace

TControl::ImplPtr MakeControl(TForm& owner, const wchar_t* windowClass, DWORD style, DWORD exStyle)
{
    RegisterClasses();
    TControl::ImplPtr impl(new TControl::Impl{});
    // The form's window must already exist, as it becomes the parent. For a child window the menu
    // argument is the control's id. The size stays zero until SetBounds.
    impl->hwnd =
        CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, FormWindow(owner),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++)), GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(impl->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl.get()));
    return impl;
}

std::string WindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The reported length may be larger than the text, so the string is cut to the count really
    // copied. The extra character above is room for the terminating null.
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return Narrow(text);
}

HBRUSH FormBrush(HWND child)
{
    // The form keeps the brush; callers paint with it but must not delete it.
    const TForm::Impl* form = FormOf(GetParent(child));
    return form != nullptr ? form->brush : nullptr;
}

// ---- TControl ----

TControl::Impl::~Impl()
{
    // The window went with its form's; what is left are the GDI objects.
    if (font != nullptr)
        DeleteObject(font);
    if (brush != nullptr)
        DeleteObject(brush);
}

void TControl::ImplDeleter::operator()(Impl* impl) const { delete impl; }

void* TControl::NativeHandle() const { return impl_->hwnd; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->bounds = {left, top, left + width, top + height};
    Place(*impl_, FormDpi(impl_->hwnd));
}

void TControl::SetFont(const TFont& font)
{
    impl_->designFont = font;
    impl_->textColor = font.Color == clWindowText ? CLR_INVALID : static_cast<COLORREF>(font.Color);
    ApplyFont(*impl_, FormDpi(impl_->hwnd));
}

void TControl::SetColor(TColor color)
{
    // The old brush can go before the new one exists, since no message asking for it is handled
    // between these lines.
    if (impl_->brush != nullptr)
        DeleteObject(impl_->brush);
    impl_->background = static_cast<COLORREF>(color);
    impl_->brush = CreateSolidBrush(impl_->background);
    InvalidateRect(impl_->hwnd, nullptr, TRUE);
}

void TControl::SetAccessibleName(const std::string& name)
{
    // A control that shows a picture is a graphic; the others are what their
    // window class says.
    ServeAccessibleName(
        impl_->hwnd, Widen(name), impl_->picture != nullptr ? AccessibleRole::Graphic : AccessibleRole::Standard);
}

void TControl::Repaint()
{
    // Paints before returning, instead of waiting for the message loop.
    RedrawWindow(impl_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- TImage ----

TImage::TImage(TForm& owner) : TControl(MakeControl(owner, ImageClass, 0, 0))
{
    const HWND hwnd = Hwnd(*this);
    // Each canvas stroke reports a change; asking the window manager once
    // until the next paint saves a round trip per stroke.
    TControl::Impl* const control = &Native();
    picture_ = std::make_unique<TPicture>([hwnd, control] {
        // Ten strokes between two paints thus cause one InvalidateRect; ImageProc resets the flag
        // when it paints.
        if (control->invalidated)
            return;
        control->invalidated = true;
        InvalidateRect(hwnd, nullptr, FALSE);
    });
    // A plain pointer, the image owning the picture. ImageProc draws from it, and
    // SetAccessibleName takes it as the sign of a graphic.
    Native().picture = picture_.get();
}

// ---- TEdit ----

TEdit::TEdit(TForm& owner)
    : TControl(MakeControl(owner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE))
{
}

std::string TEdit::Text() const { return WindowText(Hwnd(*this)); }

void TEdit::SetText(const std::string& text) { SetWindowTextW(Hwnd(*this), Widen(text).c_str()); }

// ---- TButton ----

TButton::TButton(TForm& owner) : TControl(MakeControl(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0))
{
    // Holds the button's own address, so the button must stay where it is for as long as its
    // window can be pressed.
    Native().clicked = [this] { Click(); };
}

void TButton::SetCaption(const std::string& caption) { SetWindowTextW(Hwnd(*this), Widen(caption).c_str()); }

// ---- TForm ----

TForm::Impl::~Impl()
{
    if (hwnd != nullptr)
        DestroyWindow(hwnd);  // and with it the controls' windows
    if (font != nullptr)
        DeleteObject(font);
    if (brush != nullptr)
        DeleteObject(brush);
}

TForm::TForm() : impl_(std::make_unique<Impl>())
{
    RegisterClasses();
    impl_->hwnd = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Messages sent during creation reach FormProc with no form in the slot, which is why it
    // checks for null.
    SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
    impl_->dpi = WindowDpi(impl_->hwnd);
}

TForm::~TForm()
{
    // The windows go before the controls' fonts and brushes they still hold.
    if (impl_->hwnd != nullptr) {
        // Handle and slot are cleared before the window goes: FormProc then finds no form, and
        // ~Impl, which runs afterwards, has no window left to destroy.
        const HWND hwnd = impl_->hwnd;
        impl_->hwnd = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
}

void* TForm::NativeHandle() const { return impl_->hwnd; }

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(impl_->hwnd, Widen(caption).c_str()); }

std::string TForm::Caption() const { return WindowText(impl_->hwnd); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    // The outer rectangle, frame included, as the system itself counts it.
    const RECT outer = ScaledOuterRect({left, top, left + width, top + height},
        static_cast<DWORD>(GetWindowLongW(impl_->hwnd, GWL_STYLE)),
        static_cast<DWORD>(GetWindowLongW(impl_->hwnd, GWL_EXSTYLE)), impl_->dpi);
    SetWindowPos(impl_->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetColor(TColor color)
{
    if (impl_->brush != nullptr)
        DeleteObject(impl_->brush);
    impl_->brush = CreateSolidBrush(static_cast<COLORREF>(color));
    InvalidateRect(impl_->hwnd, nullptr, TRUE);
}

void TForm::SetFont(const TFont& font)
{
    impl_->designFont = font;
    // No redraw is asked for, since FormProc draws no text of its own.
    ApplyFont(impl_->hwnd, impl_->font, impl_->designFont, impl_->dpi, FALSE);
}

void TForm::ApplyTabOrder()
{
    const std::vector<TControl*> order = TabOrderedControls();
    // Tab follows the order of the child windows.
    HWND after = HWND_TOP;
    // Each window is put directly behind the one before: for A, B, C, A goes to the top, B behind
    // A and C behind B. Position and size are untouched.
    for (const TControl* control : order) {
        SetWindowPos(Hwnd(*control), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = Hwnd(*control);
    }
    if (!order.empty())
        SetFocus(Hwnd(*order.front()));
}

void TForm::Show()
{
    // Shown before the focus is set, because activating the window moves the focus to the form
    // itself.
    ShowWindow(impl_->hwnd, SW_SHOW);
    ApplyTabOrder();
    UpdateWindow(impl_->hwnd);
}
