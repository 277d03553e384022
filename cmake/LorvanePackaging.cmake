# Installing, and the Debian package.
#
# The window reads kucica.bmp from the directory it is started in, so the
# picture lives in the data directory and the desktop entry starts the program
# there.
set(LORVANE_INSTALL_BIN "${CMAKE_INSTALL_FULL_BINDIR}")
set(LORVANE_INSTALL_DATA "${CMAKE_INSTALL_FULL_DATADIR}/lorvane")

if(LORVANE_GUI)
    install(TARGETS Lorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${LORVANE_BOARD_BMP}" DESTINATION ${CMAKE_INSTALL_DATADIR}/lorvane)
    foreach(size IN LISTS LORVANE_ICON_SIZES)
        install(FILES "${LORVANE_ICON_PNG_DIR}/lorvane-${size}.png" RENAME lorvane.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES "${LORVANE_ICON_SVG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    configure_file(${PROJECT_SOURCE_DIR}/assets/lorvane.desktop.in ${PROJECT_BINARY_DIR}/lorvane.desktop @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/lorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_PACKAGE_NAME lorvane)
set(CPACK_PACKAGE_VENDOR "Lorvane")
set(CPACK_PACKAGE_CONTACT "Lorvane maintainers <lorvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Lorvane shows a 13 x 13 board with red and blue flowers and a house. Type a route\n\
through it, press Calc, and Lorvane scores the route by the rules of a loop puzzle\n\
and draws it on the board. Also brings lorvane-score, which explains the score of\n\
many routes at once, and lorvane-solve, which finds the best possible loop.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The desktop entry names the install paths, so the package keeps the prefix
# the tree was configured with: configure with -DCMAKE_INSTALL_PREFIX=/usr for it.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The shared libraries are found by dpkg-shlibdeps; the X11 platform plugin and
# the fonts the window asks for are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
