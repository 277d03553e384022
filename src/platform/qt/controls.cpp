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
        if (picture_ == nullptr || picture_->Bitmap().Image().isNull())
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, picture_->Bitmap().Image());
    }

private:
    const TPicture* picture_ = nullptr;
};

}  // namespace

// ---- TControl ----

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

void TControl::SetFont(const TFont& font)
{
    widget_->setFont(ToQFont(font));
    if (font.Color != clWindowText) {
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::WindowText, ToQColor(font.Color));
        palette.setColor(QPalette::Text, ToQColor(font.Color));
        palette.setColor(QPalette::ButtonText, ToQColor(font.Color));
        widget_->setPalette(palette);
    }
}

void TControl::SetColor(TColor color)
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    palette.setColor(QPalette::Window, ToQColor(color));
    widget_->setPalette(palette);
}

void TControl::SetTabOrder(int order)
{
    tabOrder_ = order;
}

void TControl::Repaint()
{
    widget_->repaint();
}

// ---- TImage ----

TImage::TImage(TForm& owner) : TControl(new TImageWidget(owner.Handle()))
{
    auto* widget = static_cast<TImageWidget*>(Handle());
    picture_ = std::make_unique<TPicture>([widget] { widget->update(); });
    widget->SetPicture(picture_.get());
}

// ---- TMemo ----

namespace {
QPlainTextEdit* MakeMemoWidget(TForm& owner)
{
    auto* edit = new QPlainTextEdit(owner.Handle());
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    return edit;
}
}  // namespace

TMemo::TMemo(TForm& owner)
    : TControl(MakeMemoWidget(owner)), Lines(*static_cast<QPlainTextEdit*>(Handle()))
{
}

std::vector<std::string> TMemoLines::All() const
{
    QTextDocument* document = edit_.document();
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
    edit_.clear();
}

void TMemoLines::Add(const std::string& line)
{
    QTextDocument* document = edit_.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // A text that does not end in a line break gets one first, so the new
    // line never runs on from the last one.
    if (!document->lastBlock().text().isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(QString::fromStdString(line) + QLatin1Char('\n'));
}

// ---- TEdit ----

TEdit::TEdit(TForm& owner) : TControl(new QLineEdit(owner.Handle())) {}

std::string TEdit::Text() const
{
    return static_cast<QLineEdit*>(Handle())->text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    static_cast<QLineEdit*>(Handle())->setText(QString::fromStdString(text));
}

// ---- TButton ----

TButton::TButton(TForm& owner) : TControl(new QPushButton(owner.Handle()))
{
    // An error that leaves the handler ends it; the application reports it and
    // the program carries on.
    QObject::connect(static_cast<QPushButton*>(Handle()), &QPushButton::clicked, [this] {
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
    static_cast<QPushButton*>(Handle())->setText(QString::fromStdString(caption));
}

// ---- TForm ----

TForm::TForm() : widget_(std::make_unique<TFormWidget>())
{
    widget_->setAutoFillBackground(true);
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& caption)
{
    widget_->setWindowTitle(QString::fromStdString(caption));
}

std::string TForm::Caption() const
{
    return widget_->windowTitle().toStdString();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    widget_->move(left, top);
    static_cast<TFormWidget*>(widget_.get())->SetOuterSize(width, height);
}

void TForm::SetColor(TColor color)
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    widget_->setPalette(palette);
}

void TForm::SetFont(const TFont& font)
{
    widget_->setFont(ToQFont(font));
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
        QWidget::setTabOrder(order[i - 1]->Handle(), order[i]->Handle());
    if (!order.empty())
        order.front()->Handle()->setFocus();
}

void TForm::Show()
{
    ApplyTabOrder();
    widget_->show();
}
