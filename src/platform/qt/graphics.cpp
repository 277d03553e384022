#include "graphics.h"

#include "bmp_reader.h"
#include "errors.h"
#include "qt_convert.h"
#include "whole_file.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <new>

QColor ToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont ToQFont(const TFont& font)
{
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    qfont.setBold(font.Bold);
    return qfont;
}

// ---- TCanvas ----

void TCanvas::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void TCanvas::LineTo(int x, int y)
{
    QImage& image = bitmap_.Image();
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(QPen(ToQColor(Pen.Color), std::max(1, Pen.Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(x_, y_, x, y);
    }
    x_ = x;
    y_ = y;
    bitmap_.Changed();
}

// ---- TBitmap ----

TBitmap::TBitmap() : image_(std::make_unique<QImage>()), canvas_(std::make_unique<TCanvas>(*this)) {}

std::unique_ptr<TBitmap> TBitmap::FromFileBytes(std::span<const std::uint8_t> file)
{
    auto bitmap = std::make_unique<TBitmap>();
    // Decoded straight into the image: both are 0xFFRRGGBB words, and a
    // 32-bit image's rows follow one another with no gap.
    DecodeBitmapInto(file, [&bitmap](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            throw std::bad_alloc();
        *bitmap->image_ = std::move(image);
        return std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(bitmap->image_->bits()),
                                        static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    });
    return bitmap;
}

TBitmap::~TBitmap() = default;

const QImage& TBitmap::Image() const { return *image_; }
QImage& TBitmap::Image() { return *image_; }

void TBitmap::Changed()
{
    if (onChange_)
        onChange_();
}

// ---- TPicture ----

TPicture::TPicture(std::function<void()> onChange)
    : bitmap_(std::make_unique<TBitmap>()), onChange_(std::move(onChange))
{
    bitmap_->SetOnChange(onChange_);
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    const auto slash = fileName.find_last_of("/\\");
    const auto dot = fileName.find_last_of('.');
    std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                ? std::string()
                                : fileName.substr(dot + 1);
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower != "bmp")
        throw EUnknownPictureKind(extension);
    Replace(TBitmap::FromFileBytes(ReadWholeFile(fileName).View()));
}

void TPicture::LoadFromBytes(std::span<const std::uint8_t> bitmapFileBytes)
{
    Replace(TBitmap::FromFileBytes(bitmapFileBytes));
}

void TPicture::Replace(std::unique_ptr<TBitmap> bitmap)
{
    bitmap_ = std::move(bitmap);
    bitmap_->SetOnChange(onChange_);
    if (onChange_)
        onChange_();
}
