# The game's data in the build tree, so that a build folder alone runs, wherever it is moved: the
# vector masters and the shipped keys.json are copied beside the sounds and fonts that tools/
# makes. Nothing here is compiled into a program; the game finds <its folder>/media at run time.
# The game (and every test and benchmark) depends on all of it, so building only the game builds
# everything it loads.
file(GLOB_RECURSE GRUBBLY_MASTERS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/media/*.svg")
set(GRUBBLY_MASTERS_STAMP "${CMAKE_BINARY_DIR}/CMakeFiles/grubbly_masters.stamp")
add_custom_command(
  OUTPUT "${GRUBBLY_MASTERS_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/media" "${GRUBBLY_BUILD_MEDIA}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/config/keys.json" "${CMAKE_BINARY_DIR}/config/keys.json"
  COMMAND ${CMAKE_COMMAND} -E touch "${GRUBBLY_MASTERS_STAMP}"
  DEPENDS ${GRUBBLY_MASTERS} "${CMAKE_SOURCE_DIR}/config/keys.json"
  COMMENT "Copying the vector masters into ${GRUBBLY_BUILD_MEDIA}"
  VERBATIM)
add_custom_target(grubbly_masters ALL DEPENDS "${GRUBBLY_MASTERS_STAMP}")
add_custom_target(grubbly_media ALL)
add_dependencies(grubbly_media grubbly_masters grubbly_sounds grubbly_fonts)
add_dependencies(grubbly grubbly_media)
target_compile_definitions(grubbly PRIVATE GRUBBLY_VERSION="${PROJECT_VERSION}")

# Tests and benchmarks read the media too, and some tests look at the two trees directly.
function(grubbly_hook_media_users)
  set(dirs "")
  if(GRUBBLY_TESTS)
    list(APPEND dirs tests)
  endif()
  if(GRUBBLY_BENCH)
    list(APPEND dirs bench)
  endif()
  foreach(dir ${dirs})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}")
      get_property(users DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}" PROPERTY BUILDSYSTEM_TARGETS)
      foreach(t ${users})
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "EXECUTABLE")
          add_dependencies(${t} grubbly_media)
          target_compile_definitions(${t} PRIVATE
            GRUBBLY_BUILD_MEDIA="${GRUBBLY_BUILD_MEDIA}" GRUBBLY_SOURCE_MEDIA="${CMAKE_SOURCE_DIR}/media")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL grubbly_hook_media_users)
