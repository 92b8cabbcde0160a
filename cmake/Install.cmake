# SPDX-FileCopyrightText: 2026 Korrin
# SPDX-License-Identifier: MIT

# What `cmake --install` puts under the prefix: the program, and the files with which a
# freedesktop.org desktop lists it, opens .nfo and .diz files with it and shows its icon. They
# carry the desktop id, icon name and MIME package name that the program writes for the user when
# its window closes, so that the user's copies replace these cleanly.
include(GNUInstallDirs)

# The program links only libraries that the system finds by itself: no run path.
set_target_properties(ostrane PROPERTIES INSTALL_RPATH "")
set_target_properties(ostrane-render PROPERTIES INSTALL_RPATH "")
install(TARGETS ostrane ostrane-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(entry ${CMAKE_BINARY_DIR}/installed/${OSTRANE_DESKTOP_ID}.desktop)
install(CODE "
  set(OSTRANE_ENTRY_TEMPLATE \"${PROJECT_SOURCE_DIR}/res/${OSTRANE_DESKTOP_ID}.desktop.in\")
  set(OSTRANE_ENTRY_OUTPUT \"${entry}\")
  set(OSTRANE_NAME \"${PROJECT_NAME}\")
  set(OSTRANE_DESKTOP_ID \"${OSTRANE_DESKTOP_ID}\")
  set(OSTRANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(OSTRANE_PROGRAM ostrane)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake)
install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# File managers make the thumbnails of .nfo and .diz files with ostrane-render.
set(thumbnailer ${CMAKE_BINARY_DIR}/installed/${OSTRANE_DESKTOP_ID}.thumbnailer)
install(CODE "
  set(OSTRANE_ENTRY_TEMPLATE \"${PROJECT_SOURCE_DIR}/res/${OSTRANE_DESKTOP_ID}.thumbnailer.in\")
  set(OSTRANE_ENTRY_OUTPUT \"${thumbnailer}\")
  set(OSTRANE_PROGRAM ostrane-render)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake)
install(FILES ${thumbnailer} DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

install(FILES res/${OSTRANE_DESKTOP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

install(FILES res/ostrane.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME ${OSTRANE_DESKTOP_ID}.png)
foreach(size 64 128 256)
  install(FILES res/ostrane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${OSTRANE_DESKTOP_ID}.png)
endforeach()

configure_file(res/${OSTRANE_DESKTOP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/installed/${OSTRANE_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installed/${OSTRANE_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages in English, and in French like the program (man -L fr ostrane).
install(FILES res/ostrane.1 res/ostrane-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES res/fr/ostrane.1 res/fr/ostrane-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
