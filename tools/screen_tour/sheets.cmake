# One contact sheet per screen shape and language, from the pictures screen_tour wrote.
# Run with SHEET (the contact_sheet program), SHOTS (its output folder) and OUT.
file(GLOB runs LIST_DIRECTORIES true "${SHOTS}/*")
file(REMOVE_RECURSE "${OUT}")
foreach(run ${runs})
  if(IS_DIRECTORY "${run}")
    get_filename_component(name "${run}" NAME)
    execute_process(COMMAND "${SHEET}" --png --cell 320 --columns 6 --rows 8 "${run}" "${OUT}/${name}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "contact_sheet failed on ${run}")
    endif()
  endif()
endforeach()
message(STATUS "Contact sheets in ${OUT}")
