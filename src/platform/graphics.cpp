// SPDX-License-Identifier: MIT
// The canvas and the picture: what they do the same way on every back end.
#include "platform/graphics.h"

#include "platform/files/errors.h"
#include "platform/files/whole_file.h"

#include <algorithm>

// Picture loads build a complete bitmap before Replace swaps it in, so a loader that throws leaves
// the old one in place. TPicture hands its callback to each bitmap it holds, so drawing and
// swapping reach the same listener.
void TCanvas::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void TBitmap::Changed()
{
    if (onChange_)
        onChange_();
}

// ---- TBitmap ----

std::unique_ptr<TBitmap> TBitmap::FromFileBytes(std::span<const std::uint8_t> file)
{
    if (file.empty())
        return std::make_unique<TBitmap>();
    return Decode(file);
}

// ---- TPicture ----

TPicture::TPicture(std::function<void()> onChange)
    : bitmap_(std::make_unique<TBitmap>()), onChange_(std::move(onChange))
{
    // The parameter has been moved from by now; only the member still holds the callback.
    bitmap_->SetOnChange(onChange_);
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    const auto slash = fileName.find_last_of("/\\");
    const auto dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.bmp/b" has no extension.
    std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                ? std::string()
                                : fileName.substr(dot + 1);
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower != "bmp")
        throw EUnknownPictureKind(extension);
    Replace(TBitmap::FromFile(fileName));
}

void TPicture::LoadFromBytes(std::span<const std::uint8_t> bitmapFileBytes)
{
    Replace(TBitmap::FromFileBytes(bitmapFileBytes));
}

void TPicture::Replace(std::unique_ptr<TBitmap> bitmap)
{
    // This destroys the old bitmap, so references got earlier from Bitmap() or its Canvas()
    // dangle.
    bitmap_ = std::move(bitmap);
    bitmap_->SetOnChange(onChange_);
    // SetOnChange only stores the callback, so the swap itself must be announced here.
    if (onChange_)
        onChange_();
}
