# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package.
#
#   cmake --install build --prefix /usr/local     program, desktop entry, icon,
#                                                  metainfo, manual page, copyright, changelog
#   (cd build && cpack -G DEB)                     quintora_<version>_<arch>.deb
#
# scripts/check-package builds the package and checks what it holds.

include(GNUInstallDirs)

# Debian wants the manual page and the changelog compressed at the highest
# level and without a time stamp, so that the package builds the same each time.
set(packaging_gz)
foreach(file quintora.1 changelog)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${file}
        VERBATIM)
    list(APPEND packaging_gz ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${packaging_gz})

# The documentation folder is named after the package, not the project.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/quintora)
install(TARGETS quintora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/quintora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quintora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Software centres find the board by this file, named after its component id.
install(FILES packaging/quintora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME invalid.quintora.quintora.metainfo.xml)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quintora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quintora maintainers <quintora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom board for the tip angles of a five-pointed star")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pupils drag the tips of a five-pointed star on a green canvas; the five tip\n"
    "angles and their sum are recomputed at once and painted as coloured sectors.\n"
    "A memo pen, auxiliary lines, a grid and a print-out with the pupil's name\n"
    "are at hand. The user interface is in Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The Qt and C++ libraries come from the binary itself; the fonts and the
# print service's library are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-ipafont-gothic, fonts-ipafont-mincho, libcups2")
# Native windows on a Wayland desktop; X11 works without it. The toolkit's
# Japanese texts for the save dialog.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)
