# cmake --install, laid out as Debian lays out its games: the executable with
# Images/ and Sound/ in one folder (it finds its files beside itself), the
# tidemark command in games/, the desktop entry, the icons, the AppStream
# metainfo, the manual page and the documents.
include(GNUInstallDirs)
# Folders made by the installation are 755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Plainly lib/, not the multiarch library folder: this is a program folder.
set(tidemark_install_dir lib/tidemark)
# A game's command lives in games/ (/usr/games, /usr/local/games), which
# Debian puts on every user's PATH.
set(tidemark_command_dir games)
# GNUInstallDirs would name the folder after the project (Tidemark); the
# package's documents go under its own lower-case name.
set(tidemark_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tidemark)
set(tidemark_data_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)

install(TARGETS tidemark RUNTIME DESTINATION ${tidemark_install_dir})
# A stripped install (cmake --install --strip, or CPack's stripping) also drops
# the compilers' notes, which a player has no use for.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${tidemark_install_dir}/tidemark\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Images ${PROJECT_SOURCE_DIR}/assets/Sound
  DESTINATION ${tidemark_install_dir}
  FILES_MATCHING PATTERN "*.bmp" PATTERN "*.mid")

# The command is a relative symbolic link, so the installed tree can be moved;
# the program resolves it to its real folder.
file(RELATIVE_PATH tidemark_link_target
  /${tidemark_command_dir} /${tidemark_install_dir}/tidemark)
install(CODE "
  set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${tidemark_command_dir}\")
  file(MAKE_DIRECTORY \"\${link_dir}\")
  file(CREATE_LINK \"${tidemark_link_target}\" \"\${link_dir}/tidemark\" SYMBOLIC)
  message(STATUS \"Installing: \${link_dir}/tidemark -> ${tidemark_link_target}\")
")

install(FILES ${tidemark_data_dir}/tidemark.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/assets/icons/tidemark-${size}.png)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tidemark.png OPTIONAL)
endforeach()

# The metainfo's release date is that of the changelog's latest entry, from
# its signature line (the first one in the file).
set(tidemark_changelog_file ${tidemark_data_dir}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tidemark_changelog_file})
file(READ ${tidemark_changelog_file} tidemark_changelog)
string(REGEX MATCH "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])"
  signature "${tidemark_changelog}")
if(NOT signature)
  message(FATAL_ERROR "${tidemark_changelog_file}: no signature line with a date")
endif()
set(tidemark_release_day ${CMAKE_MATCH_1})
set(tidemark_release_year ${CMAKE_MATCH_3})
set(tidemark_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND tidemark_months ${CMAKE_MATCH_2} tidemark_release_month)
math(EXPR tidemark_release_month "${tidemark_release_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" tidemark_release_month ${tidemark_release_month})
set(tidemark_release_date ${tidemark_release_year}-${tidemark_release_month}-${tidemark_release_day})

# Software centres know the game by this id; the metainfo file is named after
# it. The project has no domain of its own yet: the reserved .example domain
# stands in until it has one.
set(tidemark_appstream_id example.tidemark.tidemark)
configure_file(${tidemark_data_dir}/tidemark.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/${tidemark_appstream_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${tidemark_appstream_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${tidemark_data_dir}/tidemark.6.in ${CMAKE_CURRENT_BINARY_DIR}/tidemark.6 @ONLY)

# The manual page and the changelog are installed compressed, without name or
# time stamp in the gzip header, so that every build gives the same bytes.
set(tidemark_gzipped)
foreach(doc ${CMAKE_CURRENT_BINARY_DIR}/tidemark.6 ${tidemark_changelog_file})
  get_filename_component(name ${doc} NAME)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${doc} ${gz}
    DEPENDS ${doc}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND tidemark_gzipped ${gz})
endforeach()
add_custom_target(tidemark_docs ALL DEPENDS ${tidemark_gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tidemark.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${tidemark_data_dir}/copyright
  DESTINATION ${tidemark_doc_dir})
