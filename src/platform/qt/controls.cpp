// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include "platform/qt/qt_convert.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QPainter>
#include <QRegion>
#include <QPushButton>
#include <QVariant>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The ring round the control with the focus: the window-text colour, black,
// two pixels wide along the control's own edges, plainly set off from the
// window's slate blue (about 5:1) whatever the style draws inside; it never
// reaches outside the control, as no other system's focus does.
class TFocusRing : public QWidget {
public:
    explicit TFocusRing(QWidget* form) : QWidget(form)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    static constexpr int Width = 2;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect all = rect();
        painter.fillRect(QRect(0, 0, all.width(), Width), Qt::black);
        painter.fillRect(QRect(0, all.height() - Width, all.width(), Width), Qt::black);
        painter.fillRect(QRect(0, 0, Width, all.height()), Qt::black);
        painter.fillRect(QRect(all.width() - Width, 0, Width, all.height()), Qt::black);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Only the ring itself covers the control.
        const QRect all = rect();
        setMask(QRegion(all).subtracted(QRegion(all.adjusted(Width, Width, -Width, -Width))));
    }
};

// The top-level window. It is given an outer size, frame included; the frame
// is known only once a window manager has put one around the window, and then
// the client area is shrunk to keep the outer size.
class TFormWidget : public QWidget {
public:
    TFormWidget() : ring_(new TFocusRing(this))
    {
        focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            QWidget* control = ControlOf(now);
            if (control == nullptr || control == ring_) {
                ring_->hide();
                return;
            }
            ring_->setGeometry(control->geometry());
            ring_->raise();
            ring_->show();
        });
    }

    // QWidget's own destructor moves the focus away, which would call the
    // handler on a window that is no longer a TFormWidget.
    ~TFormWidget() override { QObject::disconnect(focusWatch_); }

    void SetOuterSize(int width, int height)
    {
        outer_ = QSize(width, height);
        resize(outer_);
        FitFrame();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        FitFrame();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        FitFrame();
    }

private:
    void FitFrame()
    {
        if (fitted_ || !outer_.isValid() || windowHandle() == nullptr)
            return;
        const QMargins frame = windowHandle()->frameMargins();
        if (frame.isNull())
            return;
        fitted_ = true;
        resize(outer_.width() - frame.left() - frame.right(), outer_.height() - frame.top() - frame.bottom());
    }

    // The control of this window that holds `widget`, or none.
    QWidget* ControlOf(QWidget* widget) const
    {
        while (widget != nullptr && widget->parentWidget() != this)
            widget = widget->isWindow() ? nullptr : widget->parentWidget();
        return widget;
    }

    TFocusRing* ring_;
    QSize outer_;
    bool fitted_ = false;
    QMetaObject::Connection focusWatch_;
};

// Shows a picture at its own size from the top-left corner, neither stretched
// nor centred; where the picture is smaller the form shows through. Its size
// is in the screen's pixels: on a scaled screen the widget grows, the picture
// does not, and the route's points stay on their pixels.
class TImageWidget : public QWidget {
public:
    explicit TImageWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    void SetPicture(const TPicture* picture) { picture_ = picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_ == nullptr || QtImage(picture_->Bitmap()).isNull())
            return;
        QImage unscaled = QtImage(picture_->Bitmap());
        unscaled.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(this);
        painter.drawImage(0, 0, unscaled);
    }

private:
    const TPicture* picture_ = nullptr;
};

// The picture is a graphic to assistive technology, not a bare client area.
QAccessibleInterface* PictureAccessible(const QString&, QObject* object)
{
    auto* picture = dynamic_cast<TImageWidget*>(object);
    return picture != nullptr ? new QAccessibleWidget(picture, QAccessible::Graphic) : nullptr;
}

// Enter and keypad Enter press the focused button as Space does; Qt leaves
// them to the default button of a dialog, and this window is no dialog.
class TButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A control with a background colour of its own shows its text in its font's
// colour, the window-text black included, whatever the theme's text colour:
// a theme's light text on the score box's fixed orange would be unreadable.
constexpr const char* FontColorProperty = "lorvaneFontColor";
constexpr const char* OwnColorProperty = "lorvaneOwnColor";

