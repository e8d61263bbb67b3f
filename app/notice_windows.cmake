# NOTICE.txt of the Windows zip: the game's licence, what tidemark.exe carries
# from GCC's and mingw-w64's run-time libraries (linked in statically), their
# licences and where their sources are got. The Debian packages holding those
# libraries are asked of the compiler and dpkg, so that the notice names the
# versions the program is built with and carries their own copyright files.

# Sets <prefix>_package, _version, _source, _source_version and _built_using
# for the installed Debian package that holds the compiler's <library>.
function(tidemark_package_of_library library prefix)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query -S "${path}"
    OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No Debian package holds ${path} (${library}): the Windows zip's "
      "notice names the packages its run-time libraries come from")
  endif()
  string(REGEX REPLACE "[:,].*" "" package "${owner}")
  execute_process(COMMAND dpkg-query -W
      "-f=\${Version}\n\${source:Package}\n\${source:Version}\n\${Built-Using}" ${package}
    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" fields "${fields}")
  list(GET fields 0 version)
  list(GET fields 1 source)
  list(GET fields 2 source_version)
  list(LENGTH fields count)
  set(built_using "")
  if(count GREATER 3)
    list(GET fields 3 built_using)
  endif()
  set(${prefix}_package ${package} PARENT_SCOPE)
  set(${prefix}_version ${version} PARENT_SCOPE)
  set(${prefix}_source ${source} PARENT_SCOPE)
  set(${prefix}_source_version ${source_version} PARENT_SCOPE)
  set(${prefix}_built_using "${built_using}" PARENT_SCOPE)
endfunction()

tidemark_package_of_library(libstdc++.a gcc_cxx)
tidemark_package_of_library(libgcc.a gcc_c)
tidemark_package_of_library(libpthread.a mingw)
set(gcc_version ${gcc_cxx_version})
set(gcc_source ${gcc_cxx_source})
set(gcc_source_version ${gcc_cxx_source_version})
# Debian's cross compiler is built on the sources of its native GCC, which it
# names in Built-Using: "gcc-12 (= 12.2.0-14+deb12u1)".
if(NOT gcc_cxx_built_using MATCHES "^([^ ,]+) \\(= ([^)]+)\\)")
  message(FATAL_ERROR "${gcc_cxx_package} names no GCC sources it is built on "
    "(Built-Using: '${gcc_cxx_built_using}')")
endif()
set(gcc_base_source ${CMAKE_MATCH_1})
set(gcc_base_source_version ${CMAKE_MATCH_2})

file(READ ${PROJECT_SOURCE_DIR}/LICENSE tidemark_licence)
string(STRIP "${tidemark_licence}" tidemark_licence)
file(READ /usr/share/doc/${mingw_package}/copyright mingw_copyright)
file(READ /usr/share/doc/${gcc_cxx_package}/copyright gcc_copyright)
file(READ /usr/share/common-licenses/GPL-3 gpl_3)
string(STRIP "${gpl_3}" gpl_3)
string(STRIP "${mingw_copyright}" mingw_copyright)
string(STRIP "${gcc_copyright}" gcc_copyright)
# The template's own lines get their CRLF from configure_file; the texts put
# into it get theirs here.
foreach(text tidemark_licence mingw_copyright gcc_copyright gpl_3)
  string(REPLACE "\n" "\r\n" ${text} "${${text}}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  /usr/share/doc/${mingw_package}/copyright /usr/share/doc/${gcc_cxx_package}/copyright
  /usr/share/common-licenses/GPL-3)

# Notepad of any age reads it: CRLF line ends, as README.txt's.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/data/NOTICE-windows.txt.in
  ${CMAKE_CURRENT_BINARY_DIR}/NOTICE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
  @ONLY NEWLINE_STYLE CRLF)
