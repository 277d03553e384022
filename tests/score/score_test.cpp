// SPDX-License-Identifier: MIT
#include "platform/files/errors.h"
#include "cli/json.h"
#include "score/report.h"
#include "score/route_source.h"
#include "score/score.h"
#include "platform/files/whole_file.h"
#include "../support/open_failure.h"
#include "score_run.h"
#include "../support/test_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// LoopPoints gives one number for each cell up to, but not including, the closing g7. The example
// has 13 entries and so 12 points: 0+1+1+4+1+1+3+1+3+1+1+1 = 18. Checking the sum against the
// report's own Score ties the two figures together, so a change to one scoring path that misses
// the other fails here.
TEST(ScoreReason, LoopPointsAddUpToTheScore)
{
    const TRouteReport report = DescribeRoute(Example);
    const std::vector<int> points = LoopPoints(report);
    EXPECT_EQ(points, (std::vector<int>{0, 1, 1, 4, 1, 1, 3, 1, 3, 1, 1, 1}));
    EXPECT_EQ(std::accumulate(points.begin(), points.end(), 0), report.Score);

    // Without a scoring loop there are no points to share out, and the list is empty rather than
    // filled with zeros. One route never leaves g7; the other jumps from f7 to f9.
    EXPECT_TRUE(LoopPoints(DescribeRoute("g7")).empty());
    EXPECT_TRUE(LoopPoints(DescribeRoute("g7, f7, f9")).empty());
}

