// SPDX-License-Identifier: MIT
// The painters' shapes written out as SVG elements, so that the scalable icon
// is the same drawing as the pixel one, not a copy of it.
#pragma once

#include <cstdint>
#include <string>

#include "artwork/painter.h"

class TSvgCanvas {
public:
    // A size x size drawing; shapes come in 1/64 of its units, as for TSampler.
    explicit TSvgCanvas(int size);

    void Fill(std::uint32_t colour, const TRect& shape);
    void Fill(std::uint32_t colour, const TRoundedRect& shape);
    void Fill(std::uint32_t colour, const TCircle& shape);
    void Fill(std::uint32_t colour, const TEllipse& shape);
    void Fill(std::uint32_t colour, const TConvex& shape);

    // The whole document, closed.
    std::string Text() const;

private:
    void Element(const std::string& element, std::uint32_t colour);

    std::string body_;
    int size_;
};
