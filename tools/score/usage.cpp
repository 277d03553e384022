// SPDX-License-Identifier: MIT
// The --help text of lorvane-score.
#include "score/score.h"

// Holds the manual that Score writes for --help, as one raw string literal: quotes, backslashes
// and line breaks reach the user as typed here, and the first parenthesis followed by a quote
// would end it. The extern declaration in score.h has to be included, because a const at namespace
// scope is otherwise private to its source file. Option names, exit statuses, JSON fields and
// reason codes are typed by hand, so a change to the code does not reach them. The worked examples
// need the same care: in the first, five entries are kept and the points 0+1+1+1 give the score 3.
const std::string_view ScoreUsage = R"(NAME
    lorvane-score - score route texts on the Lorvane flower board

SYNOPSIS
    lorvane-score [--explain | --json] [--picture PICTURE] [--] [FILE...]
    lorvane-score --help | --version

DESCRIPTION
    Each FILE holds one route text: cell names such as "g7, f7, f8", read
    line by line as the window's route box reads typed lines, but with no
    wrapping. A line ends at "\n"; a "\r" is dropped like any other
    separator. A cell is a row letter a to m and a column digit 1 to 9; a
    digit right after it is a second digit only when it is 0 to 3, so "g13"
    is one cell, but "g14" is g1 followed by a 4 where a row letter must be,
    and the reading stops there (see READING STOPS). The route is checked by
    the rules of the loop and scored, just as the window scores it. Binary
    files are read like any other: the bytes that cannot be part of a cell
    name are ignored.

    Each FILE must be a regular file: a pipe, a device or a directory is
    refused rather than waited on. A file is read only as far as the route's
    reading goes. A FILE of "-" is standard input, read to its end as one
    route text. With no FILE, standard input is the one route text. Either
    way it is named "-" in the output. Only the row letters and digits of a
    line are kept while it is read, so a line of any length costs little
    memory.

    For each FILE one line goes to standard output:

        FILE: SCORE

    SCORE is a whole number, 0 for a route that breaks a rule, and it follows
    the last ": " on the line. Names are written as given; use --json where
    they may hold line breaks.

OPTIONS
    --explain
        After each score line, add lines indented by two spaces:
            entries: N           how many route entries were kept
            cells: g7 f7 ...     the kept cells, in order
            reason: CODE: TEXT   why the route scores 0 (routes that score 0)
            points: g7=0 f7=1 .. each cell of the loop once, the house first,
                                 with its points (routes that score)
            reading: stopped at line L: TEXT
                                 where reading ended before the end of the
                                 text, and why; nothing after it was read

    --json
        Instead of the score line, write one JSON object per FILE, one per
        line, always with the same fields in this order:
            "file"       the name, as a string
            "score"      the score
            "route_len"  how many route entries were kept
            "cells"      the kept cells, as strings: ["g7","f7",...]
            "reason"     null for a route that scores, else
                         {"code":CODE,"message":TEXT,"entry":N,"cell":"f7",
                          "next":"f9"}; "entry" is the entry where the route
                         was cut and "cell" its cell (both null for
                         nothing-read); "next" is the cell the step went to
                         for not-neighbour and null otherwise
            "points"     for a route that scores, each cell of the loop once,
                         the house first: [{"cell":"g7","points":0},...];
                         else null
            "stop"       null when the whole text was read, else
                         {"code":CODE,"message":TEXT,"line":L,"cell":"f7"},
                         "cell" being the refused cell or null
        Strings are escaped as JSON requires; control characters become
        \uXXXX (or \n, \t and the like) and bytes of a name that are not
        UTF-8 become U+FFFD, so the output is always valid UTF-8. --json
        includes all that --explain adds, so the two together write JSON.

    --picture PICTURE
        Also draw each route on the board picture, in the same pixels as the
        window after "Calc" (a route that scores 0 is drawn as far as it was
        kept), and write it as a PNG file, replacing any file of that name:
        - PICTURE an existing directory: one picture per FILE in it, named
          after the FILE without its directories and its extension:
          "--picture shots a/r1.txt r2" writes shots/r1.png and shots/r2.png.
          Standard input has no name to give, and two FILEs of one name (a/r
          and b/r.txt) would share a picture: both are refused.
        - otherwise PICTURE is the file name of the one picture, which ends
          in ".png" (or ".PNG"), such as route.png, and only one FILE (or
          standard input) may be given.
        A picture never replaces a FILE (the file standard input reads
        included), under whatever name either goes by, nor anything that is
        no regular file (a pipe, a device), and its folder must be there;
        all this is checked before anything is scored.
        A picture is written whole or not at all: into a new file beside it,
        which takes its name only once it is complete, so a picture that
        cannot be written leaves the one before it as it was. It is told on
        standard error, and the other FILEs are still scored and drawn.

    -h, --help
        Write this text to standard output and exit.

    --version
        Write the program's name and version to standard output and exit.

    --  Every argument after it is a FILE, even one that begins with "-".

REASON CODES
    nothing-read        no cell was read
    not-neighbour       the step from the entry to the next cell is not to
                        a neighbouring cell: a jump, a diagonal or the
                        same cell
    not-from-house      the first entry is not the house g7
    not-to-house        the last entry kept is not the house g7
    red-turned-in       the route turns in a red flower
    red-no-turn-beside  the route goes straight through a red flower and in
                        both cells beside it
    blue-straight       the route goes straight through a blue flower
    blue-turn-beside    the route turns in a cell beside a blue flower
    no-loop             the route is the house alone
    The route is cut at the entry named, which is the last one kept.

READING STOPS
    row-expected        a digit stands where a row letter must be, such as
                        the 4 of "g14"
    column-expected     a row letter has no column 1 to 9 after it on its
                        line
    off-board           a column of 20 to 23, 30 to 33, ... 90 to 93, such
                        as "g20", which names no cell
    cell-taken          a cell named a second time, or the first cell a third

EXIT STATUS
    0   every FILE was read and scored, or --help or --version
    2   a FILE could not be read (its name and the reason go to standard
        error; the other FILEs are still scored), standard input was
        closed or a directory, a picture or the output could not be
        written, or the command line was wrong: an unknown option or a
        --picture that cannot be carried out (a line saying why goes to
        standard error, and nothing is scored)
    71  memory ran out (a line saying so goes to standard error)

EXAMPLES
    lorvane-score entries/*.txt
        One score per entry.

    lorvane-score --picture shots entries/*.txt
        One score per entry, and the picture of entries/NAME.txt as
        shots/NAME.png.

    printf 'g7, f7, f8, g8, g7, f7' | lorvane-score --explain
        -: 3
          entries: 5
          cells: g7 f7 f8 g8 g7
          points: g7=0 f7=1 f8=1 g8=1
          reading: stopped at line 1: f7 is named a second time

    echo g7 | lorvane-score --explain
        -: 0
          entries: 1
          cells: g7
          reason: no-loop: the route is the house alone and never leaves it

    printf 'g7, f7, g7' | lorvane-score --json
        {"file":"-","score":1,"route_len":3,"cells":["g7","f7","g7"],...}

SEE ALSO
    lorvane(1), lorvane-solve(1)
)";
