// SPDX-License-Identifier: MIT
#include "artwork/svg_canvas.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// numerator / denominator written out exactly: the denominator is a power of
// two, so the decimal ends, and the same value is always the same text.
std::string Exact(TFix numerator, TFix denominator)
{
    // The sign is written apart from the digits because the whole part may be 0 and would lose it:
    // -32 over 64 gives "-0.5".
    std::string text = numerator < 0 ? "-" : "";
    const TFix magnitude = std::abs(numerator);
    text += std::to_string(magnitude / denominator);
    TFix rest = magnitude % denominator;
    if (rest != 0)
        text += '.';
    // Long division, one decimal digit a turn. rest stays below the denominator, so the quotient
    // is a single digit from 0 to 9. Each multiplication by ten takes one factor of two out of the
    // denominator, so 1/64 ends after six digits as 0.015625. A denominator with another prime
    // factor, such as 3, could loop for ever.
    while (rest != 0) {
        rest *= 10;
        text += static_cast<char>('0' + rest / denominator);
        rest %= denominator;
    }
    return text;
}

std::string Length(TFix value) { return Exact(value, Unit); }

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

}  // namespace

TSvgCanvas::TSvgCanvas(int size) : size_(size) {}

void TSvgCanvas::Element(const std::string& element, std::uint32_t colour)
{
    // Room for '#', six digits and the closing null. The mask below drops the top byte, so the
    // number never needs more than six digits.
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    // Elements are appended in call order, and SVG paints later ones over earlier ones, so the
    // order of the Fill calls decides what covers what.
    body_ += "  <" + element + Attribute("fill", hex.data()) + "/>\n";
}

void TSvgCanvas::Fill(std::uint32_t colour, const TRect& shape)
{
    Element("rect" + Attribute("x", Length(shape.Left)) + Attribute("y", Length(shape.Top)) +
                Attribute("width", Length(shape.Right - shape.Left)) +
                Attribute("height", Length(shape.Bottom - shape.Top)),
        colour);
}

void TSvgCanvas::Fill(std::uint32_t colour, const TRoundedRect& shape)
{
    // Only rx is written: SVG takes a missing ry to be the same, which gives circular corners.
    Element("rect" + Attribute("x", Length(shape.Left)) + Attribute("y", Length(shape.Top)) +
                Attribute("width", Length(shape.Right - shape.Left)) +
                Attribute("height", Length(shape.Bottom - shape.Top)) + Attribute("rx", Length(shape.Radius)),
        colour);
}

void TSvgCanvas::Fill(std::uint32_t colour, const TCircle& shape)
{
    Element("circle" + Attribute("cx", Length(shape.CentreX)) + Attribute("cy", Length(shape.CentreY)) +
                Attribute("r", Length(shape.Radius)),
        colour);
}

// The ellipse's axes lie along its direction and across it: a matrix turns
// the x axis onto the direction and moves the centre into place.
void TSvgCanvas::Fill(std::uint32_t colour, const TEllipse& shape)
{
    const TDirection& d = shape.Direction;
    // SVG reads the six numbers as the image of the x axis, the image of the y axis and the shift.
    // The second pair is the direction turned a quarter, (-Y, X), so a direction of (0, 1) gives
    // "0 1 -1 0".
    const std::string matrix = Exact(d.X, DirectionOne) + " " + Exact(d.Y, DirectionOne) + " " +
                               Exact(-d.Y, DirectionOne) + " " + Exact(d.X, DirectionOne) + " " +
                               Length(shape.CentreX) + " " + Length(shape.CentreY);
    // No cx or cy: the ellipse is drawn around the origin, and the matrix alone carries it to its
    // centre.
    Element("ellipse" + Attribute("rx", Length(shape.Along)) + Attribute("ry", Length(shape.Across)) +
                Attribute("transform", "matrix(" + matrix + ")"),
        colour);
}

void TSvgCanvas::Fill(std::uint32_t colour, const TConvex& shape)
{
    std::string points;
    for (const TFixPoint& p : shape.Corners)
        points += (points.empty() ? "" : " ") + Length(p.X) + "," + Length(p.Y);
    Element("polygon" + Attribute("points", points), colour);
}

std::string TSvgCanvas::Text() const
{
    const std::string size = std::to_string(size_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"" +
           Attribute("width", size) + Attribute("height", size) + Attribute("viewBox", "0 0 " + size + " " + size) +
           ">\n" + body_ + "</svg>\n";
}
