// SPDX-License-Identifier: MIT
#include "cli/tool.h"

const std::string_view LorvaneVersion = LORVANE_VERSION;
