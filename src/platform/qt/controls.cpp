#include "controls.h"

#include "application.h"
#include "qt_convert.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The top-level window. It is given an outer size, frame included; the frame
// is known only once a window manager has put one around the window, and then
// the client area is shrunk to keep the outer size.
class TFormWidget : public QWidget {
public:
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
        resize(outer_.width() - frame.left() - frame.right(),
               outer_.height() - frame.top() - frame.bottom());
    }

    QSize outer_;
    bool fitted_ = false;
};

// Shows a picture at its own size from the top-left corner, neither stretched
// nor centred; where the picture is smaller the form shows through.
class TImageWidget : public QWidget {
public:
    explicit TImageWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    void SetPicture(const TPicture* picture) { picture_ = picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_ == nullptr || QtImage(picture_->Bitmap()).isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, QtImage(picture_->Bitmap()));
    }

private:
    const TPicture* picture_ = nullptr;
};

std::unique_ptr<TControl::Impl> Wrap(QWidget* widget)
{
    return std::make_unique<TControl::Impl>(TControl::Impl{widget});
}

QWidget* Widget(const TControl& control) { return control.Native().widget; }

}  // namespace

// ---- TControl ----

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

void* TControl::NativeHandle() const
{
    return impl_->widget;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->widget->setGeometry(left, top, width, height);
}

void TControl::SetFont(const TFont& font)
{
    impl_->widget->setFont(ToQFont(font));
    if (font.Color != clWindowText) {
        QPalette palette = impl_->widget->palette();
        palette.setColor(QPalette::WindowText, ToQColor(font.Color));
        palette.setColor(QPalette::Text, ToQColor(font.Color));
        palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
        impl_->widget->setPalette(palette);
    }
}

void TControl::SetColor(TColor color)
{
    QPalette palette = impl_->widget->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    palette.setColor(QPalette::Window, ToQColor(color));
    impl_->widget->setPalette(palette);
}

void TControl::SetTabOrder(int order)
{
    tabOrder_ = order;
}

void TControl::Repaint()
{
    impl_->widget->repaint();
}

// ---- TImage ----

TImage::TImage(TForm& owner) : TControl(Wrap(new TImageWidget(QtWidget(owner))))
{
    auto* widget = static_cast<TImageWidget*>(Widget(*this));
    picture_ = std::make_unique<TPicture>([widget] { widget->update(); });
    widget->SetPicture(picture_.get());
}

// ---- TMemo ----

namespace {
QPlainTextEdit* MakeMemoWidget(TForm& owner)
{
    auto* edit = new QPlainTextEdit(QtWidget(owner));
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    return edit;
}
}  // namespace

namespace {
QPlainTextEdit& MemoWidget(TMemo& memo)
{
    return *static_cast<QPlainTextEdit*>(QtWidget(memo));
}
}  // namespace

TMemo::TMemo(TForm& owner)
    : TControl(Wrap(MakeMemoWidget(owner))), Lines(*this)
{
}

std::vector<std::string> TMemoLines::All() const
{
    QTextDocument* document = MemoWidget(memo_).document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    std::vector<std::string> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out if it is not yet
        const QTextLayout* textLayout = block.layout();
        const QString text = block.text();
        if (textLayout->lineCount() == 0) {
            lines.push_back(text.toStdString());
            continue;
        }
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            lines.push_back(text.mid(line.textStart(), line.textLength()).toStdString());
        }
    }
    if (document->lastBlock().text().isEmpty() && !lines.empty())
        lines.pop_back();
    return lines;
}

int TMemoLines::Count() const
{
    return static_cast<int>(All().size());
}

std::string TMemoLines::operator[](int index) const
{
    const std::vector<std::string> lines = All();
    return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)]
                                                                 : std::string();
}

void TMemoLines::Clear()
{
    MemoWidget(memo_).clear();
}

void TMemoLines::Add(const std::string& line)
{
    QTextDocument* document = MemoWidget(memo_).document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // A text that does not end in a line break gets one first, so the new
    // line never runs on from the last one.
    if (!document->lastBlock().text().isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(QString::fromStdString(line) + QLatin1Char('\n'));
}

// ---- TEdit ----

TEdit::TEdit(TForm& owner) : TControl(Wrap(new QLineEdit(QtWidget(owner)))) {}

std::string TEdit::Text() const
{
    return static_cast<QLineEdit*>(Widget(*this))->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    static_cast<QLineEdit*>(Widget(*this))->setText(QString::fromStdString(text));
}

// ---- TButton ----

TButton::TButton(TForm& owner) : TControl(Wrap(new QPushButton(QtWidget(owner))))
{
    // An error that leaves the handler ends it; the application reports it and
    // the program carries on.
    QObject::connect(static_cast<QPushButton*>(Widget(*this)), &QPushButton::clicked, [this] {
        try {
            if (OnClick)
                OnClick();
        } catch (...) {
            Application->HandleException(std::current_exception());
        }
    });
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

void* TForm::NativeHandle() const
{
    return impl_->widget.get();
}

void TForm::SetCaption(const std::string& caption)
{
    impl_->widget->setWindowTitle(QString::fromStdString(caption));
}

std::string TForm::Caption() const
{
    return impl_->widget->windowTitle().toStdString();
}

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

void TForm::SetFont(const TFont& font)
{
    impl_->widget->setFont(ToQFont(font));
}

void TForm::ApplyTabOrder()
{
    std::vector<TControl*> order;
    for (const auto& control : controls_)
        if (control->TabOrder() >= 0)
            order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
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
