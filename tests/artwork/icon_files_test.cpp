// SPDX-License-Identifier: MIT
#include "artwork/art.h"
#include "image_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The sizes of the desktop's icon theme and those of the Windows icon file,
// written out rather than taken from the build.
const std::vector<int> ThemeSizes = {16, 24, 32, 48, 64, 128, 256};
// The order counts: ExpectIcoHolds compares each entry of the file with the image at the same
// place in this list.
const std::vector<int> WindowsSizes = {16, 32, 48, 256};

std::vector<TArtImage> Icons(const std::vector<int>& sizes)
{
    std::vector<TArtImage> icons;
    for (int size : sizes)
        icons.push_back(RenderIcon(size));
    return icons;
}

TEST(Icon, ShowsTheHouseAndBothFlowersOnATransparentGround)
{
    for (int size : {64, 128}) {
        SCOPED_TRACE(size);
        const TArtImage icon = RenderIcon(size);
        ASSERT_EQ(icon.Width, size);
        ASSERT_EQ(icon.Height, size);
        EXPECT_EQ(icon.At(0, 0) >> 24, 0u);
        EXPECT_EQ(icon.At(size - 1, size - 1) >> 24, 0u);
        EXPECT_EQ(icon.At(size / 2, size / 2) >> 24, 0xFFu);
        for (std::uint32_t colour : {RedFlowerColours.Petal, BlueFlowerColours.Petal, Roof, Wall, Door})
            EXPECT_GT(std::ranges::count(icon.Pixels, colour), size / 8) << std::hex << colour;
        const TBytes png = EncodePng(icon);
        ExpectPngHolds(png, icon);
        EXPECT_EQ(png, EncodePng(RenderIcon(size)));
    }
}

