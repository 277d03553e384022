// SPDX-License-Identifier: MIT
// "Calc" in the real window on the Windows controls, in-process: reload the
// picture, evaluate, draw, show the score. A plain timing loop; prints the
// median and the spread of single presses.
#include "Drawing.h"
#include "Unit1.h"
#include "application.h"
#include "bmp_reader.h"
#include "evaluation.h"
#include "whole_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Exits with 1 when the example did not score 18, though the timings are still printed.
int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    // At least one run, so the sorted list below is never empty; 0 or a negative argument counts
    // as 1.
    const int runs = argc > 1 ? std::max(1, std::stoi(argv[1])) : 500;

    const auto dir =
        std::filesystem::temp_directory_path() /
        ("lorvane-calc-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(LORVANE_PICTURE_FILE, dir / "kucica.bmp");
    // The relative name kucica.bmp in the steps below resolves to the copy made here.
    std::filesystem::current_path(dir);

    auto form = std::make_unique<TForm1>();
    form->OnCreate();
    form->Show();

    // Twenty untimed presses first, so that first-use costs stay out of the figures.
    for (int i = 0; i < 20; ++i)
        form->Button1Click();
    const auto time = [runs](const char* name, const auto& step) {
        std::vector<double> micros;
        micros.reserve(static_cast<std::size_t>(runs));
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            step();
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(micros.begin(), micros.end());
        // The index is rounded down: with 500 runs at(0.5) reads element 249 (0.5 * 499 = 249.5)
        // and at(0.9) element 449.
        const auto at = [&micros](double q) {
            return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
        };
        std::printf("%-28s median %7.0f us, min %7.0f us, 90th percentile %7.0f us (%d runs)\n", name, at(0.5),
            micros.front(), at(0.9), runs);
    };
    time("Calc (example route)", [&] { form->Button1Click(); });
    // Read before the score text step below, which writes 18 into the same box and would hide a
    // wrong result.
    const bool scored = form->Edit1->Text() == "18";
    if (!scored)
        std::printf("the example did not score 18\n");
    // Its parts, to see where the time goes.
    time("  picture load", [&] { form->Image1->Picture().LoadFromFile("kucica.bmp"); });
    time("  reading the route", [&] { (void)EvaluateRoute(form->Memo1->Lines.Reader()); });
    time("  drawing the route", [&] { DrawRoute(*form->Image1); });
    time("  score text", [&] { form->Edit1->SetText("18"); });
    // Fresh memory for each read, unlike the picture load.
    time("  file read, new buffer", [] { (void)ReadWholeFile("kucica.bmp"); });
    // Read once outside the timing, so the next two steps cost decoding without file access.
    const TFileBytes bytes = ReadWholeFile("kucica.bmp");
    time("  decoding, new pixels", [&bytes] { (void)DecodeBitmap(bytes.View()); });
    time("  bitmap from bytes", [&bytes] { (void)TBitmap::FromFileBytes(bytes.View()); });
    time("  repaint of the picture", [&] { form->Image1->Repaint(); });
    time("  repaint of the score", [&] { form->Edit1->Repaint(); });

    // The form goes before Finalize, and the process leaves the directory before deleting it,
    // since Windows does not remove a process's current directory.
    form.reset();
    std::filesystem::current_path(dir.parent_path());
    std::error_code ignored;
    // A failed removal must not throw past Finalize.
    std::filesystem::remove_all(dir, ignored);
    Application->Finalize();
    return scored ? 0 : 1;
}
