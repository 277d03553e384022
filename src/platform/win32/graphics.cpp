// SPDX-License-Identifier: MIT
#include "platform/win32/win32_impl.h"

#include "platform/bmp/bmp_reader.h"
#include "platform/files/errors.h"
#include "image/colour.h"
#include "platform/files/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Narrow(const std::wstring& utf16)
{
    if (utf16.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

HFONT MakeFont(const TFont& font, UINT dpi)
{
    // A negative height asks for the character height without the internal
    // leading; the system substitutes a font it has for a missing name.
    return CreateFontW(ScaleToDpi(font.Height, dpi), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        Widen(font.Name).c_str());
}

// ---- TCanvas ----

void TCanvas::LineTo(int x, int y)
{
    TBitmap::Impl& bitmap = bitmap_.Native();
    if (bitmap.dc != nullptr) {
        HPEN pen = CreatePen(PS_SOLID, std::max(1, Pen.Width), static_cast<COLORREF>(Pen.Color));
        const HGDIOBJ oldPen = SelectObject(bitmap.dc, pen);
        SetROP2(bitmap.dc, R2_COPYPEN);
        MoveToEx(bitmap.dc, x_, y_, nullptr);
        ::LineTo(bitmap.dc, x, y);
        SelectObject(bitmap.dc, oldPen);
        DeleteObject(pen);
        GdiFlush();  // the pixels are read straight from the section's memory
    }
    x_ = x;
    y_ = y;
    bitmap_.Changed();
}

// ---- TBitmap ----

namespace {

// Under wine each page of fresh memory is slow to touch the first time, and a
// freed large block goes straight back to the system, so a picture load that
// took its file buffer and its section anew would spend more on memory than
// on reading and decoding. So the file buffer, and the section of the bitmap
// last dropped, are kept for the next load, up to a size worth keeping.
constexpr std::size_t MaxKeptBytes = std::size_t{32} << 20;

struct TSection {
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    HDC dc = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

void DeleteSection(const TSection& section)
{
    if (section.dc != nullptr) {
        SelectObject(section.dc, section.previous);
        DeleteDC(section.dc);
    }
    if (section.bitmap != nullptr)
        DeleteObject(section.bitmap);
}

TSection& SpareSection()
{
    static TSection spare;  // bitmap == nullptr: none
    return spare;
}

TFileBytes& FileBuffer()
{
    static TFileBytes buffer;
    return buffer;
}

}  // namespace

TBitmap::Impl::~Impl()
{
    const TSection section{bitmap, previous, dc, bits, width, height};
    if (bitmap == nullptr || std::size_t(width) * std::size_t(height) * 4 > MaxKeptBytes) {
        DeleteSection(section);
        return;
    }
    TSection& spare = SpareSection();
    DeleteSection(spare);
    spare = section;
}

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()), canvas_(std::make_unique<TCanvas>(*this)) {}

std::unique_ptr<TBitmap> TBitmap::Decode(std::span<const std::uint8_t> file)
{
    auto result = std::make_unique<TBitmap>();
    Impl& impl = *result->impl_;
    // Decoded straight into the section: its 32-bit pixels are 0x00RRGGBB
    // words with rows from the top, and the byte the decoder sets to 0xFF
    // above them is one the system ignores. The decoder sets every pixel, so
    // a spare section's old pixels never show.
    DecodeBitmapInto(file, [&impl](int width, int height) {
        if (width <= 0 || height <= 0)
            return std::span<std::uint32_t>();
        TSection& spare = SpareSection();
        if (spare.bitmap != nullptr && spare.width == width && spare.height == height) {
            impl.bitmap = spare.bitmap;
            impl.previous = spare.previous;
            impl.dc = spare.dc;
            impl.bits = spare.bits;
            spare = TSection{};
        } else {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            impl.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (impl.bitmap == nullptr)
                throw std::bad_alloc();
            impl.dc = CreateCompatibleDC(nullptr);
            if (impl.dc == nullptr)
                throw std::bad_alloc();
            impl.previous = SelectObject(impl.dc, impl.bitmap);
            impl.bits = static_cast<std::uint32_t*>(bits);
        }
        impl.width = width;
        impl.height = height;
        return std::span<std::uint32_t>(impl.bits, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    });
    return result;
}

std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& fileName)
{
    TInputFile file(fileName);
    TFileBytes& buffer = FileBuffer();
    struct TTrim {
        TFileBytes& buffer;
        ~TTrim()
        {
            if (buffer.Capacity > MaxKeptBytes)
                buffer = TFileBytes{};
        }
    } trim{buffer};
    ReadToEnd(file, buffer);
    return FromFileBytes(buffer.View());
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->width; }
int TBitmap::Height() const { return impl_->height; }

TColor TBitmap::Pixel(int x, int y) const
{
    const std::uint32_t word =
        impl_->bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(impl_->width) + static_cast<std::size_t>(x)];
    return ColourOfRgb(word);
}
