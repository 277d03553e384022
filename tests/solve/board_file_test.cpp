// SPDX-License-Identifier: MIT
#include "solve/board_file.h"
#include "evaluation/evaluation.h"
#include "solve/solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The program's own board as text, one line per row, each line ended by `end`.
std::string OwnBoardText(const std::string& end = "\n", bool trimmed = false)
{
    // Taking the text from OwnSolveBoard means the tests follow the board if it changes, with no
    // second copy to keep in step.
    const TSolveBoard board = OwnSolveBoard();
    std::string text;
    for (int row = 1; row <= BoardSize; ++row) {
        std::string line;
        for (int col = 1; col <= BoardSize; ++col)
            line += board.At(row, col);
        // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // line is erased. Trimming comes before the line end is added, as a "\r\n" would otherwise
        // hide the spaces.
        if (trimmed)
            line.erase(line.find_last_not_of(' ') + 1);
        text += line + end;
    }
    return text;
}

std::string EmptyBoardText()
{
    // Rows other than the house's are left as empty lines, so this text also relies on short lines
    // being filled up with blanks.
    std::string text;
    for (int row = 1; row <= BoardSize; ++row)
        text += row == HouseRow ? "      H      \n" : "\n";
    return text;
}

// The empty board's text with one line put in place of line `row`.
std::string WithLine(int row, const std::string& line)
{
    // The line is put in as given, neither padded nor checked, so callers can pass one that is too
    // long or holds odd bytes. With row 7 it replaces the house's line, which is how the cases
    // without a house are made.
    std::string text;
    for (int r = 1; r <= BoardSize; ++r)
        text += (r == row ? line : r == HouseRow ? "      H      " : "") + "\n";
    return text;
}

TEST(BoardFile, ReadsTheBoardInItsUsualForms)
{
    const TSolveBoard own = OwnSolveBoard();
    struct TCase {
        const char* Name;
        std::string Text;
    };
    // The forms differ in line ends, trailing blanks and what follows the last row, but must give
    // exactly the cells of own. Empty lines after row 13 are accepted whichever line end they use.
    const TCase cases[] = {
        {"lines ended by newlines", OwnBoardText()},
        {"lines ended by CR LF", OwnBoardText("\r\n")},
        {"trailing spaces trimmed", OwnBoardText("\n", true)},
        {"no newline after the last line", OwnBoardText().substr(0, OwnBoardText().size() - 1)},
        {"empty lines after the board", OwnBoardText() + "\n\r\n\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBoardRead read = ReadBoardText(c.Text);
        EXPECT_EQ(read.Error, "");
        EXPECT_EQ(read.Board.Rows, BoardSize);
        EXPECT_EQ(read.Board.Cols, BoardSize);
        EXPECT_EQ(read.Board.Cells, own.Cells);
    }
    // An empty Error means that the board was accepted, so it is checked before the cells mean
    // anything.
    const TBoardRead empty = ReadBoardText(EmptyBoardText());
    EXPECT_EQ(empty.Error, "");
    EXPECT_EQ(empty.Board.Cells, EmptySolveBoard(BoardSize, BoardSize).Cells);
}

// Whatever pieces the text arrives in, the verdict is the one on the whole text.
TEST(BoardFile, PiecesOfAnySizeReadAsTheWhole)
{
    // Most of these texts have carriage returns in awkward places, because a "\r" at the end of a
    // piece cannot be judged until the next character, or the end of the text, is known.
    const std::string texts[] = {OwnBoardText("\r\n"), OwnBoardText("\n", true) + "\r", WithLine(4, "C\rC"),
        WithLine(13, std::string(13, ' ') + "\r") + "\r\n\rx", EmptyBoardText() + "\n\r\n\r\r\n",
        EmptyBoardText().substr(0, 30)};
    for (const std::string& text : texts) {
        const TBoardRead whole = ReadBoardText(text);
        // With size 1 a "\r" and its "\n" arrive in separate calls; 2 and 7 shift the cuts to
        // other places. The last piece may be shorter, as substr stops at the end of the text.
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            SCOPED_TRACE(size);
            TBoardReader reader;
            for (std::size_t at = 0; at < text.size(); at += size)
                reader.Feed(std::string_view(text).substr(at, size));
            const TBoardRead read = reader.Finish();
            EXPECT_EQ(read.Error, whole.Error);
            EXPECT_EQ(read.Board.Cells, whole.Board.Cells);
        }
    }
    EXPECT_EQ(ReadBoardText(WithLine(13, std::string(13, ' ') + "\r") + "\r\n\rx").Error,
        "line 15, column 1: the board has more than 13 lines");
}

// A pipe or a file may hold more empty lines after the board than 32 bits
// count; the count must neither wrap into a row nor into a wrong line number.
TEST(BoardFile, CountsLinesPastThirtyTwoBits)
{
    // One block of 2^24 newlines is fed again and again, so the test gets past 2^32 lines without
    // holding that much text.
    const std::string empty(std::size_t{1} << 24, '\n');
    constexpr std::int64_t Pieces = 257;  // 2^32 + 2^24 lines
    TBoardReader reader;
    reader.Feed(EmptyBoardText());
    for (std::int64_t i = 0; i < Pieces; ++i)
        reader.Feed(empty);
    // The reader is copied at this point so that one long feed serves two endings: the original
    // gets a fault, the copy finishes cleanly.
    TBoardReader accepted = reader;
    reader.Feed("\r\nC");
    EXPECT_EQ(reader.Finish().Error, "line " + std::to_string(BoardSize + Pieces * (std::int64_t{1} << 24) + 2) +
                                         ", column 1: the board has more than 13 lines");
    const TBoardRead read = accepted.Finish();
    EXPECT_EQ(read.Error, "");
    // A wrapped row count could have written later lines over the board; the house still standing
    // in its place shows that it did not.
    EXPECT_EQ(read.Board.At(HouseRow, HouseCol), House);
}

