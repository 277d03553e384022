// SPDX-License-Identifier: MIT
#include "graphics.h"

#include "bmp_reader.h"
#include "errors.h"
#include "qt_convert.h"
#include "whole_file.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <new>

QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QFont ToQFont(const TFont& font)
{
    QFont qfont(QString::fromStdString(font.Name));
    qfont.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    qfont.setBold(font.Bold);
    return qfont;
}

// ---- TCanvas ----

// The pen covers every pixel whose centre lies within half its width of the
// segment: a band symmetric about the line, with round ends that make round
// joins where segments meet. A rasterizer's own pixel grid would shift the
// band by half a pixel to one side, so the pixels are chosen here.
void TCanvas::LineTo(int x, int y)
{
    QImage& image = QtImage(bitmap_);
    if (!image.isNull()) {
        // Whole numbers up to 2^64 are exact in long double, so the test at the
        // band's edge is exact for any segment that ends near the picture.
        using Real = long double;
        const Real width = std::max(1, Pen.Width);
        const Real reach2 = width * width / 4;
        const int reach = std::max(1, Pen.Width) / 2 + 1;
        const QRect box = QRect(QPoint(std::min(x_, x), std::min(y_, y)), QPoint(std::max(x_, x), std::max(y_, y)))
                              .adjusted(-reach, -reach, reach, reach)
                              .intersected(image.rect());
        const QRgb color = ToQColor(Pen.Color).rgb();
        const Real dx = Real(x) - x_;
        const Real dy = Real(y) - y_;
        const Real length2 = dx * dx + dy * dy;
        for (int py = box.top(); py <= box.bottom(); ++py)
            for (int px = box.left(); px <= box.right(); ++px) {
                const Real ax = Real(px) - x_;
                const Real ay = Real(py) - y_;
                const Real along = ax * dx + ay * dy;
                bool covered;
                if (along <= 0) {
                    covered = ax * ax + ay * ay <= reach2;
                } else if (along >= length2) {
                    const Real bx = Real(px) - x;
                    const Real by = Real(py) - y;
                    covered = bx * bx + by * by <= reach2;
                } else {
                    const Real cross = ax * dy - ay * dx;  // cross^2 / length2 is the squared distance
                    covered = cross * cross <= reach2 * length2;
                }
                if (covered)
                    image.setPixel(px, py, color);
            }
    }
    x_ = x;
    y_ = y;
    bitmap_.Changed();
}

// ---- TBitmap ----

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()), canvas_(std::make_unique<TCanvas>(*this)) {}

std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& fileName)
{
    return FromFileBytes(ReadWholeFile(fileName).View());
}

std::unique_ptr<TBitmap> TBitmap::FromFileBytes(std::span<const std::uint8_t> file)
{
    auto bitmap = std::make_unique<TBitmap>();
    // Decoded straight into the image: both are 0xFFRRGGBB words, and a
    // 32-bit image's rows follow one another with no gap.
    DecodeBitmapInto(file, [&bitmap](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            throw std::bad_alloc();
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
    return static_cast<TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb));
}

QImage& QtImage(TBitmap& bitmap) { return bitmap.Native().image; }
const QImage& QtImage(const TBitmap& bitmap) { return bitmap.Native().image; }
