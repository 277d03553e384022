// SPDX-License-Identifier: MIT
// lorvane-art: writes the board picture, its embedding as C++ source, and the
// program's icon. Run by the build; every run writes the same bytes.
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/art.h"

namespace {

// Parses the options into a TRequest, then renders, encodes and writes what was asked for.
// Encoders return whole files in memory, and WriteFile puts them on disk. A refused command line
// ends the run with status 2 before anything is written. Once writing has begun, a failure is only
// remembered in ok: the remaining outputs are still tried, and the run ends with status 1.
constexpr const char* Usage =
    "usage: lorvane-art [--bmp FILE] [--source FILE] [--icon-dir DIR --icon-size N ...] [--svg FILE] [--ico FILE]\n"
    "                  [--rle8-bmp FILE] [--rle8-source FILE] [--program-ico FILE] [--maskable-png FILE]\n"
    "  --bmp FILE      the board picture as a 24-bit Windows bitmap\n"
    "  --source FILE   C++ source defining StoredBoardPicture() as those bitmap bytes\n"
    "  --icon-dir DIR  the program's icon as DIR/lorvane-N.png for each --icon-size N\n"
    "  --icon-size N   one of the icon's sizes, 16 to 1024 pixels square; repeatable\n"
    "  --svg FILE      the icon as a scalable SVG drawing\n"
    "  --ico FILE      the icon as a Windows icon file of 16, 32, 48 and 256 pixels\n"
    "  --rle8-bmp FILE the board picture as an 8-bit run-length-encoded bitmap\n"
    "  --rle8-source FILE  C++ source defining StoredBoardPicture() as those run-length-encoded bytes\n"
    "  --program-ico FILE  the icon as a Windows icon file of 16, 32 and 48 pixels\n"
    "  --maskable-png FILE the icon on an opaque square that may be cut to any shape, 512 pixels\n";

// Replaces any file of that name. A failure is reported here, so callers only pass the result on.
bool WriteFile(const std::string& name, std::span<const char> bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches an error that shows
    // only then, such as a full disk. A failed open ends up there too, since the stream stays in
    // its failed state.
    file.close();
    if (!file) {
        std::cerr << "lorvane-art: cannot write " << name << "\n";
        return false;
    }
    return true;
}

bool WriteFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    // The same bytes viewed as char, which is what the stream's write takes; nothing is copied.
    return WriteFile(name, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The files a run is asked for; an empty name is a file not asked for.
struct TRequest {
    std::string BmpName, SourceName, IconDir, SvgName, IcoName, Rle8Name, Rle8SourceName, ProgramIcoName, MaskableName;
    // Kept in the order given, duplicates included; a repeated size just writes the same file
    // again.
    std::vector<int> IconSizes;

    // IconSizes is left out because ParseOptions first makes sure that sizes come only with an
    // IconDir.
    bool Empty() const
    {
        return BmpName.empty() && SourceName.empty() && IconDir.empty() && SvgName.empty() && IcoName.empty() &&
               Rle8Name.empty() && Rle8SourceName.empty() && ProgramIcoName.empty() && MaskableName.empty();
    }
};

// Reads the options into request; gives the exit status when the run ends
// here, for help or a refusal.
std::optional<int> ParseOptions(int argc, char** argv, TRequest& request)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Acts as soon as it is reached: a bad option before it is refused first, and one after it
        // is never looked at.
        if (option == "--help" || option == "-h") {
            std::cout << Usage;
            return 0;
        }
        // Null stands for two cases, "--icon-size" and an unknown option; the next test separates
        // them.
        std::string* const name = option == "--bmp"            ? &request.BmpName
                                  : option == "--source"       ? &request.SourceName
                                  : option == "--icon-dir"     ? &request.IconDir
                                  : option == "--svg"          ? &request.SvgName
                                  : option == "--ico"          ? &request.IcoName
                                  : option == "--rle8-bmp"     ? &request.Rle8Name
                                  : option == "--rle8-source"  ? &request.Rle8SourceName
                                  : option == "--program-ico"  ? &request.ProgramIcoName
                                  : option == "--maskable-png" ? &request.MaskableName
                                                               : nullptr;
        if (name == nullptr && option != "--icon-size") {
            std::cerr << "lorvane-art: unknown option " << option << "\n" << Usage;
            return 2;
        }
        if (i + 1 >= argc) {
            std::cerr << "lorvane-art: missing value after " << option << "\n" << Usage;
            return 2;
        }
        // The next argument is the value whatever it looks like, so "--bmp --help" names a file
        // "--help".
        const std::string value = argv[++i];
        // A file option given twice keeps the last name.
        if (name != nullptr) {
            *name = value;
            continue;
        }
        char* end = nullptr;
        const long size = std::strtol(value.c_str(), &end, 10);
        // The end pointer refuses trailing text such as "32px". A number too large for long comes
        // back as the largest long and fails the range test, so the cast to int below cannot lose
        // anything.
        if (value.empty() || *end != '\0' || size < 16 || size > 1024) {
            std::cerr << "lorvane-art: icon size must be 16 to 1024, not " << value << "\n";
            return 2;
        }
        request.IconSizes.push_back(static_cast<int>(size));
    }
    // True when exactly one of the two was given.
    if (request.IconDir.empty() != request.IconSizes.empty()) {
        std::cerr << "lorvane-art: --icon-dir and --icon-size go together\n" << Usage;
        return 2;
    }
    // Reached with no options at all, and also when the names given are empty strings.
    if (request.Empty()) {
        std::cerr << Usage;
        return 2;
    }
    return std::nullopt;
}

