/*
 * Refuses every bitmap: both functions throw without reading any data.
 */
#include "bmp_reader.h"

#include "errors.h"

TBitmapPixels DecodeBitmap(std::span<const std::uint8_t>)
{
    throw EInvalidBitmap();
}

TBitmapPixels ReadBitmapFile(const std::string& fileName)
{
    throw EFileOpenError(fileName);
}
