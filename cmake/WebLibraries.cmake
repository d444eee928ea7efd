# The libraries of the browser build, from the prefix scripts/web.sh fills (GRUBBLY_WEB_PREFIX).
# Each is linked by the path of its .a: emcc reads -lSDL2_mixer and the like as a request for
# its own bundled ports, which are not the Debian sources we built.
set(GRUBBLY_WEB_PREFIX "" CACHE PATH "Prefix of the static wasm libraries (scripts/web.sh makes it)")
if(NOT EXISTS "${GRUBBLY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GRUBBLY_WEB_PREFIX does not hold the web libraries; build with scripts/web.sh")
endif()

function(grubbly_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(name ${ARGN})
    list(APPEND files "${GRUBBLY_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${GRUBBLY_WEB_PREFIX}/include;${GRUBBLY_WEB_PREFIX}/include/SDL2")
endfunction()

# The same target names the desktop build gets from pkg-config and find_package. The order is
# the link order: each library before the ones it uses.
grubbly_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
grubbly_web_library(SQLite::SQLite3 sqlite3)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${GRUBBLY_WEB_PREFIX}/include")

# The browser build compiles with clang, which warns where gcc does not: hold it to no warnings.
add_compile_options(-Werror)
# Compiled for size: the page is downloaded before it plays (2.5 MiB at most on a first visit),
# and -Os costs the busiest day frame little (README, "In a browser").
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
