// SPDX-License-Identifier: MIT
// Loading the board picture against merely reading its file: the decoding
// should cost no more than the read itself.
#include "platform/bmp/bmp_reader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A 455 x 452 24-bit file like the board picture, in a directory of its own
// that goes away when the program ends.
class TBenchFile {
public:
    TBenchFile()
    {
        std::random_device random;
        Dir = std::filesystem::temp_directory_path() / ("lorvane-bmp-bench-" + std::to_string(random()));
        std::filesystem::create_directory(Dir);
        Path = (Dir / "kucica.bmp").string();

        const std::uint32_t width = 455, height = 452, stride = (width * 3 + 3) / 4 * 4;
        std::vector<std::uint8_t> bytes(54 + std::size_t(stride) * height);
        const auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = std::uint8_t(v >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, std::uint32_t(bytes.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, width);
        put32(22, height);
        put32(26, 1 | 24 << 16);  // planes, bits per pixel
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width * 3; ++x)
                bytes[54 + y * stride + x] = std::uint8_t(x * 7 + y * 3);
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ~TBenchFile() { std::filesystem::remove_all(Dir); }

    std::filesystem::path Dir;
    std::string Path;
};

const std::string& BenchFile()
{
    static const TBenchFile file;
    return file.Path;
}

void BM_ReadBitmapFile(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        TBitmapPixels picture = ReadBitmapFile(path);
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
}
BENCHMARK(BM_ReadBitmapFile);

void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PlainRead);

}  // namespace
