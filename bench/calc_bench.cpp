// SPDX-License-Identifier: MIT
// "Calc" in the real window, offscreen: reload the picture, evaluate, draw,
// show the score; the same with a huge text in the route box, and the box's
// own paste, scrolling and typing with it. And the picture load alone against
// a plain read of the same file into memory.
#include "app/Unit1.h"
#include "platform/application.h"
#include "evaluation/evaluation.h"
#include "platform/qt/qt_access.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

std::unique_ptr<TForm1> Form;

// Kibibytes from /proc/self/status: "VmRSS" now, "VmHWM" the peak since the last reset.
double StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1));
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of the whole process, which other programs on a busy
// machine do not stretch as they stretch the wall clock.
double ProcessorMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One "Calc": its wall and processor time, its peak memory above where it
// started, and what it leaves.
struct TCalcCost {
    double ms = 0;
    double cpuMs = 0;
    double peakAddedKiB = 0;
    double keptAddedKiB = 0;
};

TCalcCost MeasureCalc()
{
    TCalcCost cost;
    const double before = StatusKiB("VmRSS:");
    ResetPeak();
    const double cpuStart = ProcessorMilliseconds();
    const auto start = Clock::now();
    Form->Button1Click();
    cost.ms = MillisecondsSince(start);
    cost.cpuMs = ProcessorMilliseconds() - cpuStart;
    cost.peakAddedKiB = StatusKiB("VmHWM:") - before;
    cost.keptAddedKiB = StatusKiB("VmRSS:") - before;
    return cost;
}

