# The browser build: a static folder, ${CMAKE_BINARY_DIR}/site, that any web server can host:
#   index.html, index.js, index.wasm    the page and the game
#   index.data                          the vector masters (path data rounded), the sounds as Ogg
#                                       Vorbis, the fonts cut down to what the game writes, and
#                                       the shipped keys.json
#   manifest.webmanifest, sw.js         an installable app that starts offline (tools/web/pwa.mjs)
#   favicon.ico, apple-touch-icon.png, icons/   rendered from the game's icon master
#   LICENSE.txt, licences/              ours, and each font's own
# The target grubbly_site builds all of it.
set(site "${CMAKE_BINARY_DIR}/site")
# What the data package holds in /media: the masters (art), the sounds and the fonts.
set(pack "${CMAKE_BINARY_DIR}/pack")
file(MAKE_DIRECTORY "${site}" "${pack}")
find_program(GRUBBLY_NODE node REQUIRED)

# --- Sounds: the desktop's synthesiser, compiled for node and run at build time, then Ogg ------
file(GLOB synth_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/sound/*.cpp")
add_executable(grubbly_synth ${synth_srcs})
target_include_directories(grubbly_synth PRIVATE "${CMAKE_SOURCE_DIR}")
# One file: this emcc would fetch() a separate .wasm, which a current node cannot do for a path.
set(node_tool_options -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
target_link_options(grubbly_synth PRIVATE ${node_tool_options})
# Plain node: the toolchain's emulator line asks for flags a newer node refuses.
set(sounds_stamp "${GRUBBLY_BUILD_MEDIA}/audio/.made")
add_custom_command(
  OUTPUT "${sounds_stamp}"
  COMMAND "${GRUBBLY_NODE}" "$<TARGET_FILE:grubbly_synth>" "${GRUBBLY_BUILD_MEDIA}/audio"
  COMMAND ${CMAKE_COMMAND} -E touch "${sounds_stamp}"
  DEPENDS grubbly_synth
  COMMENT "Synthesising sounds into ${GRUBBLY_BUILD_MEDIA}/audio"
  VERBATIM)
find_program(GRUBBLY_OGGENC oggenc)
if(NOT GRUBBLY_OGGENC)
  message(FATAL_ERROR "oggenc is missing (Debian package vorbis-tools); scripts/web.sh installs it.")
endif()
set(ogg_stamp "${pack}/audio/.made")
add_custom_command(
  OUTPUT "${ogg_stamp}"
  COMMAND ${CMAKE_COMMAND} -DOGGENC=${GRUBBLY_OGGENC} -DIN=${GRUBBLY_BUILD_MEDIA}/audio -DOUT=${pack}/audio
          -DQUALITY=3 -P "${CMAKE_SOURCE_DIR}/tools/web/ogg.cmake"
  DEPENDS "${sounds_stamp}" "${CMAKE_SOURCE_DIR}/tools/web/ogg.cmake"
  COMMENT "Encoding the sounds as Ogg Vorbis"
  VERBATIM)

# --- Fonts: the desktop's faces, each cut down to the characters the game can show ------------
# The characters: every source file of the game read as text; plus, in the faces that draw names
# and typed text, Latin with its accents and punctuation, and in the Japanese ones the kana and
# full-width forms. The display faces (the discount badges, the store's tabs) only ever show the
# game's own words. tools/web/cut_font.py keeps every name record (copyright, licence).
include("${CMAKE_SOURCE_DIR}/tools/fonts.cmake")
find_program(GRUBBLY_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(GRUBBLY_FONT_PYTHON python3)
execute_process(COMMAND "${GRUBBLY_FONT_PYTHON}" -c "import fontTools" RESULT_VARIABLE no_fonttools
                OUTPUT_QUIET ERROR_QUIET)
if(no_fonttools)
  message(FATAL_ERROR "${GRUBBLY_FONT_PYTHON} cannot import fontTools (Debian package fonttools); "
                      "scripts/web.sh installs it.")
endif()
file(GLOB_RECURSE font_text_srcs CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.hpp"
  "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/services/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.cpp")
list(SORT font_text_srcs)
set(font_text_args "")
foreach(f ${font_text_srcs})
  list(APPEND font_text_args "--text-file=${f}")
endforeach()
set(latin_ranges "U+0020-007E,U+00A0-024F,U+2000-206F,U+20AC")
set(display_ranges "U+0020-007E")
set(japanese_ranges "U+0020-007E,U+2000-206F,U+3000-30FF,U+FF00-FFEF")
# A cut font is a modified one: these licences do not let it keep the original's name (the IPA
# Font License, Art. 3.1(4); Kaushan Script's reserved font name under the SIL OFL).
set(renamed_fonts
  "cjk.ttf|Grubbly Gothic|IPAGothic (Debian package fonts-ipafont-gothic)"
  "edo.ttf|Grubbly Brush|Kaushan Script (Debian package fonts-kaushanscript)")
set(font_outputs "")
set(font_packages "")
foreach(entry ${GRUBBLY_FONTS} ${GRUBBLY_CJK_BOLD_FONT})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 dst)
  list(GET parts 1 src)
  list(GET parts 2 pkg)
  list(APPEND font_packages "${pkg}")
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "Font missing: ${pkg} (${src}); scripts/web.sh installs it.")
  endif()
  set(ranges "${latin_ranges}")
  if(dst MATCHES "^cjk")
    set(ranges "${japanese_ranges}")
  elseif(dst STREQUAL "impact.ttf" OR dst STREQUAL "edo.ttf")
    set(ranges "${display_ranges}")
  endif()
  set(rename_args "")
  foreach(r ${renamed_fonts})
    string(REPLACE "|" ";" rparts "${r}")
    list(GET rparts 0 rdst)
    if(rdst STREQUAL dst)
      list(GET rparts 1 rname)
      list(GET rparts 2 rorigin)
      set(rename_args "--rename=${rname}"
          "--origin=Cut down by the build of the game Grubbly, to the characters it shows, from ${rorigin}.")
    endif()
  endforeach()
  set(out "${pack}/fonts/${dst}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pack}/fonts"
    COMMAND "${GRUBBLY_FONT_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/web/cut_font.py" "${src}" "${out}" --face=0
            "--unicodes=${ranges}" ${font_text_args} ${rename_args}
    DEPENDS "${src}" ${font_text_srcs} "${CMAKE_SOURCE_DIR}/tools/web/cut_font.py"
    COMMENT "Cutting ${dst} down to the game's characters"
    VERBATIM)
  list(APPEND font_outputs "${out}")
endforeach()
list(REMOVE_DUPLICATES font_packages)

# --- Pictures: the vector masters with their path data rounded (tools/web/pack_svg.mjs) ------
file(GLOB_RECURSE web_masters CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/media/*.svg")
set(art_stamp "${pack}/art/.made")
add_custom_command(
  OUTPUT "${art_stamp}"
  COMMAND "${GRUBBLY_NODE}" "${CMAKE_SOURCE_DIR}/tools/web/pack_svg.mjs" "${CMAKE_SOURCE_DIR}/media" "${pack}/art"
  DEPENDS ${web_masters} "${CMAKE_SOURCE_DIR}/tools/web/pack_svg.mjs"
  COMMENT "Packing the vector masters"
  VERBATIM)

add_custom_target(grubbly_web_media DEPENDS "${ogg_stamp}" ${font_outputs} "${art_stamp}")

# --- Icons: the game's icon master at the sizes browsers and launchers ask for ----------------
add_executable(grubbly_icons "${CMAKE_SOURCE_DIR}/tools/web/icons.cpp")
target_link_libraries(grubbly_icons PRIVATE PkgConfig::SDL2)
target_link_options(grubbly_icons PRIVATE ${node_tool_options})
set(icon_master "${CMAKE_SOURCE_DIR}/media/icons/icon.svg")
set(icon_outputs "${site}/favicon.ico" "${site}/apple-touch-icon.png" "${site}/icons/icon-192.png"
  "${site}/icons/icon-512.png" "${site}/icons/icon-maskable-512.png")
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND "${GRUBBLY_NODE}" "$<TARGET_FILE:grubbly_icons>" "${icon_master}" "${site}"
  DEPENDS grubbly_icons "${icon_master}"
  COMMENT "Rendering the page's icons from ${icon_master}"
  VERBATIM)

# --- Licences: ours, the note on the cut fonts, and each font package's own ------------------
set(licence_outputs "${site}/LICENSE.txt" "${site}/licences/fonts.txt")
add_custom_command(
  OUTPUT "${site}/LICENSE.txt" "${site}/licences/fonts.txt"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${site}/licences"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${site}/LICENSE.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/app/web/fonts.txt" "${site}/licences/fonts.txt"
  DEPENDS "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/app/web/fonts.txt"
  VERBATIM)
foreach(pkg ${font_packages})
  set(copyright "/usr/share/doc/${pkg}/copyright")
  if(NOT EXISTS "${copyright}")
    message(FATAL_ERROR "${copyright} is missing: the page cannot ship ${pkg}'s licence")
  endif()
  add_custom_command(
    OUTPUT "${site}/licences/${pkg}.txt"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${site}/licences"
    COMMAND ${CMAKE_COMMAND} -E copy "${copyright}" "${site}/licences/${pkg}.txt"
    DEPENDS "${copyright}"
    VERBATIM)
  list(APPEND licence_outputs "${site}/licences/${pkg}.txt")
endforeach()
add_custom_target(grubbly_web_files DEPENDS ${icon_outputs} ${licence_outputs})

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
set_property(TARGET grubbly_web APPEND PROPERTY LINK_DEPENDS "${shell}" "${ogg_stamp}" ${font_outputs} "${art_stamp}")
# The data package: what the game loads, and nothing the page does not (notes, the engine's
# sample pictures, the WAVs the Ogg files were made from).
set(data_options
  "--preload-file=${pack}/art@/media"
  "--preload-file=${pack}/audio@/media/audio"
  "--preload-file=${pack}/fonts@/media/fonts"
  "--preload-file=${CMAKE_SOURCE_DIR}/config/keys.json@/config/keys.json"
  "--exclude-file=.made")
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
  "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"stringToNewUTF8\",\"addRunDependency\",\"removeRunDependency\"]"
  ${data_options})

# --- The app around the page: manifest and service worker, written off the finished folder ----
set(pwa "${CMAKE_SOURCE_DIR}/tools/web/pwa.mjs")
add_custom_target(grubbly_site ALL
  COMMAND "${GRUBBLY_NODE}" "${pwa}" "${site}" "${CMAKE_SOURCE_DIR}/app/web" "${CMAKE_BINARY_DIR}/first-visit.json"
  DEPENDS "${pwa}" "${CMAKE_SOURCE_DIR}/app/web/sw.js" "${CMAKE_SOURCE_DIR}/app/web/manifest.json"
  COMMENT "Writing the manifest and the service worker"
  VERBATIM)
add_dependencies(grubbly_site grubbly_web grubbly_web_files)

# --- The browser test's pages (tools/web/test.mjs loads them) ---------------------------------
set(check_shell "${CMAKE_SOURCE_DIR}/tools/web/check_shell.html")
set(check_options "--shell-file=${check_shell}" -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"stringToNewUTF8\"]")
# The HTTP client over fetch.
add_executable(grubbly_http_check "${CMAKE_SOURCE_DIR}/tools/web/http_check.cpp")
target_link_libraries(grubbly_http_check PRIVATE grubbly_services grubbly_engine)
# The busiest day frame drawn in the page, timed frame by frame.
add_executable(grubbly_frame_check "${CMAKE_SOURCE_DIR}/tools/web/frame_check.cpp")
target_link_libraries(grubbly_frame_check PRIVATE grubbly_game grubbly_backends)
target_include_directories(grubbly_frame_check PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_dependencies(grubbly_frame_check grubbly_web_media)
target_link_options(grubbly_frame_check PRIVATE -sINITIAL_MEMORY=64MB ${data_options})
set_property(TARGET grubbly_frame_check APPEND PROPERTY LINK_DEPENDS "${ogg_stamp}" ${font_outputs} "${art_stamp}")
foreach(check http_check frame_check)
  set_target_properties(grubbly_${check} PROPERTIES OUTPUT_NAME ${check} SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/checks")
  set_property(TARGET grubbly_${check} APPEND PROPERTY LINK_DEPENDS "${check_shell}")
  target_link_options(grubbly_${check} PRIVATE ${check_options})
endforeach()
