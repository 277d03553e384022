// SPDX-License-Identifier: MIT
#include "cli/tool.h"
#include "score.h"

int main(int argc, char** argv) { return ToolMain(argc, argv, RunScore); }
