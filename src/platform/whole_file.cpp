#include "whole_file.h"

#include "errors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The largest picture's pixels, with room for headers, palette and gaps.
constexpr std::uintmax_t MaxFileSize = (std::uintmax_t{1} << 30) + (std::uintmax_t{1} << 20);

}  // namespace

TFileBytes ReadWholeFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);  // fails for a directory too
    if (!in || error)
        throw EFileOpenError(fileName);

    TFileBytes file;
    file.Size = static_cast<std::size_t>(std::min(size, MaxFileSize));
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(file.Size);
    in.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(file.Size));
    file.Size = static_cast<std::size_t>(in.gcount());  // a file cut since it was measured reads short
    file.Data = std::move(buffer);
    return file;
}
