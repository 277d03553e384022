// SPDX-License-Identifier: MIT
// Any bytes either decode to a whole picture of sane size or raise one of the
// bitmap errors; anything else (a crash, another exception, a short picture)
// is a fault.
#include "platform/bmp/bmp_reader.h"
#include "platform/files/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const TBitmapPixels picture = DecodeBitmap({data, size});
        if (picture.Width < 1 || picture.Width > 16384 || picture.Height < 1 || picture.Height > 16384 ||
            picture.Pixels.size() != std::size_t(picture.Width) * std::size_t(picture.Height))
            std::abort();
        for (const std::uint32_t pixel : picture.Pixels)
            if (pixel >> 24 != 0xFF)
                std::abort();
    } catch (const EStreamReadError&) {
    } catch (const EInvalidBitmap&) {
    }
    return 0;
}
