// SPDX-License-Identifier: MIT
// Colours, fonts, and the bitmap with its canvas and pen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// A colour in the order $00BBGGRR: blue, green, red bytes from the top.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWindowText = -1;  // the system's own text colour

struct TFont {
    std::string Name;
    int Height = -11;  // negative: character height in pixels, as laid out for 96 dots per inch
    bool Bold = false;
    TColor Color = clWindowText;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TBitmap;

// Draws on a bitmap: solid lines in plain copy mode, hard-edged, round ends,
// clipped at the bitmap's edges.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

    TPen Pen;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);

private:
    TBitmap& bitmap_;
    int x_ = 0;
    int y_ = 0;
};

class TBitmap {
public:
    TBitmap();
    // Decodes a bitmap file held in memory; raises the loader's errors (errors.h).
    // A file of 0 bytes is no error: it gives an empty bitmap.
    static std::unique_ptr<TBitmap> FromFileBytes(std::span<const std::uint8_t> file);
    // Reads the whole file as ReadWholeFile does (whole_file.h) and decodes it;
    // raises the reading's and the loader's errors. Defined by each back end.
    static std::unique_ptr<TBitmap> FromFile(const std::string& fileName);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    TCanvas& Canvas() { return *canvas_; }

    // Called after every change, so the control showing the bitmap repaints.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void Changed();

    // 0 x 0 for an empty bitmap.
    int Width() const;
    int Height() const;
    // The colour at (x, y), from (0, 0) at the top left; x and y must lie inside.
    TColor Pixel(int x, int y) const;

    // The pixels as the back end keeps them; defined by each back end.
    struct Impl;
    Impl& Native() const { return *impl_; }

private:
    // Decodes a file of at least one byte; defined by each back end.
    static std::unique_ptr<TBitmap> Decode(std::span<const std::uint8_t> file);

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TCanvas> canvas_;
    std::function<void()> onChange_;
};

// A picture whose kind comes from the file name's extension ("bmp" gives a bitmap).
class TPicture {
public:
    explicit TPicture(std::function<void()> onChange);

    // Replaces the bitmap by a freshly loaded one, with a fresh canvas whose pen
    // starts black and 1 pixel wide. On error the picture stays as it was.
    void LoadFromFile(const std::string& fileName);
    void LoadFromBytes(std::span<const std::uint8_t> bitmapFileBytes);

    TBitmap& Bitmap() { return *bitmap_; }
    const TBitmap& Bitmap() const { return *bitmap_; }

private:
    void Replace(std::unique_ptr<TBitmap> bitmap);

    std::unique_ptr<TBitmap> bitmap_;
    std::function<void()> onChange_;
};