void ApplyTextColor(QWidget* widget)
{
    const QVariant fontColor = widget->property(FontColorProperty);
    const TColor color = fontColor.isValid() ? fontColor.toInt() : clWindowText;
    if (color == clWindowText && !widget->property(OwnColorProperty).toBool())
        return;
    const QColor text = color == clWindowText ? QColor(Qt::black) : ToQColor(color);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

// Tells a hidden widget, and the parts inside it, of the size it was given.
void DeliverPendingResize(QWidget* widget)
{
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &event);
    }
    for (QObject* child : widget->children())
        if (auto* part = qobject_cast<QWidget*>(child); part != nullptr && !part->isWindow())
            DeliverPendingResize(part);
}

QWidget* Widget(const TControl& control) { return control.Native().widget; }

}  // namespace

// ---- TControl ----

void TControl::ImplDeleter::operator()(Impl* impl) const { delete impl; }

void* TControl::NativeHandle() const { return impl_->widget; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->widget->setGeometry(left, top, width, height);
    // A hidden widget hears of its new size only when shown; a memo's lines
    // as displayed depend on its width before that.
    if (!impl_->widget->isVisible())
        DeliverPendingResize(impl_->widget);
}

void TControl::SetFont(const TFont& font)
{
    impl_->widget->setFont(ToQFont(font));
    impl_->widget->setProperty(FontColorProperty, static_cast<int>(font.Color));
    ApplyTextColor(impl_->widget);
}

void TControl::SetColor(TColor color)
{
    QPalette palette = impl_->widget->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    palette.setColor(QPalette::Window, ToQColor(color));
    impl_->widget->setPalette(palette);
    impl_->widget->setProperty(OwnColorProperty, true);
    ApplyTextColor(impl_->widget);
}

void TControl::SetAccessibleName(const std::string& name)
{
    impl_->widget->setAccessibleName(QString::fromStdString(name));
}

void TControl::Repaint() { impl_->widget->repaint(); }

// ---- TImage ----

TImage::TImage(TForm& owner) : TControl(Wrap(new TImageWidget(QtWidget(owner))))
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(PictureAccessible);
        return true;
    }();
    auto* widget = static_cast<TImageWidget*>(Widget(*this));
    picture_ = std::make_unique<TPicture>([widget] { widget->update(); });
    widget->SetPicture(picture_.get());
}

// ---- TEdit ----

TEdit::TEdit(TForm& owner) : TControl(Wrap(new QLineEdit(QtWidget(owner)))) {}

std::string TEdit::Text() const { return static_cast<QLineEdit*>(Widget(*this))->text().toStdString(); }

void TEdit::SetText(const std::string& text)
{
    static_cast<QLineEdit*>(Widget(*this))->setText(QString::fromStdString(text));
}

// ---- TButton ----

TButton::TButton(TForm& owner) : TControl(Wrap(new TButtonWidget(QtWidget(owner))))
{
    QObject::connect(static_cast<QPushButton*>(Widget(*this)), &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(const std::string& caption)
{
    static_cast<QPushButton*>(Widget(*this))->setText(QString::fromStdString(caption));
}

// ---- TForm ----

TForm::TForm() : impl_(std::make_unique<Impl>(Impl{std::make_unique<TFormWidget>()}))
{
    impl_->widget->setAutoFillBackground(true);
}

TForm::~TForm() = default;

void* TForm::NativeHandle() const { return impl_->widget.get(); }

void TForm::SetCaption(const std::string& caption) { impl_->widget->setWindowTitle(QString::fromStdString(caption)); }

std::string TForm::Caption() const { return impl_->widget->windowTitle().toStdString(); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    impl_->widget->move(left, top);
    static_cast<TFormWidget*>(impl_->widget.get())->SetOuterSize(width, height);
}

void TForm::SetColor(TColor color)
{
    QPalette palette = impl_->widget->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    impl_->widget->setPalette(palette);
}

void TForm::SetFont(const TFont& font) { impl_->widget->setFont(ToQFont(font)); }

void TForm::ApplyTabOrder()
{
    const std::vector<TControl*> order = TabOrderedControls();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(Widget(*order[i - 1]), Widget(*order[i]));
    if (!order.empty())
        Widget(*order.front())->setFocus();
}

void TForm::Show()
{
    ApplyTabOrder();
    impl_->widget->show();
}
