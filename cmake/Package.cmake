# What an installation holds besides the program and its screen library,
# and the Debian package made of it:
#
#   cmake -S . -B build-deb -DDESIGNER_TESTS=OFF && cmake --build build-deb
#   cd build-deb && cpack -G DEB
#
# The package installs under /usr; the program finds its screen library
# from its own folder, so any prefix will do.

# The sample data sets and the README under the documentation folder, the
# README's pictures where its relative links find them (docs/ beside it),
# the copyright file a Debian package carries, and the desktop's entry,
# which opens the window.
install(FILES ${PROJECT_SOURCE_DIR}/examples/NPN.DAT ${PROJECT_SOURCE_DIR}/examples/FET.DAT
              ${PROJECT_SOURCE_DIR}/examples/NPNREC.DAT ${PROJECT_SOURCE_DIR}/examples/NPN.s2p
              ${PROJECT_SOURCE_DIR}/examples/FET.s2p ${PROJECT_SOURCE_DIR}/examples/NPN5MA.ts
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB readme_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/designer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME designer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive design tool for small-signal RF transistor amplifiers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Stability (K, |Delta|, B1), maximum available gain, gain and stability circles on a Smith chart, "
       "the load picked with the arrow keys, a design report, L-section matching networks, and device data "
       "sets of up to 400 frequency points, in a window, a terminal, or headless from a key script.")
set(CPACK_PACKAGE_CONTACT "designer maintainers <designer@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The shared libraries the program is linked with, as dpkg-shlibdeps finds
# them; the fonts it draws text with, and zlib and libpng, which it loads
# when it first reads a font and first writes a picture; SDL2 and chafa are
# loaded only for a window and for pictures in a terminal, and without them
# the terminal shows the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data, zlib1g, libpng16-16")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libchafa0")
set(CPACK_GENERATOR DEB)
include(CPack)