// The board picture in one encoding, as a file and as C++ source.
bool WriteBoardPicture(
    const std::vector<std::uint8_t>& bytes, const std::string& fileName, const std::string& sourceName)
{
    // In the lines below the write stands left of &&, so it runs even when ok is already false;
    // swapped round, one failure would skip the writes after it.
    bool ok = true;
    if (!fileName.empty())
        ok = WriteFile(fileName, bytes) && ok;
    if (!sourceName.empty()) {
        const std::string source = EmbedAsSource(bytes);
        ok = WriteFile(sourceName, std::span(source.data(), source.size())) && ok;
    }
    return ok;
}

// N is deduced from the array, so the lists of three and of four sizes share this code.
template <std::size_t N>
bool WriteIco(const std::string& name, const std::array<int, N>& sizes)
{
    std::vector<TArtImage> images;
    for (int size : sizes)
        images.push_back(RenderIcon(size));
    return WriteFile(name, EncodeIco(images));
}

}  // namespace

int main(int argc, char** argv)
{
    TRequest request;
    if (const std::optional<int> status = ParseOptions(argc, argv, request))
        return *status;

    bool ok = true;
    // One rendering and one encoding serve both the file and the source, so the two hold the same
    // bytes.
    if (!request.BmpName.empty() || !request.SourceName.empty())
        ok = WriteBoardPicture(EncodeBmp(RenderBoardPicture()), request.BmpName, request.SourceName) && ok;
    if (!request.Rle8Name.empty() || !request.Rle8SourceName.empty()) {
        const std::vector<std::uint8_t> rle8 = EncodeBmpRle8(RenderBoardPicture());
        // An empty result is the encoder's refusal; neither run-length output is written then, but
        // the icons below still are.
        if (rle8.empty()) {
            std::cerr << "lorvane-art: the board picture has more than 256 colours\n";
            ok = false;
        } else {
            ok = WriteBoardPicture(rle8, request.Rle8Name, request.Rle8SourceName) && ok;
        }
    }
    if (!request.ProgramIcoName.empty())
        ok = WriteIco(request.ProgramIcoName, ProgramIconSizes) && ok;
    // With the directory "out", size 32 goes to "out/lorvane-32.png". The directory must already
    // exist, as opening a file does not create it.
    for (int size : request.IconSizes)
        ok =
            WriteFile(request.IconDir + "/lorvane-" + std::to_string(size) + ".png", EncodePng(RenderIcon(size))) && ok;
    if (!request.MaskableName.empty())
        ok = WriteFile(request.MaskableName, EncodePng(RenderMaskableIcon(MaskableIconSize))) && ok;
    if (!request.SvgName.empty()) {
        const std::string svg = RenderIconSvg();
        ok = WriteFile(request.SvgName, std::span(svg.data(), svg.size())) && ok;
    }
    if (!request.IcoName.empty())
        ok = WriteIco(request.IcoName, WindowsIconSizes) && ok;
    return ok ? 0 : 1;
}
