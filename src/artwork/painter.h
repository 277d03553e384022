// SPDX-License-Identifier: MIT
// Anti-aliased filling of shapes by supersampling, in integer arithmetic so
// that the result is the same bit for bit everywhere.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "artwork/art.h"

using TFix = std::int64_t;  // a length in 1/64 pixel

inline constexpr TFix Unit = 64;
inline constexpr int SamplesPerAxis = 8;

// Directions as unit vectors scaled by 4096.
struct TDirection {
    TFix X;
    TFix Y;
};
inline constexpr TFix DirectionOne = 4096;

// A box that holds a shape, edges included.
struct TBounds {
    TFix Left, Top, Right, Bottom;
};

// A region of the image held as SamplesPerAxis^2 colour samples per pixel.
// Shapes paint over the samples in order; Resolve averages them back.
class TSampler {
public:
    TSampler(TArtImage& image, int left, int top, int width, int height);

    // Paints every sample whose point (in 1/64 pixel of the image) is inside
    // the shape; only samples within the shape's bounds are tried.
    template <class Shape>
    void Fill(std::uint32_t colour, const Shape& shape)
    {
        const TBounds b = shape.Bounds();
        const int firstX = FirstSample(b.Left, left_), lastX = LastSample(b.Right, left_, sampleWidth_);
        const int firstY = FirstSample(b.Top, top_), lastY = LastSample(b.Bottom, top_, sampleHeight_);
        for (int sy = firstY; sy <= lastY; ++sy) {
            const TFix y = SamplePoint(top_, sy);
            for (int sx = firstX; sx <= lastX; ++sx)
                if (shape(SamplePoint(left_, sx), y))
                    samples_[static_cast<std::size_t>(sy * sampleWidth_ + sx)] = colour;
        }
    }

    void Resolve();

private:
    static constexpr TFix SampleStep = Unit / SamplesPerAxis;

    static TFix SamplePoint(int origin, int sample)
    {
        return static_cast<TFix>(origin) * Unit + sample * SampleStep + SampleStep / 2;
    }
    // The first sample at or after position, and the last at or before it
    // (both clamped to the region); generous by one either way.
    static int FirstSample(TFix position, int origin)
    {
        const TFix s = (position - static_cast<TFix>(origin) * Unit) / SampleStep - 1;
        return static_cast<int>(std::max<TFix>(s, 0));
    }
    static int LastSample(TFix position, int origin, int count)
    {
        const TFix s = (position - static_cast<TFix>(origin) * Unit) / SampleStep + 1;
        return static_cast<int>(std::min<TFix>(s, count - 1));
    }

    TArtImage& image_;
    int left_, top_, width_, height_;
    int sampleWidth_, sampleHeight_;
    std::vector<std::uint32_t> samples_;
};

// Shapes; a point on the boundary is inside.
struct TRect {
    TFix Left, Top, Right, Bottom;  // right and bottom exclusive
    bool operator()(TFix x, TFix y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    TBounds Bounds() const { return {Left, Top, Right, Bottom}; }
};

struct TEllipse {
    TFix CentreX, CentreY;
    TFix Along, Across;  // semi-axes along and across the direction
    TDirection Direction;
    bool operator()(TFix x, TFix y) const
    {
        const TFix dx = x - CentreX, dy = y - CentreY;
        const TFix u = (dx * Direction.X + dy * Direction.Y) / DirectionOne;
        const TFix v = (dy * Direction.X - dx * Direction.Y) / DirectionOne;
        return u * u * Across * Across + v * v * Along * Along <= Along * Along * Across * Across;
    }
    TBounds Bounds() const
    {
        const TFix reach = std::max(Along, Across);
        return {CentreX - reach, CentreY - reach, CentreX + reach, CentreY + reach};
    }
};

struct TCircle {
    TFix CentreX, CentreY, Radius;
    bool operator()(TFix x, TFix y) const
    {
        const TFix dx = x - CentreX, dy = y - CentreY;
        return dx * dx + dy * dy <= Radius * Radius;
    }
    TBounds Bounds() const { return {CentreX - Radius, CentreY - Radius, CentreX + Radius, CentreY + Radius}; }
};

struct TFixPoint {
    TFix X, Y;
};

// A convex polygon, its corners in either turning order.
struct TConvex {
    std::vector<TFixPoint> Corners;
    bool operator()(TFix x, TFix y) const
    {
        bool left = false, right = false;
        for (std::size_t i = 0; i < Corners.size(); ++i) {
            const TFixPoint& a = Corners[i];
            const TFixPoint& b = Corners[(i + 1) % Corners.size()];
            const TFix cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
            left = left || cross < 0;
            right = right || cross > 0;
        }
        return !(left && right);
    }
    TBounds Bounds() const
    {
        TBounds b = {Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y};
        for (const TFixPoint& p : Corners)
            b = {std::min(b.Left, p.X), std::min(b.Top, p.Y), std::max(b.Right, p.X), std::max(b.Bottom, p.Y)};
        return b;
    }
};

struct TRoundedRect {
    TFix Left, Top, Right, Bottom, Radius;
    bool operator()(TFix x, TFix y) const
    {
        if (x < Left || x >= Right || y < Top || y >= Bottom)
            return false;
        const TFix cx = x < Left + Radius ? Left + Radius : x > Right - Radius ? Right - Radius : x;
        const TFix cy = y < Top + Radius ? Top + Radius : y > Bottom - Radius ? Bottom - Radius : y;
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= Radius * Radius;
    }
    TBounds Bounds() const { return {Left, Top, Right, Bottom}; }
};