// Systems that cut the icon to their own shape keep at least the circle of
// 80 % of its width: everything but the ground lies inside it.
TEST(Icon, MaskableKeepsTheDrawingInsideTheSafeCircle)
{
    const TArtImage icon = RenderMaskableIcon(MaskableIconSize);
    ASSERT_EQ(icon.Width, 512);
    ASSERT_EQ(icon.Height, 512);
    // The corner serves as the reference for the ground, so the ground has to be one flat colour
    // for the count below to work.
    const std::uint32_t ground = icon.At(0, 0);
    EXPECT_EQ(ground >> 24, 0xFFu);
    int outside = 0, seeThrough = 0;
    for (int y = 0; y < icon.Height; ++y)
        for (int x = 0; x < icon.Width; ++x) {
            if (icon.At(x, y) >> 24 != 0xFF)
                ++seeThrough;
            // Twice the distance from the image centre to the pixel's centre, which stays in
            // integers. At width 512 it runs from -511 to 511, the same on both sides.
            const int dx = 2 * x + 1 - icon.Width, dy = 2 * y + 1 - icon.Height;
            // The radius is 0.4 of the width, so the doubled radius squared is 0.64, or 16/25, of
            // the width squared. For 512 the limit is 167772, a doubled radius of about 409.6
            // pixels.
            if (dx * dx + dy * dy > icon.Width * icon.Width * 16 / 25 && icon.At(x, y) != ground)
                ++outside;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(seeThrough, 0);
    for (std::uint32_t colour : {RedFlowerColours.Petal, BlueFlowerColours.Petal, Roof, Wall, Door})
        EXPECT_GT(std::ranges::count(icon.Pixels, colour), 512 / 8) << std::hex << colour;
}

TEST(Icon, EveryThemeSizeIsWrittenAsItsPng)
{
    for (int size : ThemeSizes) {
        SCOPED_TRACE(size);
        const std::string name = std::string(LORVANE_ICON_PNG_DIR) + "/lorvane-" + std::to_string(size) + ".png";
        ExpectPngHolds(ReadFileBytes(name), RenderIcon(size));
    }
}

// Checks the icon directory and every entry against the images, by the
// format's rules: bitmaps with a doubled height and an AND mask, or PNG.
void ExpectIcoHolds(const TBytes& ico, const std::vector<TArtImage>& images)
{
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Le16(ico, 0), 0u);  // reserved
    EXPECT_EQ(Le16(ico, 2), 1u);  // an icon
    ASSERT_EQ(Le16(ico, 4), images.size());
    // The directory is a 6-byte header and 16 bytes for each entry, so with four images the first
    // body must start at 70.
    std::size_t expectedOffset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const TArtImage& image = images[i];
        SCOPED_TRACE(image.Width);
        const std::size_t entry = 6 + 16 * i;
        // One byte cannot hold 256, so the format writes that size as 0.
        EXPECT_EQ(ico.at(entry), image.Width == 256 ? 0 : image.Width);
        EXPECT_EQ(ico.at(entry + 1), image.Height == 256 ? 0 : image.Height);
        EXPECT_EQ(ico.at(entry + 2), 0) << "no palette";
        EXPECT_EQ(ico.at(entry + 3), 0) << "reserved";
        EXPECT_EQ(Le16(ico, entry + 4), 1u) << "planes";
        EXPECT_EQ(Le16(ico, entry + 6), 32u) << "bits per pixel";
        const std::size_t size = Le32(ico, entry + 8);
        const std::size_t offset = Le32(ico, entry + 12);
        EXPECT_EQ(offset, expectedOffset) << "entries follow the directory and each other";
        ASSERT_LE(offset + size, ico.size());
        // Carrying the end of this body forward makes a gap or an overlap fail at the next entry,
        // and surplus bytes at the end of the file fail after the loop.
        expectedOffset = offset + size;
        const TBytes body(ico.begin() + static_cast<std::ptrdiff_t>(offset),
            ico.begin() + static_cast<std::ptrdiff_t>(offset + size));

        if (image.Width == 256) {
            ExpectPngHolds(body, image);
            continue;
        }
        const auto width = static_cast<std::size_t>(image.Width);
        const auto height = static_cast<std::size_t>(image.Height);
        // One bit per pixel, rounded up to 32 bits: width 32 takes 4 bytes and width 33 takes 8. A
        // 33 x 33 body is then 40 + (132 + 8) * 33 = 4660 bytes.
        const std::size_t maskStride = (width + 31) / 32 * 4;
        ASSERT_EQ(body.size(), 40 + (width * 4 + maskStride) * height);
        EXPECT_EQ(Le32(body, 0), 40u);         // header size
        EXPECT_EQ(Le32(body, 4), width);       // width
        EXPECT_EQ(Le32(body, 8), 2 * height);  // colour rows and mask rows
        EXPECT_EQ(Le16(body, 12), 1u);         // planes
        EXPECT_EQ(Le16(body, 14), 32u);        // bits per pixel
        EXPECT_EQ(Le32(body, 16), 0u);         // BI_RGB
        const std::size_t maskAt = 40 + width * 4 * height;
        for (std::size_t y = 0; y < height; ++y) {
            // Rows are stored bottom up, in the mask as well as in the colours, so image row 0 is
            // the last one of each.
            const std::size_t row = height - 1 - y;  // from the bottom
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = image.At(static_cast<int>(x), static_cast<int>(y));
                const std::size_t at = 40 + (row * width + x) * 4;
                // The file holds blue, green, red and alpha in that order; this puts them back
                // into the image's word with alpha on top.
                const std::uint32_t read = static_cast<std::uint32_t>(body[at + 3]) << 24 |
                                           static_cast<std::uint32_t>(body[at + 2]) << 16 |
                                           static_cast<std::uint32_t>(body[at + 1]) << 8 | body[at];
                // The leftmost pixel is the highest bit of its byte: x = 9 is bit 6 of the second
                // byte.
                const bool masked = (body[maskAt + row * maskStride + x / 8] >> (7 - x % 8) & 1) != 0;
                // The mask bit must be set exactly where alpha is 0; a half-transparent pixel
                // stays unmasked.
                if (read != p || masked != (p >> 24 == 0))
                    FAIL() << "pixel (" << x << ", " << y << ")";
            }
            // At width 33 this covers bits 33 to 63. At width 32 there is no padding and the loop
            // does not run.
            for (std::size_t x = width; x < maskStride * 8; ++x)
                EXPECT_EQ(body[maskAt + row * maskStride + x / 8] >> (7 - x % 8) & 1, 0) << "mask padding";
        }
    }
    EXPECT_EQ(expectedOffset, ico.size()) << "nothing after the last entry";
}

