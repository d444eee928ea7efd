# `cmake --install`: the game under <prefix>/bin and its data under <prefix>/share/grubbly, where
# the installed program finds them (beside itself: ../share/grubbly); a menu entry, a scalable
# icon from the game's own art, AppStream metadata, a manual page, and the licences of everything
# shipped. Such a tree carries copies of its fonts, so it runs wherever it is moved.
#
# `cpack -G DEB` (cmake/packaging.cmake) packs the same rules as two Debian packages, one per
# component: "grubbly" (the program, its menu entry, icon, metadata and manual) and "data" (the
# package grubbly-data: pictures, sounds, configuration, for every architecture). What differs
# there, as Debian wants it: the program is a game, so it goes to /usr/games, and the fonts are
# links to the files of Debian's font packages, which grubbly-data depends on. Rules of the
# component "local" are for a plain install only (CPack leaves that component out); rules marked
# EXCLUDE_FROM_ALL are for the packages only.
include(GNUInstallDirs)
set(GRUBBLY_SHARE "${CMAKE_INSTALL_DATADIR}/grubbly")
set(GRUBBLY_DOC "${CMAKE_INSTALL_DATADIR}/doc/grubbly")
set(GRUBBLY_PACKAGE_PREFIX "/usr")

# --- The program --------------------------------------------------------------------------------
install(TARGETS grubbly RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT local)
install(TARGETS grubbly RUNTIME DESTINATION games COMPONENT grubbly EXCLUDE_FROM_ALL)

# The release history (Debian's changelog format, which the packages carry): its newest entry is
# this version, and its date is the metadata's release date.
file(READ "${CMAKE_SOURCE_DIR}/packaging/changelog.in" changelog)
if(NOT changelog MATCHES "^grubbly \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog.in: the newest entry must be version ${PROJECT_VERSION} "
                      "(the project's), not ${CMAKE_MATCH_1}")
endif()
if(NOT changelog MATCHES "\n -- [^\n]+  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry has no date line")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month "0${month}")
endif()
set(GRUBBLY_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}")

set(packaging "${CMAKE_BINARY_DIR}/packaging")
configure_file("${CMAKE_SOURCE_DIR}/packaging/grubbly.desktop.in" "${packaging}/${GRUBBLY_APP_ID}.desktop" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/grubbly.metainfo.xml.in"
               "${packaging}/${GRUBBLY_APP_ID}.metainfo.xml" @ONLY)
# Debian wants the manual compressed, without a time stamp in the file. The packages' changelog
# is written by cpack itself (cmake/packageChecks.cmake), signed by whoever makes them.
add_custom_command(
  OUTPUT "${packaging}/grubbly.6.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/grubbly.6" "${packaging}/grubbly.6"
  COMMAND gzip -9nf "${packaging}/grubbly.6"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/grubbly.6"
  VERBATIM)
add_custom_target(grubbly_manual ALL DEPENDS "${packaging}/grubbly.6.gz")
set(GRUBBLY_CHANGELOG_GZ "${packaging}/changelog.gz")

install(FILES "${packaging}/${GRUBBLY_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
        COMPONENT grubbly)
install(FILES "${packaging}/${GRUBBLY_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
        COMPONENT grubbly)
install(FILES "${CMAKE_SOURCE_DIR}/media/icons/icon.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${GRUBBLY_APP_ID}.svg" COMPONENT grubbly)
install(FILES "${packaging}/grubbly.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT grubbly)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION "${GRUBBLY_DOC}" COMPONENT grubbly)
install(FILES "${CMAKE_SOURCE_DIR}/config/README.md" DESTINATION "${GRUBBLY_DOC}" RENAME configuration.md
        COMPONENT grubbly)
install(FILES "${GRUBBLY_CHANGELOG_GZ}" DESTINATION "${GRUBBLY_DOC}" COMPONENT grubbly EXCLUDE_FROM_ALL)

# --- The data -----------------------------------------------------------------------------------
install(DIRECTORY "${CMAKE_SOURCE_DIR}/media/" DESTINATION "${GRUBBLY_SHARE}/media" COMPONENT data
        FILES_MATCHING PATTERN "*.svg" PATTERN "sample" EXCLUDE)
install(DIRECTORY "${GRUBBLY_BUILD_MEDIA}/audio" DESTINATION "${GRUBBLY_SHARE}/media" COMPONENT data)
install(FILES "${CMAKE_SOURCE_DIR}/config/keys.json" DESTINATION "${GRUBBLY_SHARE}/config" COMPONENT data)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${GRUBBLY_CHANGELOG_GZ}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/grubbly-data" COMPONENT data EXCLUDE_FROM_ALL)

# The fonts. A plain install copies the build's (one of them cut down to the game's characters)
# with the licences of the packages they come from; the package links each name to the Debian
# file itself (the bold Japanese face to the whole collection, whose first face is the one cut).
include("${CMAKE_SOURCE_DIR}/tools/fonts.cmake")
install(DIRECTORY "${GRUBBLY_BUILD_MEDIA}/fonts" DESTINATION "${GRUBBLY_SHARE}/media" COMPONENT local)
set(font_dir "${GRUBBLY_PACKAGE_PREFIX}/${GRUBBLY_SHARE}/media/fonts")
set(link_code "")
set(GRUBBLY_FONT_DEPENDS "")
foreach(entry ${GRUBBLY_FONTS} "${GRUBBLY_CJK_BOLD_FONT}")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 package)
  list(APPEND GRUBBLY_FONT_DEPENDS "${package}")
  file(RELATIVE_PATH target "${font_dir}" "${file}") # within /usr, so relative (Debian policy)
  string(APPEND link_code "file(CREATE_LINK \"${target}\" \"\${fonts}/${name}\" SYMBOLIC)\n")
endforeach()
list(REMOVE_DUPLICATES GRUBBLY_FONT_DEPENDS)
install(CODE "set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GRUBBLY_SHARE}/media/fonts\")
file(MAKE_DIRECTORY \"\${fonts}\")
${link_code}" COMPONENT data EXCLUDE_FROM_ALL)

# --- Licences of a plain install ------------------------------------------------------------------
# Ours (packaging/copyright above has them in full), and the fonts' own: each package's copyright
# file, and the Apache licence that Roboto's names from Debian's common licences.
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${GRUBBLY_DOC}" COMPONENT local)
install(FILES "${CMAKE_SOURCE_DIR}/media/fonts/README.md" DESTINATION "${GRUBBLY_DOC}/fonts" COMPONENT local)
foreach(pkg ${GRUBBLY_FONT_PACKAGES})
  if(EXISTS "/usr/share/doc/${pkg}/copyright")
    install(FILES "/usr/share/doc/${pkg}/copyright" DESTINATION "${GRUBBLY_DOC}/fonts" RENAME "${pkg}.copyright"
            COMPONENT local)
  endif()
endforeach()
if(EXISTS "/usr/share/common-licenses/Apache-2.0")
  install(FILES "/usr/share/common-licenses/Apache-2.0" DESTINATION "${GRUBBLY_DOC}/fonts" COMPONENT local)
endif()
