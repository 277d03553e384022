// SPDX-License-Identifier: MIT
// lorvane-art: writes the board picture, its embedding as C++ source, and the
// program's icon. Run by the build; every run writes the same bytes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "art.h"

namespace {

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

bool WriteFile(const std::string& name, std::span<const char> bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "lorvane-art: cannot write " << name << "\n";
        return false;
    }
    return true;
}

bool WriteFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    return WriteFile(name, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string bmpName, sourceName, iconDir, svgName, icoName, rle8Name, rle8SourceName, programIcoName, maskableName;
    std::vector<int> iconSizes;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << Usage;
            return 0;
        }
        std::string* const name = option == "--bmp"            ? &bmpName
                                  : option == "--source"       ? &sourceName
                                  : option == "--icon-dir"     ? &iconDir
                                  : option == "--svg"          ? &svgName
                                  : option == "--ico"          ? &icoName
                                  : option == "--rle8-bmp"     ? &rle8Name
                                  : option == "--rle8-source"  ? &rle8SourceName
                                  : option == "--program-ico"  ? &programIcoName
                                  : option == "--maskable-png" ? &maskableName
                                                               : nullptr;
        if (name == nullptr && option != "--icon-size") {
            std::cerr << "lorvane-art: unknown option " << option << "\n" << Usage;
            return 2;
        }
        if (i + 1 >= argc) {
            std::cerr << "lorvane-art: missing value after " << option << "\n" << Usage;
            return 2;
        }
        const std::string value = argv[++i];
        if (name != nullptr) {
            *name = value;
            continue;
        }
        char* end = nullptr;
        const long size = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || size < 16 || size > 1024) {
            std::cerr << "lorvane-art: icon size must be 16 to 1024, not " << value << "\n";
            return 2;
        }
        iconSizes.push_back(static_cast<int>(size));
    }
    if (iconDir.empty() != iconSizes.empty()) {
        std::cerr << "lorvane-art: --icon-dir and --icon-size go together\n" << Usage;
        return 2;
    }
    if (bmpName.empty() && sourceName.empty() && iconDir.empty() && svgName.empty() && icoName.empty() &&
        rle8Name.empty() && rle8SourceName.empty() && programIcoName.empty() && maskableName.empty()) {
        std::cerr << Usage;
        return 2;
    }

    bool ok = true;
    if (!bmpName.empty() || !sourceName.empty()) {
        const std::vector<std::uint8_t> bmp = EncodeBmp(RenderBoardPicture());
        if (!bmpName.empty())
            ok = WriteFile(bmpName, bmp) && ok;
        if (!sourceName.empty()) {
            const std::string source = EmbedAsSource(bmp);
            ok = WriteFile(sourceName, std::span(source.data(), source.size())) && ok;
        }
    }
    if (!rle8Name.empty() || !rle8SourceName.empty()) {
        const std::vector<std::uint8_t> rle8 = EncodeBmpRle8(RenderBoardPicture());
        if (rle8.empty()) {
            std::cerr << "lorvane-art: the board picture has more than 256 colours\n";
            ok = false;
        } else {
            if (!rle8Name.empty())
                ok = WriteFile(rle8Name, rle8) && ok;
            if (!rle8SourceName.empty()) {
                const std::string source = EmbedAsSource(rle8);
                ok = WriteFile(rle8SourceName, std::span(source.data(), source.size())) && ok;
            }
        }
    }
    if (!programIcoName.empty()) {
        std::vector<TArtImage> images;
        for (int size : ProgramIconSizes)
            images.push_back(RenderIcon(size));
        ok = WriteFile(programIcoName, EncodeIco(images)) && ok;
    }
    for (int size : iconSizes)
        ok = WriteFile(iconDir + "/lorvane-" + std::to_string(size) + ".png", EncodePng(RenderIcon(size))) && ok;
    if (!maskableName.empty())
        ok = WriteFile(maskableName, EncodePng(RenderMaskableIcon(MaskableIconSize))) && ok;
    if (!svgName.empty()) {
        const std::string svg = RenderIconSvg();
        ok = WriteFile(svgName, std::span(svg.data(), svg.size())) && ok;
    }
    if (!icoName.empty()) {
        std::vector<TArtImage> images;
        for (int size : WindowsIconSizes)
            images.push_back(RenderIcon(size));
        ok = WriteFile(icoName, EncodeIco(images)) && ok;
    }
    return ok ? 0 : 1;
}
