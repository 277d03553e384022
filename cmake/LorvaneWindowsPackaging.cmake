# SPDX-License-Identifier: MIT
# Installing on Windows, the ZIP and the installer. Everything the programs
# need sits in one folder, bin: the window reads kucica.bmp from the folder
# it is started in, and the Start-menu entry starts it there.
#   cpack -G ZIP    lorvane-<version>-win64.zip
#   cpack -G NSIS   lorvane-<version>-win64.exe (Debian's nsis builds it)
install(TARGETS Lorvane RUNTIME DESTINATION bin)
install(FILES "${LORVANE_BOARD_BMP}" DESTINATION bin)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION .)
if(EXISTS "${PROJECT_SOURCE_DIR}/LICENSE")
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
    set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
endif()

set(CPACK_PACKAGE_NAME lorvane)
set(CPACK_PACKAGE_VENDOR "Lorvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Lorvane")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "ZIP;NSIS")
# One package with everything: the parts the Linux packages are split into
# have names NSIS cannot take.
set(CPACK_MONOLITHIC_INSTALL ON)

set(CPACK_NSIS_PACKAGE_NAME "Lorvane")
set(CPACK_NSIS_DISPLAY_NAME "Lorvane ${PROJECT_VERSION}")
# A 64-bit installer for the 64-bit program: it installs under the 64-bit
# "Program Files" and runs where 32-bit programs cannot.
set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\Lorvane.exe")
# The shortcut's working folder is the output path when it is made: bin, where
# kucica.bmp is.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
    SetOutPath '$INSTDIR\\\\bin'
    CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Lorvane.lnk' '$INSTDIR\\\\bin\\\\Lorvane.exe'
    SetOutPath '$INSTDIR'")
# The uninstaller removes the installer's registry key under the vendor's
# just before it removes the icons, but never the vendor's key itself, left
# empty.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
    Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Lorvane.lnk'
    DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")
include(CPack)
