// SPDX-License-Identifier: MIT
#include "picture/route_picture.h"

#include "artwork/board_picture.h"
#include "platform/bmp/bmp_reader.h"
#include "geometry/board_geometry.h"
#include "geometry/route_path.h"
#include "image/colour.h"
#include "image/png_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

// Draws the kept route as joined pen strokes over a pixel buffer, and can do so on a freshly
// decoded board picture to give a PNG in memory or on disk.
void DrawEvaluatedRoute(const TPixelBuffer& target)
{
    const std::uint32_t orange = 0xFF000000u | RgbOfColour(RouteOrange);
    const std::vector<TRouteVertex> polyline = RoutePolyline();
    // Each stroke needs two vertices, so the lone start point of an empty route draws nothing.
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const TRouteVertex from = polyline[i - 1], to = polyline[i];
        DrawPenLine(target, RoutePenWidth, orange, from.X, from.Y, to.X, to.Y);
    }
}

std::vector<std::uint8_t> EvaluatedRoutePng()
{
    TBitmapPixels picture = DecodeBitmap(StoredBoardPicture());
    DrawEvaluatedRoute({picture.Pixels.data(), picture.Width, picture.Height});
    return EncodePngPixels(picture.Width, picture.Height, picture.Pixels);
}

std::string WriteEvaluatedRoutePng(const std::string& fileName)
{
    const std::vector<std::uint8_t> png = EvaluatedRoutePng();
    // A u8string makes the path read the bytes as UTF-8 whatever the system's own encoding.
    const std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a late write failure shows up only after it.
    if (file)
        file.close();
    if (file)
        return {};
    return errno != 0 ? std::strerror(errno) : "the file could not be written";
}
