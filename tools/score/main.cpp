#include "score.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // Buffered output, not synchronised with stdio at every write.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Standard input is read from its descriptor, so a redirected file is
    // sized up front and a read error keeps its reason.
    return RunScore(args, {nullptr, std::cout, std::cerr});
}
