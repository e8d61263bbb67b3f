# cmake --install (and the zip made from it) on Windows: one folder with the
# executable, its Images/ and Sound/ beside it (it finds its files there), a
# short README.txt, the game's LICENSE.txt and the NOTICE.txt of what the
# executable carries from others. The window's icon is inside the executable.
install(TARGETS tidemark RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Images ${PROJECT_SOURCE_DIR}/assets/Sound
  DESTINATION .
  FILES_MATCHING PATTERN "*.mid" PATTERN "*.bmp" PATTERN "IDI_ICON1.bmp" EXCLUDE)

# Notepad of any age reads it: CRLF line ends.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/README-windows.txt.in
  ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

include(${CMAKE_CURRENT_SOURCE_DIR}/notice_windows.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt
  DESTINATION .)
