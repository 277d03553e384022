// lorvane-art: writes the board picture, its embedding as C++ source, and the
// program's icon. Run by the build; every run writes the same bytes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "art.h"

namespace {

constexpr const char* Usage =
    "usage: lorvane-art [--bmp FILE] [--source FILE] [--icon FILE] [--icon-size N]\n"
    "  --bmp FILE      the board picture as a 24-bit Windows bitmap\n"
    "  --source FILE   C++ source defining BoardPictureBmp with those bitmap bytes\n"
    "  --icon FILE     the program's icon as a PNG\n"
    "  --icon-size N   the icon's width and height, 16 to 1024 (default 128)\n";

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
    std::string bmpName, sourceName, iconName;
    int iconSize = 128;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (option != "--bmp" && option != "--source" && option != "--icon" && option != "--icon-size") {
            std::cerr << "lorvane-art: unknown option " << option << "\n" << Usage;
            return 2;
        }
        if (i + 1 >= argc) {
            std::cerr << "lorvane-art: missing value after " << option << "\n" << Usage;
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--bmp") {
            bmpName = value;
        } else if (option == "--source") {
            sourceName = value;
        } else if (option == "--icon") {
            iconName = value;
        } else if (option == "--icon-size") {
            char* end = nullptr;
            const long size = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || size < 16 || size > 1024) {
                std::cerr << "lorvane-art: icon size must be 16 to 1024, not " << value << "\n";
                return 2;
            }
            iconSize = static_cast<int>(size);
        }
    }
    if (bmpName.empty() && sourceName.empty() && iconName.empty()) {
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
    if (!iconName.empty())
        ok = WriteFile(iconName, EncodePng(RenderIcon(iconSize))) && ok;
    return ok ? 0 : 1;
}