// A board that can no longer be valid is decided where that shows, so that
// an endless stream of lines (`yes ''`) is not read to its end.
TEST(BoardFile, DecidesAsSoonAsTheBoardCannotBeValid)
{
    struct TCase {
        const char* Name;
        std::string Text;  // fed as one piece; decided at its last character
    };
    const TCase cases[] = {
        {"the house's line without the house", std::string(7, '\n')},
        {"something else where the house stands", std::string(6, '\n') + "      C"},
        {"a second house", "\n  H"},
        {"a flower beside the house", std::string(5, '\n') + "      P"},
        {"a flower right of the house", std::string(6, '\n') + "      HC"},
        {"a letter that is none of the board's", "x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoardReader reader;
        reader.Feed(c.Text.substr(0, c.Text.size() - 1));
        EXPECT_FALSE(reader.Decided());
        reader.Feed(c.Text.substr(c.Text.size() - 1));
        EXPECT_TRUE(reader.Decided());
    }
    // A complete board followed by empty lines stays undecided, because a later line with content
    // would still make it invalid.
    TBoardReader valid;
    valid.Feed(EmptyBoardText() + std::string(1000, '\n'));
    EXPECT_FALSE(valid.Decided());
}

TEST(BoardFile, NamesTheLineAndColumnOfWhatItRefuses)
{
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Error;
    };
    const TCase cases[] = {
        {"nothing", "", "line 1, column 1: the board ends here; it needs 13 lines"},
        {"twelve lines", EmptyBoardText().substr(0, EmptyBoardText().rfind('\n', EmptyBoardText().size() - 2) + 1),
            "line 13, column 1: the board ends here; it needs 13 lines"},
        {"fourteen lines", EmptyBoardText() + "C\n", "line 14, column 1: the board has more than 13 lines"},
        {"long line", WithLine(3, "             C"), "line 3, column 14: the line is longer than 13 characters"},
        {"trailing space past the edge",
            WithLine(13,
                "             "
                " "),
            "line 13, column 14: the line is longer than 13 characters"},
        {"unknown letter", WithLine(2, "   x"), "line 2, column 4: \"x\" is not a board letter (space, C, P or H)"},
        {"lower case", WithLine(1, "c"), "line 1, column 1: \"c\" is not a board letter (space, C, P or H)"},
        {"tab", WithLine(5, "\t"), "line 5, column 1: byte 0x09 is not a board letter (space, C, P or H)"},
        {"carriage return inside a line", WithLine(4, "C\rC"),
            "line 4, column 2: a carriage return (\"\\r\") that ends no line; lines end in \"\\n\" or \"\\r\\n\""},
        {"carriage returns for line ends", std::string(13, ' ') + "\r" + std::string(13, ' ') + "\r",
            "line 1, column 14: a carriage return (\"\\r\") that ends no line; lines end in \"\\n\" or \"\\r\\n\""},
        {"a short line ended by a carriage return", "C\rC\r",
            "line 1, column 2: a carriage return (\"\\r\") that ends no line; lines end in \"\\n\" or \"\\r\\n\""},
        {"non-ASCII", WithLine(9, "  \xC3\xA9"),
            "line 9, column 3: byte 0xC3 is not a board letter (space, C, P or H)"},
        {"first fault wins", WithLine(2, "x") + "x",
            "line 2, column 1: \"x\" is not a board letter (space, C, P or H)"},
        {"no house", WithLine(7, ""), "line 7, column 7 (g7): the house \"H\" must stand here, found \" \""},
        {"no house, and a fault after it", WithLine(7, "") + "x",
            "line 7, column 7 (g7): the house \"H\" must stand here, found \" \""},
        {"no house, and too few lines", std::string(7, '\n'),
            "line 7, column 7 (g7): the house \"H\" must stand here, found \" \""},
        {"flower on the house", WithLine(7, "      C"),
            "line 7, column 7 (g7): the house \"H\" must stand here, found \"C\""},
        {"second house", WithLine(2, "  H"), "line 2, column 3 (b3): a second house; the only house stands in g7"},
        {"house elsewhere too", WithLine(7, "H     H"),
            "line 7, column 1 (g1): a second house; the only house stands in g7"},
        {"flower above the house", WithLine(6, "      P"),
            "line 6, column 7 (f7): a neighbour of the house must be empty, found \"P\""},
        {"flower right of the house", WithLine(7, "      HC"),
            "line 7, column 8 (g8): a neighbour of the house must be empty, found \"C\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The whole message is compared, so its wording, line, column and cell name are all fixed
        // here. Printable characters are quoted in it, others given as a hex byte.
        EXPECT_EQ(ReadBoardText(c.Text).Error, c.Error);
    }
}

}  // namespace
