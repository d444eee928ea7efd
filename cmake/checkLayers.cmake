# Fails when a layer includes what it may not use. Run by the build (see CMakeLists.txt) with
# ROOT, the source tree, and STAMP, the file written when everything is in order.
#   engine (but its backends): no game, services or app header, no SDL
#   services: no game or app header, no engine/backends, no SDL
#   game: no app header, no engine/backends, no SDL
#   app: no SDL of its own (it reaches SDL through engine/backends)
set(rules
  "engine ^(game|services|app)/ ^engine/backends/ ^SDL"
  "services ^(game|app)/ ^engine/backends/ ^SDL"
  "game ^app/ ^engine/backends/ ^SDL"
  "app ^SDL")
set(problems "")
foreach(rule ${rules})
  string(REPLACE " " ";" parts "${rule}")
  list(GET parts 0 layer)
  list(REMOVE_AT parts 0)
  file(GLOB_RECURSE files "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.hpp")
  foreach(file ${files})
    if(layer STREQUAL "engine" AND file MATCHES "/engine/backends/")
      continue()
    endif()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
      foreach(forbidden ${parts})
        if(target MATCHES "${forbidden}" OR target MATCHES "^\\.\\./")
          file(RELATIVE_PATH rel "${ROOT}" "${file}")
          list(APPEND problems "  ${rel}: #include ${target} (the ${layer} layer may not use it)")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "Layer rule broken:\n${text}\nDependencies point app -> game -> services -> engine; only engine/backends includes SDL.")
endif()
file(WRITE "${STAMP}" "ok\n")
