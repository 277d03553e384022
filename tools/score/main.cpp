// SPDX-License-Identifier: MIT
#include "cli/tool.h"
#include "score/score.h"

// Hands the command line to RunScore through ToolMain's stream setup.
int main(int argc, char** argv) { return ToolMain(argc, argv, RunScore); }
