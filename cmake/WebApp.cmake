# The browser build: index.html + index.js + index.wasm + index.data in ${CMAKE_BINARY_DIR}/site.
# The data package is the committed vector masters, the synthesised sounds, the fonts subset to
# what the game writes, and the shipped keys.json (every service off).
set(site "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${site}")

# --- Sounds: the desktop's synthesiser, compiled for node and run at build time ---------------
file(GLOB synth_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/sound/*.cpp")
add_executable(grubbly_synth ${synth_srcs})
target_include_directories(grubbly_synth PRIVATE "${CMAKE_SOURCE_DIR}")
# One file: this emcc would fetch() a separate .wasm, which a current node cannot do for a path.
target_link_options(grubbly_synth PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
# Plain node: the toolchain's emulator line asks for flags a newer node refuses.
find_program(GRUBBLY_NODE node REQUIRED)
set(sounds_stamp "${GRUBBLY_BUILD_MEDIA}/audio/.made")
add_custom_command(
  OUTPUT "${sounds_stamp}"
  COMMAND "${GRUBBLY_NODE}" "$<TARGET_FILE:grubbly_synth>" "${GRUBBLY_BUILD_MEDIA}/audio"
  COMMAND ${CMAKE_COMMAND} -E touch "${sounds_stamp}"
  DEPENDS grubbly_synth
  COMMENT "Synthesising sounds into ${GRUBBLY_BUILD_MEDIA}/audio"
  VERBATIM)

# --- Fonts: the desktop's faces, each cut down to the characters the game can show ------------
# The characters: every source file of the game read as text, plus Latin with its accents,
# punctuation and the kana, so names and typed text still draw.
find_program(PYFTSUBSET pyftsubset REQUIRED)
include("${CMAKE_SOURCE_DIR}/tools/fonts.cmake")
file(GLOB_RECURSE font_text_srcs CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.hpp"
  "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/services/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.cpp")
list(SORT font_text_srcs)
set(font_text_args "")
foreach(f ${font_text_srcs})
  list(APPEND font_text_args "--text-file=${f}")
endforeach()
set(font_outputs "")
foreach(entry ${GRUBBLY_FONTS} ${GRUBBLY_CJK_BOLD_FONT})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 dst)
  list(GET parts 1 src)
  list(GET parts 2 pkg)
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "Font missing: ${pkg} (${src}); scripts/web.sh installs it.")
  endif()
  set(out "${GRUBBLY_BUILD_MEDIA}/fonts/${dst}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${GRUBBLY_BUILD_MEDIA}/fonts"
    COMMAND "${PYFTSUBSET}" "${src}" --font-number=0 "--output-file=${out}" ${font_text_args}
            "--unicodes=U+0020-007E,U+00A0-024F,U+2000-206F,U+20AC,U+3000-30FF,U+FF00-FFEF"
            --layout-features=* --notdef-outline
    DEPENDS "${src}" ${font_text_srcs}
    COMMENT "Cutting ${dst} down to the game's characters"
    VERBATIM)
  list(APPEND font_outputs "${out}")
endforeach()

add_custom_target(grubbly_web_media DEPENDS "${sounds_stamp}" ${font_outputs})

# --- The page ----------------------------------------------------------------------------------
file(GLOB web_app_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/*.cpp")
add_executable(grubbly_web ${web_app_srcs})
target_link_libraries(grubbly_web PRIVATE grubbly_game grubbly_backends)
add_dependencies(grubbly_web grubbly_web_media)
set_target_properties(grubbly_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${site}")
set(shell "${CMAKE_SOURCE_DIR}/app/web/shell.html")
set(library_funcs "${CMAKE_BINARY_DIR}/library-funcs.json")
# stringToNewUTF8: the page's code and EM_JS hand strings to C with it.
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")
set_property(TARGET grubbly_web APPEND PROPERTY LINK_DEPENDS "${shell}" "${sounds_stamp}" ${font_outputs})
target_link_options(grubbly_web PRIVATE
  "--shell-file=${shell}"
  # emcc's HTML minifier is not usable with Debian's packaged tools.
  -sMINIFY_HTML=0
  # SDL was built outside emcc: pull in what its audio and callbacks need from the JS side.
  # (From a file: a "$" on the link line does not survive CMake's escaping.)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"stringToNewUTF8\"]"
  "--preload-file=${CMAKE_SOURCE_DIR}/media@/media"
  "--preload-file=${GRUBBLY_BUILD_MEDIA}@/media"
  "--preload-file=${CMAKE_SOURCE_DIR}/config/keys.json@/config/keys.json"
  "--exclude-file=*.md"
  "--exclude-file=.made")

# --- The browser test's check of the HTTP client over fetch (tools/web/test.mjs loads it) ------
add_executable(grubbly_http_check "${CMAKE_SOURCE_DIR}/tools/web/http_check.cpp")
target_link_libraries(grubbly_http_check PRIVATE grubbly_services grubbly_engine)
set_target_properties(grubbly_http_check PROPERTIES OUTPUT_NAME http_check SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/checks")
set(check_shell "${CMAKE_SOURCE_DIR}/tools/web/check_shell.html")
set_property(TARGET grubbly_http_check APPEND PROPERTY LINK_DEPENDS "${check_shell}")
target_link_options(grubbly_http_check PRIVATE "--shell-file=${check_shell}" -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"stringToNewUTF8\"]")
