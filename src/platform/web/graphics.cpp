// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include "platform/bmp/bmp_reader.h"
#include "image/colour.h"
#include "platform/web/page_bridge.h"
#include "platform/pen.h"
#include "platform/web/web_impl.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

// The bitmap's words are 0xFFBBGGRR: in memory the canvas's R, G, B, A bytes,
// and below the alpha byte the colour itself.
std::uint32_t PixelWord(TColor color) { return 0xFF000000u | (static_cast<std::uint32_t>(color) & 0xFFFFFFu); }

// The reader's 0xFFRRGGBB words in the bitmap's order, red and blue swapped.
void SwapRedAndBlue(std::span<std::uint32_t> pixels)
{
    for (std::uint32_t& word : pixels)
        word = (word & 0xFF000000u) | static_cast<std::uint32_t>(ColourOfRgb(word));
}

}  // namespace

// ---- TCanvas ----

void TCanvas::LineTo(int x, int y)
{
    TBitmap::Impl& native = bitmap_.Native();
    if (!native.pixels.empty())
        DrawPenLine(TPixelBuffer{native.pixels.data(), native.width, native.height}, Pen.Width, PixelWord(Pen.Color),
            x_, y_, x, y);
    x_ = x;
    y_ = y;
    bitmap_.Changed();
}

// ---- TBitmap ----

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()), canvas_(std::make_unique<TCanvas>(*this)) {}

// The file beside the page, as the page fetched it afresh for this press.
std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& fileName)
{
    const std::vector<std::uint8_t> file = page::FetchedFile(fileName);
    return FromFileBytes(file);
}

std::unique_ptr<TBitmap> TBitmap::Decode(std::span<const std::uint8_t> file)
{
    auto bitmap = std::make_unique<TBitmap>();
    Impl& native = *bitmap->impl_;
    DecodeBitmapInto(file, [&native](int width, int height) {
        native.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        native.width = width;
        native.height = height;
        return std::span<std::uint32_t>(native.pixels);
    });
    SwapRedAndBlue(native.pixels);
    return bitmap;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->width; }
int TBitmap::Height() const { return impl_->height; }

TColor TBitmap::Pixel(int x, int y) const
{
    const std::uint32_t word = impl_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(impl_->width) +
                                             static_cast<std::size_t>(x)];
    return static_cast<TColor>(word & 0xFFFFFFu);
}