TEST(Ico, EntriesOfEveryKindAndMaskWidth)
{
    // Widths on either side of the mask's 32-pixel rows, and PNG at 256.
    TArtImage clear = Gradient(33, 33);
    // Only alpha is cleared and the colour bits stay, so the check also shows that colour is kept
    // under a transparent pixel. The diagonal sets one mask bit in each row, and the last one
    // falls into the second 32-bit word.
    for (int x = 0; x < 33; ++x)
        clear.At(x, x) &= 0x00FFFFFF;
    const std::vector<TArtImage> images = {Gradient(1, 1), Gradient(32, 32), clear, Gradient(256, 256)};
    ExpectIcoHolds(EncodeIco(images), images);
}

TEST(Ico, WrittenFileHoldsTheWindowsSizes) { ExpectIcoHolds(ReadFileBytes(LORVANE_ICON_ICO), Icons(WindowsSizes)); }

// A reader for the XML the drawing is written in: a declaration, then
// elements with quoted attributes and white space between them, no text.
// Anything else, or a tag closed out of turn, is a failure.
struct TXmlElement {
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::vector<TXmlElement> Children;
};

// A recursive descent with one position, at_, that moves forward through the text. Element calls
// itself for each child, and a failure at any depth is passed up as an empty optional until
// Document returns it, while Error() gives the reason.
class TXmlReader {
public:
    // Only a reference is kept, so the text has to outlive the reader. A string made from a
    // literal in the call lives until the end of the full expression, which is enough for calling
    // Document() at once.
    explicit TXmlReader(const std::string& text) : text_(text) {}

    std::optional<TXmlElement> Document()
    {
        if (text_.compare(0, 5, "<?xml") != 0)
            return Fail("no XML declaration");
        const std::size_t end = text_.find("?>");
        if (end == std::string::npos)
            return Fail("declaration not closed");
        at_ = end + 2;
        SkipSpace();
        std::optional<TXmlElement> root = Element();
        SkipSpace();
        if (root && at_ != text_.size())
            return Fail("something after the root element");
        return root;
    }

    std::string Error() const { return error_; }

private:
    std::optional<TXmlElement> Element()
    {
        if (!Take('<'))
            return Fail("an element expected");
        TXmlElement element{Name(), {}, {}};
        if (element.Name.empty())
            return Fail("an element without a name");
        for (;;) {
            // White space is required before an attribute but not before '/' or '>', so the answer
            // is kept until it is known what follows. This refuses a="1"b="2".
            const bool spaced = SkipSpace();
            if (Take('/'))
                return Take('>') ? std::optional(element) : Fail("'/' not followed by '>'");
            if (Take('>'))
                break;
            const std::string name = Name();
            // The operands consume the name, '=' and the opening quote in turn, and evaluation
            // stops at the first one missing. Spaces around '=' and single quotes are refused.
            if (!spaced || name.empty() || !Take('=') || !Take('"'))
                return Fail("a malformed attribute in <" + element.Name + ">");
            const std::size_t close = text_.find('"', at_);
            if (close == std::string::npos)
                return Fail("an attribute value not closed");
            const std::string value = text_.substr(at_, close - at_);
            // With '&' refused there are no entities to decode, so the raw text is the value.
            if (value.find_first_of("<&") != std::string::npos)
                return Fail("'<' or '&' in an attribute value");
            // emplace leaves an existing entry alone and reports false, which reveals a repeated
            // name.
            if (!element.Attributes.emplace(name, value).second)
                return Fail("attribute " + name + " twice");
            at_ = close + 1;
        }
        for (;;) {
            SkipSpace();
            // compare may start at the very end of the text and then finds no match, so a missing
            // end tag goes on to Element, which fails there and ends the loop.
            if (text_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                if (Name() != element.Name || !Take('>'))
                    return Fail("<" + element.Name + "> closed by another tag");
                return element;
            }
            std::optional<TXmlElement> child = Element();
            if (!child)
                return std::nullopt;
            element.Children.push_back(*child);
        }
    }

