# The program for the page: tidemark.js and tidemark.wasm, with the files it
# reads preloaded into its own file system (tidemark.data) where the desktop
# finds them: Images/ and Sound/ beside it, the SoundFont at the default
# place, and the page's font. TIDEMARK_WEB_FILES is the folder that
# tools/build_web.sh filled with the font and the SoundFont.
set(web_files ${TIDEMARK_WEB_FILES})
# What SDL's audio calls from JavaScript, as SDL's own Emscripten port adds;
# read from a file, since make would mangle the names' `$`.
set(sdl_js_functions ${CMAKE_CURRENT_BINARY_DIR}/sdl_js_functions.json)
file(WRITE ${sdl_js_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(tidemark PRIVATE
  # Present gives way to the page every frame (frame_pacing.cpp).
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # The page starts main itself, as an asynchronous call whose promise
  # settles when main has really returned (Escape, or a failed start-up).
  -sINVOKE_RUN=0 -sEXPORTED_FUNCTIONS=_main -sEXPORTED_RUNTIME_METHODS=ccall
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  --pre-js ${CMAKE_CURRENT_LIST_DIR}/file_system.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdl_js_functions}
  # SHELL: keeps CMake from folding the repeated flag into one.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/Images@/Images"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/Sound@/Sound"
  "SHELL:--preload-file ${web_files}/fonts@/fonts"
  "SHELL:--preload-file ${web_files}/sf2@/usr/share/sounds/sf2")
set_property(TARGET tidemark APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/file_system.js
  ${web_files}/fonts/TidemarkMincho.ttf ${web_files}/sf2/default-GM.sf2)
# The link map serves the desktop packages' notices; the web's linker makes
# none.
get_target_property(desktop_link_options tidemark LINK_OPTIONS)
list(FILTER desktop_link_options EXCLUDE REGEX "^-Wl,-Map=")
set_property(TARGET tidemark PROPERTY LINK_OPTIONS ${desktop_link_options})
