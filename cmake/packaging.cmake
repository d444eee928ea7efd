# `cpack -G DEB` in a build folder: a Debian package of what cmake/install.cmake installs, under
# /usr, with the shared libraries it needs found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME "grubbly")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Grubbly's makers")
set(CPACK_PACKAGE_CONTACT "Grubbly's makers <grubbly@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Burger-counter time-management game")
set(CPACK_PACKAGE_DESCRIPTION "Customers sit at a burger counter and order. Stack their burgers on the desk, \
serve them with the sides before their patience runs out, and spend the takings in the store.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_GENERATOR "DEB")
include(CPack)
