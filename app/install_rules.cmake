# cmake --install: the executable with Images/ and Sound/ in one folder (it
# finds its files beside itself), a tidemark command, the desktop entry and
# the icons.
include(GNUInstallDirs)
# Plainly lib/, not the multiarch library folder: this is a program folder.
set(tidemark_install_dir lib/tidemark)

install(TARGETS tidemark RUNTIME DESTINATION ${tidemark_install_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Images ${PROJECT_SOURCE_DIR}/assets/Sound
  DESTINATION ${tidemark_install_dir}
  FILES_MATCHING PATTERN "*.bmp" PATTERN "*.mid")

# The command is a relative symbolic link, so the installed tree can be moved;
# the program resolves it to its real folder.
file(RELATIVE_PATH tidemark_link_target
  /${CMAKE_INSTALL_BINDIR} /${tidemark_install_dir}/tidemark)
install(CODE "
  set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${link_dir}\")
  file(CREATE_LINK \"${tidemark_link_target}\" \"\${link_dir}/tidemark\" SYMBOLIC)
  message(STATUS \"Installing: \${link_dir}/tidemark -> ${tidemark_link_target}\")
")

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/data/tidemark.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/assets/icons/tidemark-${size}.png)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tidemark.png OPTIONAL)
endforeach()
