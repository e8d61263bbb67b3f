# cpack (in the build folder) makes tidemark-<version>-win32.zip from the
# install rules: unpacked anywhere, its folder holds a program that starts.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tidemark)
set(CPACK_PACKAGE_VENDOR Tidemark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tidemark, a naval deduction game")
set(CPACK_PACKAGE_FILE_NAME tidemark-${PROJECT_VERSION}-win32)
# The files inside one folder of the same name, so that unpacking them puts
# nothing loose beside the zip.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
