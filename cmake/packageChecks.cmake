# Run by cpack before it packs (CPACK_PROJECT_CONFIG_FILE), with the packager's settings: a Debian
# package needs a maintainer who can be written to, so a missing or made-up address stops it
# here; and the packages' changelog is signed by that maintainer.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(GRUBBLY_PACKAGE_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
  if(NOT GRUBBLY_PACKAGE_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@([^<>@ ]+\\.[^<>@ .]+)>$"
     OR CMAKE_MATCH_1 MATCHES "(^|\\.)(localhost|localdomain)$")
    message(FATAL_ERROR "The Debian packages need a maintainer, \"Name <address>\", not "
                        "\"${GRUBBLY_PACKAGE_MAINTAINER}\": configure the build folder with "
                        "-DGRUBBLY_PACKAGE_MAINTAINER=\"Your Name <you@example.org>\" "
                        "(or set DEBFULLNAME and DEBEMAIL before it is first configured).")
  endif()
  get_filename_component(folder "${CPACK_GRUBBLY_CHANGELOG_GZ}" DIRECTORY)
  configure_file("${CPACK_GRUBBLY_CHANGELOG_IN}" "${folder}/changelog" @ONLY)
  file(REMOVE "${CPACK_GRUBBLY_CHANGELOG_GZ}")
  execute_process(COMMAND gzip -9nk "${folder}/changelog" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${folder}/changelog")
  endif()
endif()
