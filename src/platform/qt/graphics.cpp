// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include "platform/bmp/bmp_reader.h"
#include "platform/files/errors.h"
#include "image/colour.h"
#include "platform/pen.h"
#include "platform/qt/qt_convert.h"
#include "platform/files/whole_file.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <new>

QColor ToQColor(TColor color) { return QColor::fromRgb(RgbOfColour(color)); }

QFont ToQFont(const TFont& font)
{
    QFont qfont(QString::fromStdString(font.Name));
    // A pixel size must be above zero, so the sign is dropped and 0 becomes 1: heights of -13 and
    // 13 both give 13 pixels.
    qfont.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    qfont.setBold(font.Bold);
    return qfont;
}

// ---- TCanvas ----

void TCanvas::LineTo(int x, int y)
{
    QImage& image = QtImage(bitmap_);
    if (!image.isNull()) {
        // The image is always 32-bit RGB, whose rows follow one another with no gap.
        const TPixelBuffer pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height()};
        DrawPenLine(pixels, Pen.Width, ToQColor(Pen.Color).rgb(), x_, y_, x, y);
    }
    // The position moves even when there is no image to draw on, and only after the drawing, which
    // starts from the old one.
    x_ = x;
    y_ = y;
    bitmap_.Changed();
}

// ---- TBitmap ----

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()), canvas_(std::make_unique<TCanvas>(*this)) {}

std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& fileName)
{
    // The temporary that holds the file's bytes lives until this statement ends, so the view lasts
    // through the decoding.
    return FromFileBytes(ReadWholeFile(fileName).View());
}

std::unique_ptr<TBitmap> TBitmap::Decode(std::span<const std::uint8_t> file)
{
    auto bitmap = std::make_unique<TBitmap>();
    // Decoded straight into the image: both are 0xFFRRGGBB words, and a
    // 32-bit image's rows follow one another with no gap.
    DecodeBitmapInto(file, [&bitmap](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        // QImage reports a failed allocation as a null image, not by throwing; stopping here keeps
        // the decoder from writing through a null pointer.
        if (image.isNull())
            throw std::bad_alloc();
        // The image moves to its final place before its pixels are handed out, so the decoder
        // writes into the bitmap's own memory.
        QImage& target = bitmap->impl_->image;
        target = std::move(image);
        return std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(target.bits()),
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    });
    return bitmap;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }

TColor TBitmap::Pixel(int x, int y) const
{
    const QRgb rgb = impl_->image.pixel(x, y);
    // Red goes in the lowest byte, the reverse of QRgb: 0xFF102030 becomes 0x302010, with the
    // alpha dropped.
    return static_cast<TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb));
}

QImage& QtImage(TBitmap& bitmap) { return bitmap.Native().image; }
const QImage& QtImage(const TBitmap& bitmap) { return bitmap.Native().image; }
