# SPDX-License-Identifier: MIT
# Building for the browser with Emscripten:
#   emcmake cmake -S . -B build/web && cmake --build build/web
# leaves the site, one folder of static files, in build/web/site. Programs the
# build runs (the artwork) and the tests run under node.

# The errors the platform raises are caught and shown, as on the other systems.
add_compile_options(-fexceptions)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/ranges_algorithms.h>")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# emcmake names node with a flag for threads, which node 20 refuses; our
# programs use no threads.
find_program(LORVANE_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LORVANE_NODE}")

# Everything but the page runs under node with the real file system; the page
# target sets LORVANE_WEB_PAGE. Under node 20 the loader's asynchronous start
# tries to fetch the .wasm by its path and fails; compiling it synchronously
# reads it as a file.
set(node_program "$<NOT:$<BOOL:$<TARGET_PROPERTY:LORVANE_WEB_PAGE>>>")
add_link_options("$<${node_program}:-sNODERAWFS=1>" "$<${node_program}:-sEXIT_RUNTIME=1>"
    "$<${node_program}:-sWASM_ASYNC_COMPILATION=0>")

# Emscripten's own tools need Debian's node modules when a node other than
# Debian's comes first on the path.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

set(LORVANE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE INTERNAL "The folder the page and its files are built into")

# Links each script into `target` ahead of the program's own loader.
function(lorvane_web_pre_js target)
    foreach(script IN LISTS ARGN)
        target_link_options(${target} PRIVATE "SHELL:--pre-js ${script}")
    endforeach()
endfunction()

# Makes `target` the page: lorvane.js and lorvane.wasm in the site folder,
# beside the page, its style, its manifest, the icon and kucica.bmp.
function(lorvane_web_page target)
    set(page_js ${LORVANE_WEB_PAGE_JS} ${LORVANE_WEB_SITE_JS})
    set_target_properties(${target} PROPERTIES
        LORVANE_WEB_PAGE ON
        OUTPUT_NAME lorvane
        RUNTIME_OUTPUT_DIRECTORY "${LORVANE_WEB_SITE_DIR}"
        LINK_DEPENDS "${page_js}")
    lorvane_web_pre_js(${target} ${page_js})
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        -sEXPORTED_FUNCTIONS=${LORVANE_WEB_EXPORTS}
        -sEXPORTED_RUNTIME_METHODS=ccall)

    set(site_files "")
    foreach(file lorvane.webmanifest lorvane-sw.js)
        list(APPEND site_files "${LORVANE_WEB_SITE_SOURCES}/${file}")
    endforeach()
    list(APPEND site_files "${LORVANE_WEB_STYLE}")
    # The icon as PNG pictures: an SVG icon is a document of its own that the
    # page builds while it starts. 192 and 512 pixels and the maskable one
    # are those an installed page is shown with.
    foreach(size 32 192 256 512)
        list(APPEND site_files "${LORVANE_ICON_PNG_DIR}/lorvane-${size}.png")
    endforeach()
    list(APPEND site_files "${LORVANE_ICON_MASKABLE_PNG}")
    set(copies "")
    # The board picture "Calc" fetches: the same pixels as the desktop's
    # kucica.bmp in a fourteenth of the bytes.
    set(names kucica.bmp)
    set(sources "${LORVANE_BOARD_RLE8_BMP}")
    foreach(file IN LISTS site_files)
        get_filename_component(name "${file}" NAME)
        list(APPEND names "${name}")
        list(APPEND sources "${file}")
    endforeach()
    foreach(name file IN ZIP_LISTS names sources)
        add_custom_command(OUTPUT "${LORVANE_WEB_SITE_DIR}/${name}"
            COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${LORVANE_WEB_SITE_DIR}/${name}"
            DEPENDS "${file}"
            VERBATIM)
        list(APPEND copies "${LORVANE_WEB_SITE_DIR}/${name}")
    endforeach()
    # The page with its policy naming its inline script by hash.
    set(page "${LORVANE_WEB_SITE_DIR}/lorvane.html")
    set(hashes "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/page_hashes.mjs")
    add_custom_command(OUTPUT "${page}"
        COMMAND "${LORVANE_NODE}" "${hashes}" "${LORVANE_WEB_SITE_SOURCES}/lorvane.html" "${page}"
        DEPENDS "${LORVANE_WEB_SITE_SOURCES}/lorvane.html" "${hashes}"
        VERBATIM)
    # The whole site, program included: what scripts/serve-web.sh builds.
    add_custom_target(${target}_site ALL DEPENDS ${copies} "${page}")
    add_dependencies(${target}_site lorvane_artwork ${target})
endfunction()

# zlib for the programs run under node (node_zlib/zlib.h says why), found by
# find_package(ZLIB) as the system's would be.
add_library(lorvane_node_zlib STATIC "${CMAKE_CURRENT_LIST_DIR}/web/node_zlib/zlib.h"
    "${CMAKE_CURRENT_LIST_DIR}/web/node_zlib/node_zlib.cpp")
target_include_directories(lorvane_node_zlib PUBLIC "${CMAKE_CURRENT_LIST_DIR}/web/node_zlib")
add_library(ZLIB::ZLIB ALIAS lorvane_node_zlib)
set(ZLIB_INCLUDE_DIR "${CMAKE_CURRENT_LIST_DIR}/web/node_zlib")
set(ZLIB_LIBRARY lorvane_node_zlib)