TEST(ScoreJson, StringEscaping)
{
    struct Case {
        // A view rather than a C string, because one case starts with a NUL byte. That case passes
        // its length, 4, explicitly; without it the view would end before the first byte.
        std::string_view text;
        std::string_view json;
    };
    // clang-format off
    const Case cases[] = {
        {"", R"("")"},
        {"routes/a b.txt", R"("routes/a b.txt")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string_view("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb8", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb8\""},
        {"a\xffz", R"("a\ufffdz")"},
        {"\xc3", R"("\ufffd")"},                     // cut off at the end
        {"\xe2\x82", R"("\ufffd\ufffd")"},           // cut off at the end
        {"\xc0\xaf", R"("\ufffd\ufffd")"},           // overlong "/"
        {"\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"}, // overlong "/"
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"}, // a surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // above U+10FFFF
        {"\x80x", R"("\ufffdx")"},                   // a lone continuation byte
    };
    // clang-format on
    for (const Case& c : cases) {
        // The trace shows the expected JSON, not the input, since the input may hold control bytes
        // or broken UTF-8 that would garble the failure message.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

// The route's lines reach the reader with only their route characters, cut
// after RouteCharactersRead of them, so a line of any length costs a few
// hundred bytes; the reading must be what it is over the whole text.
TEST(ScoreSource, LongLinesReadAsTheWhole)
{
    std::string everyCell;  // a1 to m13, row by row: every cell once, then a1 again
    // Rows and columns count from 1, so the loops run to BoardSize inclusive. Starting from 0
    // would ask CellName for cells off the board.
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            everyCell += CellName(row, col) + " ";
    // Two kinds of bulk, a mebibyte each: 'a' is a row letter and survives the filter, so it tests
    // the cut, while 'x' is dropped and must not use up the allowance for route characters.
    const std::string routeCharacters(std::size_t{1} << 20, 'a');
    const std::string dropped(std::size_t{1} << 20, 'x');
    struct TCase {
        const char* Name;
        std::string Text;
    };
    const TCase cases[] = {
        {"every cell, then one too many", everyCell + "a1 a2" + routeCharacters + "\n"},
        {"a long run of row letters", "g7 f7 " + std::string(std::size_t{1} << 16, 'm') + "\ng8"},
        {"a long line of dropped bytes before the route", dropped + "\n" + std::string(Example)},
        {"dropped bytes around the cells", "g7," + dropped + "f7" + dropped + "g7" + dropped},
        {"a long run of digits", "g7 " + std::string(std::size_t{1} << 20, '1')},
        {"ten thousand cells of a line",
            [] {
                // Built in a loop and called in place: 10,000 turns of 12 characters make one line
                // of 120,000 characters with no line break, made of valid cell names throughout.
                std::string text;
                for (int i = 0; i < 10000; ++i)
                    text += "g7 f7 f8 g8 ";
                return text;
            }()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The reference result comes from the text in one piece; the same text then goes through a
        // stream and TRouteSource. The two reports are compared field by field, so no expected
        // score has to be written into the cases.
        const TRouteReport whole = DescribeRoute(c.Text);
        std::istringstream in(c.Text);
        TRouteSource source;
        source.StartStream(in);
        std::size_t longest = 0;
        // The callback hands lines on unchanged and returns NextLine's answer, which tells
        // DescribeRoute whether to go on. In passing it records the longest line seen, for the
        // bound checked at the end.
        const TRouteReport pieces = DescribeRoute([&](std::string& line) {
            const bool more = source.NextLine(line);
            longest = std::max(longest, line.size());
            return more;
        });
        EXPECT_EQ(pieces.Score, whole.Score);
        // This has to be an assertion that ends the test: the loop below indexes pieces.Steps by
        // the size of whole.Steps and would run past the end if the piecewise reading found fewer
        // cells.
        ASSERT_EQ(pieces.Steps.size(), whole.Steps.size());
        for (std::size_t i = 0; i < whole.Steps.size(); ++i) {
            EXPECT_EQ(pieces.Steps[i].Row, whole.Steps[i].Row);
            EXPECT_EQ(pieces.Steps[i].Col, whole.Steps[i].Col);
        }
        // The place and cause of a stop must agree too. A cut line could give the same score and
        // still report another line or cell.
        EXPECT_EQ(pieces.Trace.Stop, whole.Trace.Stop);
        EXPECT_EQ(pieces.Trace.StopLine, whole.Trace.StopLine);
        EXPECT_EQ(pieces.Trace.StopRow, whole.Trace.StopRow);
        EXPECT_EQ(pieces.Trace.StopCol, whole.Trace.StopCol);
        EXPECT_EQ(pieces.Trace.Break, whole.Trace.Break);
        // Equal reports alone would also come from a source that kept whole lines in memory. This
        // bound is what shows that the long lines were really cut.
        EXPECT_LE(longest, RouteCharactersRead);
    }
}

// A route that breaks a rule is a result, not an error: f7 to f9 is a jump, so the second file
// scores 0, the status stays ScoreExitOk and nothing goes to the error stream.
TEST_F(ScoreRun, PlainLinePerFile)
{
    const std::string good = Write("good.txt", Example);
    const std::string bad = Write("bad.txt", "g7, f7, f9");
    EXPECT_EQ(Run({good, bad}), ScoreExitOk);
    EXPECT_EQ(out_, good + ": 18\n" + bad + ": 0\n");
    EXPECT_EQ(err_, "");
}

TEST_F(ScoreRun, ExitStatuses)
{
    const std::string good = Write("good.txt", Example);
    // The two-line message is the same for the unrecognized options below, so it is built from the
    // option's full text, including a value such as "=yes".
    const auto unrecognized = [](const std::string& option) {
        return "lorvane-score: unrecognized option '" + option +
               "'\nTry 'lorvane-score --help' for more information.\n";
    };
    struct Case {
        std::vector<std::string> args;
        // Written as plain numbers in the cases, so that the values a calling script sees are
        // pinned and not merely the names of the constants.
        int status;
        std::string out;
        std::string err;
    };
    // Several rules of order show here. An unreadable file does not stop the others, yet the
    // status becomes 2. A bad option prevents scoring even when a good file comes before it, as in
    // {good, "-x"}. --help and --version win over what follows them. After "--" an argument is a
    // file name, even "--help".
    const Case cases[] = {
        {{good}, 0, good + ": 18\n", ""},
        {{Path("missing.txt"), good}, 2, good + ": 18\n",
            "lorvane-score: " + Path("missing.txt") + ": " + OpenFailure(Path("missing.txt")) + "\n"},
        {{good, folder_.Path().string(), good}, 2, good + ": 18\n" + good + ": 18\n",
            "lorvane-score: " + folder_.Path().string() + ": " + OpenFailure(folder_.Path().string()) + "\n"},
        {{"--frob", good}, 2, "", unrecognized("--frob")},
        {{good, "-x"}, 2, "", unrecognized("-x")},
        {{"--explain=yes"}, 2, "", unrecognized("--explain=yes")},
        {{"--version=2"}, 2, "", unrecognized("--version=2")},
        {{"--help"}, 0, std::string(ScoreUsage), ""},
        {{"--version", "--frob"}, 0, "lorvane-score " LORVANE_VERSION "\n", ""},
        {{"-h", Path("missing.txt")}, 0, std::string(ScoreUsage), ""},
        {{"--", "--help"}, 2, "", "lorvane-score: --help: " + OpenFailure("--help") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_, c.out);
        EXPECT_EQ(err_, c.err);
    }
}

TEST_F(ScoreRun, OutputThatCannotBeWritten)
{
    const std::string good = Write("good.txt", Example);
    // Both ways of producing output are tried, a score and the usage text, since each must notice
    // the failed write. The views point into good, which therefore has to outlive the loop.
    for (const std::vector<std::string_view>& args :
        {std::vector<std::string_view>{good}, std::vector<std::string_view>{"--help"}}) {
        SCOPED_TRACE(args.front());
        std::istringstream in;
        std::ostream out(nullptr);  // every write fails
        std::ostringstream err;
        // Failed writes set no exception on this stream, so the program has to look at the
        // stream's state to find out. If it did not, the status would claim success although
        // nothing was written.
        EXPECT_EQ(RunScore(args, {in, out, err}), ScoreExitFailure);
        EXPECT_EQ(err.str(), "lorvane-score: the output could not be written\n");
    }
}

// Standard input that cannot be read is named, with why, and the other FILEs are still scored.
TEST_F(ScoreRun, StandardInputThatCannotBeRead)
{
    const std::string good = Write("good.txt", Example);
    const std::vector<std::string_view> args{"-", good};
    {
        // The stream holds a route that would score 18, but the fourth value passed below marks
        // standard input as closed. The missing "-: 18" in the output shows that the flag decides,
        // not the stream's contents.
        std::istringstream in{std::string(Example)};
        std::ostringstream out, err;
        EXPECT_EQ(RunScore(args, {in, out, err, true}), ScoreExitFailure);
        EXPECT_EQ(out.str(), good + ": 18\n");
        EXPECT_EQ(err.str(), "lorvane-score: standard input is closed\n");
    }
    // A stream buffer whose first refill throws stands in for a device that fails during reading.
    // It is declared before the istream, which keeps a pointer to it without owning it.
    struct TBroken : std::streambuf {
        int_type underflow() override { throw std::runtime_error("the device failed"); }
    } broken;
    std::istream in(&broken);
    std::ostringstream out, err;
    EXPECT_EQ(RunScore(args, {in, out, err}), ScoreExitFailure);
    EXPECT_EQ(out.str(), good + ": 18\n");
    // The exception's own words, "the device failed", do not appear; the message is the general
    // I/O error. Its text comes from the library because the wording differs between platforms.
    EXPECT_EQ(
        err.str(), "lorvane-score: standard input: " + std::make_error_code(std::errc::io_error).message() + "\n");
}

TEST_F(ScoreRun, StandardInputIsNamedDash)
{
    // With no arguments the program behaves as if "-" had been given, and the output uses that
    // name.
    EXPECT_EQ(Run({}, Example), ScoreExitOk);
    EXPECT_EQ(out_, "-: 18\n");

    const std::string good = Write("good.txt", "g7, f7, g7");
    // Results follow the order of the arguments: the file with g7, f7, g7 scores 1, then the
    // four-cell loop from standard input scores 3.
    EXPECT_EQ(Run({good, "-"}, "g7, f7, f8, g8, g7"), ScoreExitOk);
    EXPECT_EQ(out_, good + ": 1\n-: 3\n");

    // Standard input is read to its end once; a second "-" finds it empty.
    EXPECT_EQ(Run({"-", "-"}, "g7, f7, g7"), ScoreExitOk);
    EXPECT_EQ(out_, "-: 1\n-: 0\n");
}

// Standard input is read to its end even where the reading stops early, so a
// second "-" finds nothing and a program writing into the pipe is not cut off.
TEST_F(ScoreRun, StandardInputIsReadToItsEnd)
{
    std::string text = "7\n";  // ends the reading at once
    while (text.size() < (std::size_t{1} << 18))
        text += " ,;\n";
    // A trap for leftovers: if the first "-" left this line unread, the second one would find g7,
    // f7, g7 and score 1 instead of 0.
    text += "g7, f7, g7\n";
    EXPECT_EQ(Run({"-", "-"}, text), ScoreExitOk);
    EXPECT_EQ(out_, "-: 0\n-: 0\n");
}

#ifndef _WIN32
// The real standard input, read from where its descriptor stands.
TEST_F(ScoreRun, StandardInputFromItsDescriptor)
{
    // The 5000 digits are what the descriptor is moved past. A reader that went back to the start
    // of the file would meet a digit first and score 0, so the 18 expected below shows that the
    // offset was kept. The filler brings the file to about 2 MiB.
    std::string large(5000, '7');  // read, it would end the reading at once
    while (large.size() < (std::size_t{2} << 20))
        large += " ,;\n";
    large += Example;
    struct Case {
        std::string_view text;
        off_t skip;
    };
    const Case cases[] = {{Example, 0}, {large, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::string path = Write("stdin.txt", c.text);
        // Keeps a duplicate of the test process's real standard input, so that it can be put back
        // once the program has run.
        const int saved = ::dup(STDIN_FILENO);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // The offset belongs to the open file, which dup2 shares, so descriptor 0 will start at
        // c.skip even though the move is made through fd. Both assertions come before dup2, while
        // standard input is still the original.
        ASSERT_EQ(::lseek(fd, c.skip, SEEK_SET), c.skip);
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
        // An earlier read to the end leaves end-of-file marks on the C stream and on std::cin.
        // Either could make the new input look empty, so both are cleared here, and again after
        // the original is restored.
        std::clearerr(stdin);
        std::cin.clear();
        std::ostringstream out, err;
        const std::vector<std::string_view> args{"-", "-"};
        const int status = RunScore(args, {std::cin, out, err});
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        std::clearerr(stdin);
        std::cin.clear();
        // The results are checked after standard input is back in place. The second "-" scores 0
        // because the first has read to the end.
        EXPECT_EQ(status, ScoreExitOk);
        EXPECT_EQ(out.str(), "-: 18\n-: 0\n");
        EXPECT_EQ(err.str(), "");
    }
}

// A FILE that is no regular file is refused at once, never waited on.
TEST_F(ScoreRun, PipesAndDevicesAreRefused)
{
    // Nobody writes to this pipe, so an ordinary open for reading would wait forever, and
    // /dev/zero never ends. A regression here would therefore show as a hanging test rather than a
    // failed comparison.
    const std::string pipe = Path("route.fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string good = Write("good.txt", Example);
    // The good file stands last, so its score shows that the two refusals before it did not end
    // the run.
    EXPECT_EQ(Run({pipe, "/dev/zero", good}), ScoreExitFailure);
    EXPECT_EQ(out_, good + ": 18\n");
    EXPECT_EQ(err_, "lorvane-score: " + pipe + ": Not a regular file\nlorvane-score: /dev/zero: Not a regular file\n");
}
#endif

TEST_F(ScoreRun, Explain)
{
    const std::string good = Write("good.txt", Example);
    const std::string red = Write("red.txt", "g7, f7, f8, f9, g9, h9, i9,\ni8, i7, h7, g7\n");
    const std::string stopped = Write("stopped.txt", "g7, f7, g7\nf7, f8\n");
    const std::string empty = Write("empty.txt", "");
    EXPECT_EQ(Run({"--explain", good, red, stopped, empty}), ScoreExitOk);
    // "reason" explains a score of 0, while "reading" tells where the reader gave up; they are
    // independent. The points line has no closing g7, so 13 entries give 12 points.
    EXPECT_EQ(out_, good +
                        ": 18\n"
                        "  entries: 13\n"
                        "  cells: g7 f7 f8 f9 g9 h9 i9 j9 j8 j7 i7 h7 g7\n"
                        "  points: g7=0 f7=1 f8=1 f9=4 g9=1 h9=1 i9=3 j9=1 j8=3 j7=1 i7=1 h7=1\n" +
                        red +
                        ": 0\n"
                        "  entries: 7\n"
                        "  cells: g7 f7 f8 f9 g9 h9 i9\n"
                        "  reason: red-turned-in: the route turns in the red flower i9 (entry 7), "
                        "where it must go straight\n" +
                        stopped +
                        ": 1\n"
                        "  entries: 3\n"
                        "  cells: g7 f7 g7\n"
                        "  points: g7=0 f7=1\n"
                        "  reading: stopped at line 2: f7 is named a second time\n" +
                        empty +
                        ": 0\n"
                        "  entries: 0\n"
                        "  cells:\n"
                        "  reason: nothing-read: no cell was read from the text\n");
}

TEST_F(ScoreRun, JsonShape)
{
    const std::string good = Write("good.txt", "g7, f7, f8, g8, g7");
    const std::string jump = Write("jump.txt", "g7, f7\nf9, g20");
    const std::string house = Write("house.txt", "7");
    EXPECT_EQ(Run({"--json", good, jump, house}), ScoreExitOk);
    EXPECT_EQ(out_, R"({"file":")" + good +
                        R"(","score":3,"route_len":5,"cells":["g7","f7","f8","g8","g7"],"reason":null,)"
                        R"("points":[{"cell":"g7","points":0},{"cell":"f7","points":1},{"cell":"f8","points":1},)"
                        R"({"cell":"g8","points":1}],"stop":null})"
                        "\n"
                        R"({"file":")" +
                        jump +
                        R"(","score":0,"route_len":2,"cells":["g7","f7"],"reason":{"code":"not-neighbour",)"
                        R"("message":"the step from f7 (entry 2) to f9 is not to a neighbouring cell","entry":2,)"
                        R"("cell":"f7","next":"f9"},"points":null,"stop":{"code":"off-board",)"
                        R"("message":"g20 names no cell of the board","line":2,"cell":"g20"}})"
                        "\n"
                        R"({"file":")" +
                        house +
                        R"(","score":0,"route_len":0,"cells":[],"reason":{"code":"nothing-read",)"
                        R"("message":"no cell was read from the text","entry":null,"cell":null,"next":null},)"
                        R"("points":null,"stop":{"code":"row-expected","message":"a digit stands where a row )"
                        R"(letter must be","line":1,"cell":null}})"
                        "\n");
}

