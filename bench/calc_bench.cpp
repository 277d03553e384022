// "Calc" in the real window, offscreen: reload the picture, evaluate, draw,
// show the score. And the picture load alone against a plain read of the
// same file into memory.
#include "Unit1.h"
#include "application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

std::unique_ptr<TForm1> Form;

void BM_Calc(benchmark::State& state)
{
    for (auto _ : state)
        Form->Button1Click();
    if (Form->Edit1->Text() != "18")
        state.SkipWithError("the example did not score 18");
}
BENCHMARK(BM_Calc)->Unit(benchmark::kMicrosecond);

void BM_LoadPicture(benchmark::State& state)
{
    for (auto _ : state)
        Form->Image1->Picture().LoadFromFile("kucica.bmp");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size("kucica.bmp")));
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in("kucica.bmp", std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size("kucica.bmp"));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size("kucica.bmp")));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

// A megabyte pasted into the route box: the lines as displayed are laid out
// and read whole at every "Calc".
void BM_CalcPastedMegabyte(benchmark::State& state)
{
    Form->Memo1->Lines.Clear();
    const std::string line = "nop, qrs, tuv, wxyz; nop, qrs, tuv, wxyz; nop, qrs";
    for (std::size_t size = 0; size < (1u << 20); size += line.size() + 1)
        Form->Memo1->Lines.Add(line);
    for (auto _ : state)
        Form->Button1Click();
    state.SetBytesProcessed(state.iterations() * (1 << 20));
    Form->OnCreate();
}
BENCHMARK(BM_CalcPastedMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);

    const auto dir = std::filesystem::temp_directory_path() / ("lorvane-calc-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(LORVANE_PICTURE_FILE, dir / "kucica.bmp");
    std::filesystem::current_path(dir);

    Form = std::make_unique<TForm1>();
    Form->OnCreate();
    Form->Show();
    benchmark::RunSpecifiedBenchmarks();

    Form.reset();
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    Application->Finalize();
    return 0;
}
