// SPDX-License-Identifier: MIT
#include "solve_cli.h"
#include "whole_file.h"

#include <iostream>
#include <string_view>
#include <vector>

// Hands the arguments after the program name and the standard streams to RunSolve, whose result
// becomes the exit status.
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    ReadStandardInputAsBytes();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return RunSolve(args, {std::cin, std::cout, std::cerr, StandardInputClosed()});
}