TEST_F(ScoreRun, JsonWinsOverExplain)
{
    const std::string good = Write("good.txt", "g7, f7, g7");
    EXPECT_EQ(Run({"--json", "--explain", good}), ScoreExitOk);
    // Copied because the next Run overwrites out_.
    const std::string json = out_;
    EXPECT_EQ(Run({"--explain", "--json", good}), ScoreExitOk);
    EXPECT_EQ(out_, json);
    // Equal output for both orders could also mean that --explain won twice; the opening brace
    // rules that out.
    EXPECT_EQ(json.front(), '{');
}

TEST_F(ScoreRun, JsonEscapesFileNames)
{
    const std::string name = "q\"b\\t\tc\x01\xff\xc3\xa9.txt";
    const std::string path = Write(name, "g7, f7, g7");
    EXPECT_EQ(Run({"--json", path}), ScoreExitOk);
    const std::string file = folder_.Path().string() + "/q\\\"b\\\\t\\tc\\u0001\\ufffd\xc3\xa9.txt";
    // Cuts the output before the score, leaving the file member alone to compare.
    EXPECT_EQ(out_.substr(0, out_.find(",\"score\"")), "{\"file\":\"" + file + "\"");
}

// Binary files are text that the reader mostly ignores; a NUL does not end it.
TEST_F(ScoreRun, BinaryFiles)
{
    std::string everyByte;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const std::string bytes = Write("bytes.bin", everyByte);
    // The array is passed on with its size less one, which drops the terminator but keeps the NUL
    // written at the end. Taken as a C string it would be empty, since its first byte is NUL.
    static constexpr char WithNuls[] = "\x00g7, f7,\x00\xff\xfe f8,\x00 g8, g7\x00";
    const std::string nul = Write("nul.bin", std::string_view(WithNuls, sizeof WithNuls - 1));
    EXPECT_EQ(Run({"--explain", bytes, nul}), ScoreExitOk);
    // Line 1 is the bytes below "\n", all dropped; line 2 prepares to "0123456789ABCDEFGHIJKLM...".
    EXPECT_EQ(out_, bytes +
                        ": 0\n"
                        "  entries: 0\n"
                        "  cells:\n"
                        "  reason: nothing-read: no cell was read from the text\n"
                        "  reading: stopped at line 2: a digit stands where a row letter must be\n" +
                        nul +
                        ": 3\n"
                        "  entries: 5\n"
                        "  cells: g7 f7 f8 g8 g7\n"
                        "  points: g7=0 f7=1 f8=1 g8=1\n");
}

