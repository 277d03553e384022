// SPDX-License-Identifier: MIT
// "Calc" in the real window on the Windows controls, in-process: reload the
// picture, evaluate, draw, show the score. A plain timing loop; prints the
// median and the spread of single presses. With "--huge" after the count of
// presses, also "Calc" after 10 MiB of text, and the paste of it against a
// bare box's; the box lays a long line out in time that grows with the square
// of its length, so the one-line case takes its size in KiB as the next
// argument.
#include "app/Drawing.h"
#include "app/Unit1.h"
#include "platform/application.h"
#include "platform/bmp/bmp_reader.h"
#include "evaluation/evaluation.h"
#include "platform/files/whole_file.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double WorkingSetMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize) / (1 << 20);
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Text of about `size` characters before the example, which reading passes
// over to reach it: short lines without a cell (kind 0), empty lines (1), or
// one line (2).
std::wstring TextBeforeTheExample(std::size_t size, int kind)
{
    const std::wstring piece = kind == 0 ? L"nop, qrs, tuv, wxyz\r\n" : kind == 1 ? L"\r\n" : L"nop, qrs, tuv, wxyz; ";
    std::wstring text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += piece;
    if (kind == 2)
        text += L"\r\n";
    return text + L"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\r\ni7, h7, g7\r\n";
}

// Pastes the text into the box over whatever it holds, until painted.
double Paste(HWND edit, const std::wstring& text)
{
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(copy)));
    GlobalUnlock(copy);
    OpenClipboard(edit);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, copy);
    CloseClipboard();
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const auto start = Clock::now();
    SendMessageW(edit, WM_PASTE, 0, 0);
    UpdateWindow(edit);
    PumpMessages();
    return MillisecondsSince(start);
}

// The same paste into a bare box of the system's, as big as the route box,
// with the same styles and font and its limit lifted so that it holds the
// text, and with the focus, as a box a user pastes into has: the box shows
// its caret at the end of the text then, as the route box does.
double PasteIntoBareBox(HWND form, HFONT font, const std::wstring& text)
{
    const HWND focus = GetFocus();
    const HWND bare = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LEFT, 512, 24, 481, 457,
        form, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bare, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(bare, EM_SETLIMITTEXT, 0, 0);
    SetFocus(bare);
    const double ms = Paste(bare, text);
    DestroyWindow(bare);
    SetFocus(focus);
    return ms;
}

// "Calc" on the example after 10 MiB of each kind (one line: `oneLineKiB`): the paste against the
// bare box's, the first press and the median of later ones, and the memory
// the text takes.
void CalcAfterHugeTexts(TForm1& form, std::size_t oneLineKiB)
{
    const auto memo = static_cast<HWND>(form.Memo1->NativeHandle());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0));
    for (int kind = 0; kind < 3; ++kind) {
        const std::size_t size = kind == 2 ? oneLineKiB << 10 : std::size_t{10} << 20;
        const std::wstring text = TextBeforeTheExample(size, kind);
        const double bareMs = PasteIntoBareBox(static_cast<HWND>(form.NativeHandle()), font, text);
        SetWindowTextW(memo, L"");
        const double before = WorkingSetMiB();
        const double pasteMs = Paste(memo, text);
        const double keptMiB = WorkingSetMiB() - before;
        auto start = Clock::now();
        form.Button1Click();
        const double firstMs = MillisecondsSince(start);
        std::vector<double> ms;
        for (int i = 0; i < 9; ++i) {
            start = Clock::now();
            form.Button1Click();
            ms.push_back(MillisecondsSince(start));
        }
        std::sort(ms.begin(), ms.end());
        start = Clock::now();
        (void)form.Memo1->WholeText();
        const double wholeMs = MillisecondsSince(start);
        start = Clock::now();
        (void)EvaluateRoute(form.Memo1->Lines.Reader());
        const double readMs = MillisecondsSince(start);
        const double textMiB = static_cast<double>(text.size()) * 2 / (1 << 20);
        std::printf(
            "Calc after %5zu KiB, %-13s first %6.1f ms, median %6.1f ms, score %s; paste %8.0f ms, bare box %8.0f ms; "
            "memory after the paste %.1f times the text; whole text %.1f ms, reading %.1f ms\n",
            size >> 10,
            kind == 0   ? "short lines:"
            : kind == 1 ? "empty lines:"
                        : "one line:",
            firstMs, ms[ms.size() / 2], form.Edit1->Text().c_str(), pasteMs, bareMs, keptMiB / textMiB, wholeMs,
            readMs);
    }
    form.OnCreate();
}

}  // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::stoi(argv[1])) : 500;

    const auto dir =
        std::filesystem::temp_directory_path() /
        ("lorvane-calc-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(LORVANE_PICTURE_FILE, dir / "kucica.bmp");
    std::filesystem::current_path(dir);

    auto form = std::make_unique<TForm1>();
    form->OnCreate();
    form->Show();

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
        const auto at = [&micros](double q) {
            return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
        };
        std::printf("%-28s median %7.0f us, min %7.0f us, 90th percentile %7.0f us (%d runs)\n", name, at(0.5),
            micros.front(), at(0.9), runs);
    };
    time("Calc (example route)", [&] { form->Button1Click(); });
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
    const TFileBytes bytes = ReadWholeFile("kucica.bmp");
    time("  decoding, new pixels", [&bytes] { (void)DecodeBitmap(bytes.View()); });
    time("  bitmap from bytes", [&bytes] { (void)TBitmap::FromFileBytes(bytes.View()); });
    time("  repaint of the picture", [&] { form->Image1->Repaint(); });
    time("  repaint of the score", [&] { form->Edit1->Repaint(); });
    if (argc > 2 && std::string(argv[2]) == "--huge")
        CalcAfterHugeTexts(*form, argc > 3 ? std::stoul(argv[3]) : 256);

    form.reset();
    std::filesystem::current_path(dir.parent_path());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    Application->Finalize();
    return scored ? 0 : 1;
}
