# SPDX-License-Identifier: MIT
# Installing, in two parts: `lorvane` (the window, its picture, launcher,
# desktop entry and manual) and `lorvane-tools` (the command-line programs,
# their manuals and bash completion), which need no Qt. The Debian packages
# are made from these parts by scripts/package-deb.sh.
#
# The window reads kucica.bmp from the directory it is started in, so the
# picture lives in the data directory and the `lorvane` launcher starts the
# program there.
if(WIN32)
    include(LorvaneWindowsPackaging)
    return()
endif()

set(LORVANE_INSTALL_BIN "${CMAKE_INSTALL_FULL_BINDIR}")
set(LORVANE_INSTALL_DATA "${CMAKE_INSTALL_FULL_DATADIR}/lorvane")
# The launcher, desktop entry, manuals and completion are for a Linux desktop;
# the manuals are made by running the programs, so not when cross-compiling.
set(lorvane_linux_desktop OFF)
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING)
    set(lorvane_linux_desktop ON)
endif()

# Everything below that names no part belongs to the window's.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME lorvane)

# lorvane_add_manual(NAME COMMAND program SUMMARY text COMPONENT part [DEPENDS target]):
# the manual page NAME.1, made at build time from `program --help`, which stays
# its one source. SUMMARY is its one-line description when the help has no NAME.
function(lorvane_add_manual name)
    cmake_parse_arguments(ARG "" "COMMAND;SUMMARY;COMPONENT;DEPENDS" "" ${ARGN})
    string(TIMESTAMP date "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH, when set
    set(page "${PROJECT_BINARY_DIR}/man/${name}.1")
    set(script "${PROJECT_SOURCE_DIR}/man/help-to-man.awk")
    add_custom_command(
        OUTPUT "${page}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
        COMMAND sh -c "\"$0\" --help >\"$1.help\" && awk -v name=\"$2\" -v version=\"$3\" -v date=\"$4\" -v summary=\"$5\" -f \"$6\" \"$1.help\" >\"$1\""
            "${ARG_COMMAND}" "${page}" "${name}" "${PROJECT_VERSION}" "${date}" "${ARG_SUMMARY}" "${script}"
        DEPENDS ${ARG_DEPENDS} "${ARG_COMMAND}" "${script}"
        COMMENT "Making the manual page of ${name}"
        VERBATIM)
    add_custom_target(lorvane_manual_${name} ALL DEPENDS "${page}")
    install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
endfunction()

if(LORVANE_GUI)
    install(TARGETS Lorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${LORVANE_BOARD_BMP}" DESTINATION ${CMAKE_INSTALL_DATADIR}/lorvane)
    foreach(size IN LISTS LORVANE_ICON_SIZES)
        install(FILES "${LORVANE_ICON_PNG_DIR}/lorvane-${size}.png" RENAME lorvane.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES "${LORVANE_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

if(LORVANE_GUI AND lorvane_linux_desktop)
    # The launcher finds the picture from its own directory, so an install
    # under any prefix, or a package unpacked anywhere, still works.
    file(RELATIVE_PATH LORVANE_LAUNCHER_DATA "${LORVANE_INSTALL_BIN}" "${LORVANE_INSTALL_DATA}")
    configure_file(${PROJECT_SOURCE_DIR}/assets/lorvane.in ${PROJECT_BINARY_DIR}/lorvane @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    install(PROGRAMS ${PROJECT_BINARY_DIR}/lorvane DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(LORVANE_TESTS)
        add_test(NAME launcher_paths_test COMMAND sh "${PROJECT_SOURCE_DIR}/tests/launcher/launcher_paths_test.sh"
            "${PROJECT_BINARY_DIR}/lorvane" "${LORVANE_LAUNCHER_DATA}")
    endif()

    configure_file(${PROJECT_SOURCE_DIR}/assets/lorvane.desktop.in ${PROJECT_BINARY_DIR}/lorvane.desktop @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/lorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/io.github.lorvane.lorvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    lorvane_add_manual(lorvane COMMAND ${PROJECT_BINARY_DIR}/lorvane COMPONENT lorvane
        SUMMARY "score a route through the Lorvane flower board in a window")
    # `Lorvane`, the program the launcher starts, shares the launcher's page.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
    file(CREATE_LINK lorvane.1 ${PROJECT_BINARY_DIR}/man/Lorvane.1 SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/man/Lorvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(lorvane_linux_desktop)
    lorvane_add_manual(lorvane-score COMMAND $<TARGET_FILE:lorvane-score> DEPENDS lorvane-score
        COMPONENT lorvane-tools SUMMARY "score route texts on the Lorvane flower board")
    lorvane_add_manual(lorvane-solve COMMAND $<TARGET_FILE:lorvane-solve> DEPENDS lorvane-solve
        COMPONENT lorvane-tools SUMMARY "find the best loop on a Lorvane board and prove it best")
    install(FILES ${PROJECT_SOURCE_DIR}/completion/lorvane-score ${PROJECT_SOURCE_DIR}/completion/lorvane-solve
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT lorvane-tools)
endif()

# The pages as a reader sees them: 80 columns, the usual sections, no warnings.
find_program(LORVANE_MAN man)
if(lorvane_linux_desktop AND LORVANE_TESTS AND LORVANE_MAN)
    set(pages "${PROJECT_BINARY_DIR}/man/lorvane-score.1" "${PROJECT_BINARY_DIR}/man/lorvane-solve.1")
    if(LORVANE_GUI)
        list(PREPEND pages "${PROJECT_BINARY_DIR}/man/lorvane.1")
    endif()
    add_test(NAME manual_pages_test COMMAND sh "${PROJECT_SOURCE_DIR}/tests/manual/manual_pages_test.sh" ${pages})
endif()

set(CPACK_PACKAGE_NAME lorvane)
set(CPACK_PACKAGE_VENDOR "The Lorvane developers")
set(CPACK_PACKAGE_CONTACT "Lorvane developers <lorvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
include(CPack)
