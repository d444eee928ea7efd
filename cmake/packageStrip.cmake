# Run by cpack once the packages' files are in place (CPACK_PRE_BUILD_SCRIPTS): the program also
# loses the compilers' notes (.comment), as Debian's own packaging tools strip it.
set(program "${CPACK_TEMPORARY_DIRECTORY}/grubbly/usr/games/grubbly")
if(EXISTS "${program}" AND CPACK_GRUBBLY_OBJCOPY)
  execute_process(COMMAND "${CPACK_GRUBBLY_OBJCOPY}" --remove-section=.comment "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endif()
