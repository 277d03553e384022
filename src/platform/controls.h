// SPDX-License-Identifier: MIT
// The form and the controls the window is built from. Each control belongs to
// its form; the form's code reaches them through plain pointers.
#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TMemo;

using TNotifyEvent = std::function<void()>;

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    void SetBounds(int left, int top, int width, int height);
    void SetFont(const TFont& font);
    void SetColor(TColor color);
    void SetTabOrder(int order) { tabOrder_ = order; }
    // What assistive technology calls the control.
    void SetAccessibleName(const std::string& name);
    int TabOrder() const { return tabOrder_; }
    // Paints the control now rather than at the next turn of the message loop.
    void Repaint();

    // The system's control underneath (a QWidget*, an HWND), for the back end
    // itself and for tests driving the real control.
    void* NativeHandle() const;

    // What the back end keeps for the control; defined, and let go, by each
    // back end, so the shared part holds it without knowing what it is.
    struct Impl;
    struct ImplDeleter {
        void operator()(Impl* impl) const;
    };
    using ImplPtr = std::unique_ptr<Impl, ImplDeleter>;
    Impl& Native() const { return *impl_; }

protected:
    explicit TControl(ImplPtr impl);

private:
    ImplPtr impl_;
    int tabOrder_ = -1;
};

class TImage : public TControl {
public:
    explicit TImage(TForm& owner);
    TPicture& Picture() { return *picture_; }

private:
    std::unique_ptr<TPicture> picture_;
};

// The lines of a memo as it displays them: with word wrapping on, a line wider
// than the box counts as the lines the box breaks it into. A last line that is
// empty is not counted; an empty line anywhere else is.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}

    int Count() const;
    std::string operator[](int index) const;  // UTF-8, from 0
    std::vector<std::string> All() const;
    // Hands out the same lines one at a time, first to last: true with the
    // next line, false when none is left. Only the part of the text it reaches
    // is laid out, so reading the first lines of a huge text costs little.
    std::function<bool(std::string& line)> Reader() const;
    // The same lines, but those in which no character is one `reads` takes
    // (empty ones too) are passed over: true with the next line that holds
    // one, and in `passed` how many lines came between it and the one handed
    // out before. `reads` is asked of the ASCII characters alone; no other
    // character counts. A huge text of such lines then costs one call, not
    // one a line.
    std::function<bool(std::string& line, std::int64_t& passed)> Reader(bool (*reads)(char)) const;
    void Clear();
    void Add(const std::string& line);

private:
    TMemo& memo_;
};

class TMemo : public TControl {
public:
    explicit TMemo(TForm& owner);
    TMemoLines Lines;

    // The one thing each back end gives of the box's text: all of it, as the
    // system holds it, and setting it, where "\n" ends a line. Its lines, as
    // displayed, are the shared rule's over this text.
    std::u16string WholeText() const;
    void SetWholeText(std::u16string_view text);
};

class TEdit : public TControl {
public:
    explicit TEdit(TForm& owner);
    std::string Text() const;
    void SetText(const std::string& text);
};

class TButton : public TControl {
public:
    explicit TButton(TForm& owner);
    void SetCaption(const std::string& caption);
    TNotifyEvent OnClick;

    // What the back end calls when the system reports a click: runs OnClick.
    // An error that leaves the handler ends it; the application reports it
    // and the program carries on.
    void Click();
};

class TForm {
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // The outer size and place, frame included, as laid out for 96 dots per inch.
    void SetBounds(int left, int top, int width, int height);
    void SetColor(TColor color);
    void SetFont(const TFont& font);

    void Show();

    TNotifyEvent OnCreate;

    // The system's window underneath (a QWidget*, an HWND).
    void* NativeHandle() const;

    // What the back end keeps for the window; defined by each back end.
    struct Impl;
    Impl& Native() const { return *impl_; }

protected:
    // Creates a control owned by this form.
    template <class T>
    T* Add()
    {
        auto control = std::make_unique<T>(*this);
        T* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }

private:
    friend class TApplication;
    void ApplyTabOrder();
    // The controls that take part in Tab, in their tab order.
    std::vector<TControl*> TabOrderedControls() const;

    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TControl>> controls_;
};
