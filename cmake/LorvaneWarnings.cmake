# SPDX-License-Identifier: MIT
# Every target of ours links this to get the same warnings.
add_library(lorvane_warnings INTERFACE)
target_compile_options(lorvane_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
    $<$<CXX_COMPILER_ID:MSVC>:/W4>)
