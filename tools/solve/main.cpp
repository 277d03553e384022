// SPDX-License-Identifier: MIT
#include "cli/tool.h"
#include "solve/solve_cli.h"

// Hands the command line and RunSolve to ToolMain, returning its result.
int main(int argc, char** argv) { return ToolMain(argc, argv, RunSolve); }