    std::string Name()
    {
        const std::size_t from = at_;
        // The cast keeps isalnum defined for bytes above 127, where a plain char may be negative.
        // If no character fits, the name is empty and the position stays put; callers check for
        // that.
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) != 0 || text_[at_] == '-' ||
                                         text_[at_] == ':' || text_[at_] == '_'))
            ++at_;
        return text_.substr(from, at_ - from);
    }

    bool SkipSpace()
    {
        const std::size_t from = at_;
        // Carriage return is not in the list, so a drawing with Windows line ends is refused.
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t'))
            ++at_;
        return at_ > from;
    }

    // The position moves only on a match, so callers can try one character after another.
    bool Take(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    // Returning nullopt lets a caller record the reason and fail in one statement. Only the first
    // reason is kept.
    std::nullopt_t Fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why + " at offset " + std::to_string(at_);
        return std::nullopt;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    std::string error_;
};

TEST(Svg, ReaderRefusesWhatIsNotWellFormed)
{
    // Each text breaks one rule: no declaration, a tag closed by another, an attribute given
    // twice, a value without quotes, a second root, and '<' inside a value.
    for (const std::string text : {
             R"(<svg/>)",
             R"(<?xml version="1.0"?><svg><rect></svg>)",
             R"(<?xml version="1.0"?><svg a="1" a="2"/>)",
             R"(<?xml version="1.0"?><svg a=1/>)",
             R"(<?xml version="1.0"?><svg/><svg/>)",
             R"(<?xml version="1.0"?><svg a="<"/>)",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TXmlReader(text).Document());
    }
    EXPECT_TRUE(TXmlReader(R"(<?xml version="1.0"?> <svg a="1"> <g b="2"/> </svg> )").Document());
}

std::string Hex(std::uint32_t colour)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    // Starting at bit 20 leaves out the alpha byte: 0xFFEB9C0A becomes #eb9c0a.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[colour >> shift & 0xF];
    return text;
}

TEST(Svg, WrittenFileIsWellFormedOnTheIconSquare)
{
    const TBytes bytes = ReadFileBytes(LORVANE_ICON_SVG);
    const std::string text(bytes.begin(), bytes.end());
    // The file must equal a fresh rendering exactly, so what is checked below holds for both.
    EXPECT_EQ(text, RenderIconSvg());
    TXmlReader reader(text);
    const std::optional<TXmlElement> svg = reader.Document();
    ASSERT_TRUE(svg) << reader.Error();
    EXPECT_EQ(svg->Name, "svg");
    // at() throws when the attribute is missing, and GoogleTest reports that as a failure of this
    // test.
    EXPECT_EQ(svg->Attributes.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg->Attributes.at("viewBox"), "0 0 128 128");
    EXPECT_EQ(svg->Attributes.at("width"), "128");
    EXPECT_EQ(svg->Attributes.at("height"), "128");

    // Plain shapes in solid colours, each inside the square.
    std::set<std::string> fills;
    for (const TXmlElement& shape : svg->Children) {
        SCOPED_TRACE(shape.Name);
        EXPECT_TRUE(shape.Children.empty());
        EXPECT_TRUE(
            shape.Name == "rect" || shape.Name == "circle" || shape.Name == "ellipse" || shape.Name == "polygon");
        const std::string& fill = shape.Attributes.at("fill");
        EXPECT_EQ(fill.size(), 7u);
        fills.insert(fill);
        // Absent attributes are skipped, since a circle has cx and cy where a rect has x and y.
        for (const char* coordinate : {"x", "y", "cx", "cy"})
            if (shape.Attributes.contains(coordinate)) {
                const double value = std::strtod(shape.Attributes.at(coordinate).c_str(), nullptr);
                EXPECT_GE(value, 0.0) << coordinate;
                EXPECT_LE(value, 128.0) << coordinate;
            }
    }
    for (std::uint32_t colour : {RedFlowerColours.Petal, BlueFlowerColours.Petal, FlowerHeart, Roof, Wall, Door})
        EXPECT_TRUE(fills.contains(Hex(colour))) << Hex(colour);
}

}  // namespace
