# SPDX-License-Identifier: MIT
# The stand-in fonts, one table (src/platform/stand_in_fonts.txt) made into
# what each back end reads:
#   lorvane_stand_in_fonts_header(FILE)       C++: StandInFonts, the Qt back end's substitutions
#   lorvane_stand_in_fonts_page(JS_IN JS_OUT CSS_IN CSS_OUT)
#       the page's script and style with the table in front: the script's
#       LorvaneStandInFonts, the style's custom properties --font-<family>
#       (lower case, spaces as dashes), each "FAMILY", "STAND-IN", FALLBACKS.
# Every file is made when the build is configured, again whenever one of its
# sources changes, and rewritten only when its text does.
set(LORVANE_STAND_IN_FONTS "${CMAKE_CURRENT_LIST_DIR}/../src/platform/stand_in_fonts.txt")
cmake_path(NORMAL_PATH LORVANE_STAND_IN_FONTS)

# Writes the file only when its text changes, so that what depends on it is
# not made again for nothing.
function(lorvane_write_if_changed file text)
    if(EXISTS "${file}")
        file(READ "${file}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${file}" "${text}")
endfunction()

# Lists, one entry per table row, in the table's order.
function(lorvane_read_stand_in_fonts families stand_ins fallbacks)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${LORVANE_STAND_IN_FONTS}")
    file(STRINGS "${LORVANE_STAND_IN_FONTS}" rows REGEX "^[^#]")
    set(f "")
    set(s "")
    set(b "")
    foreach(row IN LISTS rows)
        if(NOT row MATCHES "^(.+) = (.+) ; (.+)$")
            message(FATAL_ERROR "${LORVANE_STAND_IN_FONTS}: not FAMILY = STAND-IN ; FALLBACKS: ${row}")
        endif()
        list(APPEND f "${CMAKE_MATCH_1}")
        list(APPEND s "${CMAKE_MATCH_2}")
        list(APPEND b "${CMAKE_MATCH_3}")
    endforeach()
    set(${families} "${f}" PARENT_SCOPE)
    set(${stand_ins} "${s}" PARENT_SCOPE)
    set(${fallbacks} "${b}" PARENT_SCOPE)
endfunction()

function(lorvane_stand_in_fonts_header file)
    lorvane_read_stand_in_fonts(families stand_ins fallbacks)
    list(LENGTH families count)
    set(rows "")
    foreach(family stand_in IN ZIP_LISTS families stand_ins)
        string(APPEND rows "    {\"${family}\", \"${stand_in}\"},\n")
    endforeach()
    lorvane_write_if_changed("${file}" "// Made by the build from src/platform/stand_in_fonts.txt.
#pragma once

#include <array>

struct TStandInFont {
    const char* Family;
    const char* StandIn;
};

inline constexpr std::array<TStandInFont, ${count}> StandInFonts = {{
${rows}}};
")
endfunction()

function(lorvane_stand_in_fonts_page js_in js_out css_in css_out)
    lorvane_read_stand_in_fonts(families stand_ins fallbacks)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${js_in}" "${css_in}")
    set(js "// Made by the build from src/platform/stand_in_fonts.txt: each family\n")
    string(APPEND js "// the window asks for, and what the page uses in its place.\n")
    string(APPEND js "var LorvaneStandInFonts = {\n")
    set(css "/* Made by the build from src/platform/stand_in_fonts.txt: each family\n")
    string(APPEND css "   the window asks for, then what stands in for it. */\n:root {\n")
    foreach(family stand_in fallback IN ZIP_LISTS families stand_ins fallbacks)
        string(APPEND js "  '${family}': '\"${stand_in}\", ${fallback}',\n")
        string(TOLOWER "${family}" property)
        string(REPLACE " " "-" property "${property}")
        string(APPEND css "  --font-${property}: \"${family}\", \"${stand_in}\", ${fallback};\n")
    endforeach()
    string(APPEND js "};\n\n")
    string(APPEND css "}\n\n")
    file(READ "${js_in}" js_text)
    file(READ "${css_in}" css_text)
    lorvane_write_if_changed("${js_out}" "${js}${js_text}")
    lorvane_write_if_changed("${css_out}" "${css}${css_text}")
endfunction()