void BM_Calc(benchmark::State& state)
{
    const TCalcCost first = MeasureCalc();
    for (auto _ : state)
        Form->Button1Click();
    state.counters["peak_added_KiB"] = first.peakAddedKiB;
    state.counters["kept_added_KiB"] = first.keptAddedKiB;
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

// A megabyte in the route box without a cell to stop the reading: every
// line is laid out and read at every "Calc".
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

// Route-like text of about `size` bytes: the example's cells over and over,
// either as the example's two short lines or as lines of about 4 KiB that
// wrap over some 90 displayed lines each. Reading stops at the third g7, in
// the first few lines.
QString RouteText(std::size_t size, bool longLines)
{
    const QString cells = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7, ";
    QString line;
    if (longLines)
        while (line.size() < 4096)
            line += cells;
    else
        line = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7";
    line += QLatin1Char('\n');
    QString text;
    text.reserve(static_cast<qsizetype>(size + static_cast<std::size_t>(line.size())));
    while (static_cast<std::size_t>(text.size()) < size)
        text += line;
    return text;
}

QPlainTextEdit& Memo() { return *static_cast<QPlainTextEdit*>(QtWidget(*Form->Memo1)); }

void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

// Pastes the text into the emptied box as a user does, and waits until the
// box has painted it.
double PasteInto(QPlainTextEdit& box, const QString& text)
{
    box.setFocus();
    box.clear();
    QApplication::clipboard()->setText(text);
    const auto start = Clock::now();
    box.paste();
    QCoreApplication::processEvents();
    box.viewport()->repaint();
    const double ms = MillisecondsSince(start);
    QApplication::clipboard()->clear();
    return ms;
}

double Paste(const QString& text) { return PasteInto(Memo(), text); }

// What the box holds, so that the repetitions of a benchmark share one paste:
// a paste of 100 MiB of short lines is slow to make.
struct THugeText {
    std::size_t size = 0;
    bool longLines = false;
    double pasteMs = 0;
    TCalcCost firstCalc;
};
THugeText Held;

// Puts the text in the box unless it is there already; true when it pasted.
bool Hold(std::size_t size, bool longLines)
{
    if (Held.size == size && Held.longLines == longLines)
        return false;
    Held = THugeText();
    Held.size = size;
    Held.longLines = longLines;
    Held.pasteMs = Paste(RouteText(size, longLines));
    return true;
}

// "Calc" with the route box holding args[0] MiB of route-like text, short
// lines (args[1] = 0) or long wrapping ones (1). The first "Calc" after the
// paste is measured apart, with the memory it adds: its peak above where it
// started, and what stays after it.
void BM_CalcHugeText(benchmark::State& state)
{
    if (Hold(static_cast<std::size_t>(state.range(0)) << 20, state.range(1) != 0)) {
        Held.firstCalc = MeasureCalc();
    }
    for (auto _ : state)
        Form->Button1Click();
    if (Form->Edit1->Text() != "18")
        state.SkipWithError("the route did not score 18");
    state.counters["paste_ms"] = Held.pasteMs;
    state.counters["first_calc_ms"] = Held.firstCalc.ms;
    state.counters["first_calc_cpu_ms"] = Held.firstCalc.cpuMs;
    state.counters["peak_added_KiB"] = Held.firstCalc.peakAddedKiB;
    state.counters["kept_added_KiB"] = Held.firstCalc.keptAddedKiB;
}
BENCHMARK(BM_CalcHugeText)
    ->ArgsProduct({{10, 100}, {0, 1}})
    ->ArgNames({"MiB", "long"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The box itself with 10 MiB in it: a jump to the end, a page down, the
// scroll bar dragged to the middle, and a character typed in the middle of
// the text, each until painted.
void BM_EditHugeText(benchmark::State& state)
{
    Hold(std::size_t{10} << 20, state.range(0) != 0);
    QPlainTextEdit& memo = Memo();
    const auto painted = [&memo](auto&& step) {
        const auto start = Clock::now();
        step();
        QCoreApplication::processEvents();
        memo.viewport()->repaint();
        return MillisecondsSince(start);
    };
    double end = 0, page = 0, type = 0, scroll = 0;
    for (auto _ : state) {
        end += painted([&] { Press(memo, Qt::Key_End, Qt::ControlModifier); });
        painted([&] { Press(memo, Qt::Key_Home, Qt::ControlModifier); });
        page += painted([&] { Press(memo, Qt::Key_PageDown); });
        scroll += painted([&] { memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum() / 2); });
        painted([&] {
            QTextCursor cursor(memo.document());
            cursor.setPosition(memo.document()->characterCount() / 2);
            memo.setTextCursor(cursor);
        });
        type += painted([&] { Press(memo, Qt::Key_X, Qt::NoModifier, "x"); });
        painted([&] { Press(memo, Qt::Key_Backspace); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to_end_ms"] = end / n;
    state.counters["page_down_ms"] = page / n;
    state.counters["scroll_to_middle_ms"] = scroll / n;
    state.counters["type_ms"] = type / n;
}
BENCHMARK(BM_EditHugeText)
    ->ArgNames({"long"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Text of about `size` bytes before the example, which reading passes over
// to reach it: short lines without a cell (kind 0), empty lines (1), or one
// line (2).
QString TextBeforeTheExample(std::size_t size, int kind)
{
    const QString piece = kind == 0   ? QStringLiteral("nop, qrs, tuv, wxyz\n")
                          : kind == 1 ? QStringLiteral("\n")
                                      : QStringLiteral("nop, qrs, tuv, wxyz; ");
    QString text;
    text.reserve(static_cast<qsizetype>(size) + 64);
    while (static_cast<std::size_t>(text.size()) < size)
        text += piece;
    if (kind == 2)
        text += QLatin1Char('\n');
    return text + QStringLiteral("g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n");
}

// A bare text box of the toolkit's own, as big as the route box, in its font
// and wrapping at its width, to paste the same text into: the time, and the
// memory it holds after the paste.
struct TBarePaste {
    double ms = 0;
    double keptKiB = 0;
};
TBarePaste PasteIntoBareBox(const QString& text)
{
    const double before = StatusKiB("VmRSS:");
    QPlainTextEdit bare;
    bare.setGeometry(0, 0, 481, 457);
    bare.setFont(Memo().font());
    bare.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bare.show();
    QCoreApplication::processEvents();
    const double ms = PasteInto(bare, text);
    return {ms, StatusKiB("VmRSS:") - before};
}

// "Calc" on the example after args[0] MiB of text of kind args[1] (see
// TextBeforeTheExample); the paste into the route box against the same paste
// into a bare box, and the memory the route box keeps for the text.
void BM_CalcAfterHugeText(benchmark::State& state)
{
    const QString text =
        TextBeforeTheExample(static_cast<std::size_t>(state.range(0)) << 20, static_cast<int>(state.range(1)));
    Held = THugeText();  // the route box's text is replaced
    const double before = StatusKiB("VmRSS:");
    ResetPeak();
    const double pasteMs = Paste(text);
    const double keptKiB = StatusKiB("VmRSS:") - before;
    const double peakKiB = StatusKiB("VmHWM:") - before;
    const TBarePaste bare = PasteIntoBareBox(text);
    const TCalcCost first = MeasureCalc();
    for (auto _ : state)
        Form->Button1Click();
    if (Form->Edit1->Text() != "18")
        state.SkipWithError("the route did not score 18");
    auto t0 = Clock::now();
    (void)Form->Memo1->WholeText();
    state.counters["whole_text_ms"] = MillisecondsSince(t0);
    t0 = Clock::now();
    (void)EvaluateRoute(Form->Memo1->Lines.Reader());
    state.counters["read_ms"] = MillisecondsSince(t0);
    const double textKiB = static_cast<double>(text.size()) * 2 / 1024;  // as UTF-16
    state.counters["paste_ms"] = pasteMs;
    state.counters["bare_paste_ms"] = bare.ms;
    state.counters["bare_kept_per_text"] = bare.keptKiB / textKiB;
    state.counters["first_calc_ms"] = first.ms;
    state.counters["paste_kept_per_text"] = keptKiB / textKiB;
    state.counters["paste_peak_per_text"] = peakKiB / textKiB;
    state.counters["calc_peak_added_KiB"] = first.peakAddedKiB;
    Form->OnCreate();
}
BENCHMARK(BM_CalcAfterHugeText)
    ->ArgsProduct({{10}, {0, 1, 2}})
    ->ArgNames({"MiB", "kind"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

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
