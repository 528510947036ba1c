# The Debian package, built by ./scripts/package (cpack): what `cmake --install`
# puts under /usr, with the dependencies that dpkg-shlibdeps finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME protowright)
set(CPACK_PACKAGE_VENDOR "The Protowright developers")
set(CPACK_PACKAGE_CONTACT "The Protowright developers <protowright@users.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the item files of Duskland and Duskland 2")
# One paragraph of lines that fit a terminal (Debian: 80 columns at most).
set(CPACK_PACKAGE_DESCRIPTION
    "Protowright opens the binary item files (.pro) of the game, shows their\n"
    "values with readable names from the game's message and list files, and\n"
    "writes them back. Bytes that were not changed stay as they were.\n"
    "protowright-cli shows, dumps, loads and batch-edits item files without\n"
    "the windows.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://protowright.invalid/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a library, so dpkg-shlibdeps cannot find it: the font the windows'
# layouts are measured with. (Qt's X11 platform plugin comes with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")

include(CPack)
