# cpack -G DEB: the Debian package for players, from the cmake --install rules.
# tools/package_deb.sh configures the tree for it (prefix /usr, Release).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidemark)
set(CPACK_PACKAGE_VENDOR "The Tidemark developers")
set(CPACK_PACKAGE_CONTACT "The Tidemark developers <maintainers@tidemark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval deduction game for one player against the computer")
set(CPACK_PACKAGE_DESCRIPTION
  "Each side hides one to nine one-cell ships on its own 9 x 9 sea, and the
sides fire in turn. A shot sinks the ship on its cell, or reports only whether
any ship lies in the 3 x 3 block round it (near) or none does (clear). Read
the reports on your radar and find the computer's fleet before it finds yours.

The game is played with the keyboard, in a window or full screen; its texts
are Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links, as dpkg-shlibdeps finds them, and
# what it loads by name at run time: the Japanese face and a GM SoundFont.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
