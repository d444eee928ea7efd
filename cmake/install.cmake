# `cmake --install`: the game under <prefix>/bin and its data under <prefix>/share/grubbly, where
# the installed program finds them (beside itself: ../share/grubbly); a menu entry, a scalable
# icon from the game's own art, AppStream metadata, and the licences of everything shipped.
include(GNUInstallDirs)
set(GRUBBLY_APP_ID "org.grubbly.Grubbly")
set(GRUBBLY_SHARE "${CMAKE_INSTALL_DATADIR}/grubbly")
set(GRUBBLY_DOC "${CMAKE_INSTALL_DATADIR}/doc/grubbly")

install(TARGETS grubbly RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/media/" DESTINATION "${GRUBBLY_SHARE}/media"
        FILES_MATCHING PATTERN "*.svg" PATTERN "sample" EXCLUDE)
install(DIRECTORY "${GRUBBLY_BUILD_MEDIA}/audio" "${GRUBBLY_BUILD_MEDIA}/fonts"
        DESTINATION "${GRUBBLY_SHARE}/media")
install(FILES "${CMAKE_SOURCE_DIR}/config/keys.json" "${CMAKE_SOURCE_DIR}/config/README.md"
        DESTINATION "${GRUBBLY_SHARE}/config")

configure_file("${CMAKE_SOURCE_DIR}/packaging/grubbly.desktop.in" "${CMAKE_BINARY_DIR}/packaging/${GRUBBLY_APP_ID}.desktop" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/grubbly.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${GRUBBLY_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${GRUBBLY_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${GRUBBLY_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_SOURCE_DIR}/media/icons/icon.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${GRUBBLY_APP_ID}.svg")

# Licences: ours, and the fonts' own (their Debian copyright files name each licence in full).
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${GRUBBLY_DOC}")
install(FILES "${CMAKE_SOURCE_DIR}/media/fonts/README.md" DESTINATION "${GRUBBLY_DOC}/fonts")
foreach(pkg ${GRUBBLY_FONT_PACKAGES})
  if(EXISTS "/usr/share/doc/${pkg}/copyright")
    install(FILES "/usr/share/doc/${pkg}/copyright" DESTINATION "${GRUBBLY_DOC}/fonts" RENAME "${pkg}.copyright")
  endif()
endforeach()
