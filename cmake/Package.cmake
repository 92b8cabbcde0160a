# SPDX-FileCopyrightText: 2026 Korrin
# SPDX-License-Identifier: MIT

# `cpack -G DEB` in a build folder (scripts/package does it): a Debian package of what
# cmake/Install.cmake installs, under /usr.
set(CPACK_PACKAGE_NAME ostrane)
set(CPACK_PACKAGE_VENDOR "Korrin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for .nfo and .diz files in code page 437")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Lines shorter than 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrane shows the release notes and file descriptions that come with\n\
downloaded software, the .nfo and .diz files written in the DOS code page 437\n\
and decorated with pictures drawn in block and line characters, byte for byte\n\
as a DOS screen showed them. Large files open at once. Text can be selected and\n\
copied, and shown white on black or black on white. The program's interface is\n\
in French.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTRANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OSTRANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Closing the window refreshes the user's MIME database with update-mime-database; Qt's own
# texts (the file dialog, standard buttons) come in French from qtbase_fr, in Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, qt6-translations-l10n")
# Qt's Wayland platform; without it Qt runs the program through X11 (XWayland on Wayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
                                       ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants its copyright and change log beside every package's files; they go into the
# package only, not into a plain `cmake --install`.
execute_process(COMMAND date -u -R -d "${OSTRANE_RELEASE_DATE}"
                OUTPUT_VARIABLE OSTRANE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
# A licence's text from LICENSES/ as the copyright format wants it, from the line that starts
# with `first` on: every line indented, blank ones as " .".
function(ostrane_debian_licence var file first)
  file(READ ${file} text)
  string(FIND "${text}" "${first}" at)
  string(SUBSTRING "${text}" ${at} -1 text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[ \t]*\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
ostrane_debian_licence(OSTRANE_LICENCE LICENSES/MIT.txt "Permission is hereby granted")
ostrane_debian_licence(OSTRANE_FONT_LICENCE LICENSES/OFL-1.1.txt "SIL OPEN FONT LICENSE")
configure_file(packaging/debian/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(packaging/debian/add-docs.cmake.in ${CMAKE_BINARY_DIR}/packaging/add-docs.cmake
               @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/packaging/add-docs.cmake)

include(CPack)