// Large files take another way in; the route at the very end must still count.
TEST_F(ScoreRun, LargeFilesAreReadToTheirLastByte)
{
    std::string text;
    // The filler uses letters from N to Z, which are outside the row letters a to m, along with
    // separators, so 3 MiB of it adds no cell and does not stop the reading.
    while (text.size() < (std::size_t{3} << 20))
        text += "NOPQRSTUVWXYZ, ;\tnopqrstuvwxyz\n";
    text += "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7";
    const std::string large = Write("large.txt", text);
    // There is no newline after the route, so the last byte is the 7 of the closing g7. Without it
    // the loop stays open and the score falls from 18 to 0, which makes the pair sensitive to a
    // single lost byte.
    text.pop_back();
    const std::string cut = Write("cut.txt", text);
    EXPECT_EQ(Run({large, cut}), ScoreExitOk);
    EXPECT_EQ(out_, large + ": 18\n" + cut + ": 0\n");
}

// Files are read in pieces; a line, a cell or a line break astride two of
// them reads as if the file were read whole.
TEST_F(ScoreRun, LinesAcrossThePiecesAFileIsReadIn)
{
    // The filler runs from 65512 to 65538 bytes, sliding the text one byte at a time across the
    // 65536 mark. The first text is 24 bytes long, so it goes from ending at the mark to starting
    // two bytes after it. At 65518 the mark splits g10 into "g1" and "0".
    for (std::size_t filler = (std::size_t{1} << 16) - 24; filler <= (std::size_t{1} << 16) + 2; ++filler) {
        SCOPED_TRACE(filler);
        const std::string spaces = Write("spaces.txt", std::string(filler, ' ') + "g7, f7, f8, g8, g10, g7\n");
        const std::string lines =
            Write("lines.txt", std::string(filler, '\n') + "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7, f");
        EXPECT_EQ(Run({"--json", spaces, lines}), ScoreExitOk);
        // The file name is cut away, and the rest of the first line must be the same for each
        // filler.
        EXPECT_EQ(out_.substr(0, out_.find('\n')).substr(out_.find(",\"score\"")),
            R"(,"score":0,"route_len":4,"cells":["g7","f7","f8","g8"],"reason":{"code":"not-neighbour",)"
            R"("message":"the step from g8 (entry 4) to g10 is not to a neighbouring cell","entry":4,)"
            R"("cell":"g8","next":"g10"},"points":null,"stop":null})");
        const std::string second = out_.substr(out_.find('\n') + 1);
        EXPECT_EQ(second.substr(second.find(",\"score\"")),
            R"(,"score":18,"route_len":13,"cells":["g7","f7","f8","f9","g9","h9","i9","j9","j8","j7","i7",)"
            R"("h7","g7"],"reason":null,"points":[{"cell":"g7","points":0},{"cell":"f7","points":1},)"
            R"({"cell":"f8","points":1},{"cell":"f9","points":4},{"cell":"g9","points":1},)"
            R"({"cell":"h9","points":1},{"cell":"i9","points":3},{"cell":"j9","points":1},)"
            R"({"cell":"j8","points":3},{"cell":"j7","points":1},{"cell":"i7","points":1},)"
            R"({"cell":"h7","points":1}],"stop":{"code":"column-expected","message":"a row letter has no )"
            "column 1 to 9 after it on its line\",\"line\":" +
                std::to_string(filler + 2) + ",\"cell\":null}}\n");
    }
}

}  // namespace
