# What an installed program consists of, under any prefix: the program, its
# desktop entry and icon, the manual page and the documentation. CPack
# makes the Debian package of the same files (cpack -G DEB).
include(GNUInstallDirs)

configure_file(${CMAKE_SOURCE_DIR}/data/torvik.6 ${CMAKE_BINARY_DIR}/data/torvik.6 @ONLY)

install(TARGETS torvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/torvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${TORVIK_ICON_SIZES})
  install(FILES ${icon_out}/torvik-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME torvik.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/torvik.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README shows this picture by its relative path.
install(FILES ${CMAKE_SOURCE_DIR}/docs/demo.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The Debian package. Its dependencies are the shared libraries the program
# links, as dpkg-shlibdeps finds them; debian_files.cmake moves the program
# to /usr/games.
set(CPACK_PACKAGE_NAME torvik)
set(CPACK_PACKAGE_VENDOR "The Torvik developers")
set(CPACK_PACKAGE_CONTACT "The Torvik developers <torvik@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the Torvik arcade machine")
set(CPACK_PACKAGE_DESCRIPTION "\
Torvik runs the program of the Torvik arcade cabinet, from the user's own
ROM set, on a cycle-counted model of its board: an MC6809 processor, two
SN76489 sound chips and tile and sprite video. It shows the machine in a
resizable window with sound, keyboard, mouse, touch and gamepad controls,
an upright and a 16:9 landscape view, a DIP switch editor, play
statistics, save states, rewind and recordings.

The ROM set is not part of this package: a built-in test cartridge
(torvik --demo) runs without one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's documentation wants the manual page and the changelog compressed;
# this runs on the package's files before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian_files.cmake)
include(CPack)

# Installing is the Linux program's; the Windows program ships as an archive.
if(TORVIK_TESTS AND NOT WIN32)
  include(cmake/install_tests.cmake)
endif()
