# `cpack -G DEB` in a build folder: two Debian packages of what cmake/install.cmake installs,
# under /usr: grubbly (the program; the shared libraries it needs found by dpkg-shlibdeps) and
# grubbly-data (everything it loads, for every architecture; the fonts from Debian's font
# packages). Install both with apt, which brings their dependencies:
#   sudo apt install ./grubbly_<version>_<arch>.deb ./grubbly-data_<version>_all.deb
#
# The maintainer is whoever makes the packages: -DGRUBBLY_PACKAGE_MAINTAINER="Name <address>"
# (taken from DEBFULLNAME and DEBEMAIL, as Debian's own tools do, when they are set). cpack stops
# without one rather than make a package with a made-up address.
set(maintainer "")
if(DEFINED ENV{DEBEMAIL} AND "$ENV{DEBEMAIL}" MATCHES "<")
  set(maintainer "$ENV{DEBEMAIL}")
elseif(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(GRUBBLY_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
    "Maintainer of the Debian packages, as \"Name <address>\" (default: DEBFULLNAME <DEBEMAIL>)")

set(CPACK_PACKAGE_NAME "grubbly")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Grubbly's makers")
set(CPACK_PACKAGE_CONTACT "${GRUBBLY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRUBBLY_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "${GRUBBLY_PACKAGE_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL grubbly data)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")

set(CPACK_DEBIAN_GRUBBLY_PACKAGE_NAME "grubbly")
set(CPACK_DEBIAN_GRUBBLY_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GRUBBLY_PACKAGE_DEPENDS "grubbly-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GRUBBLY_DESCRIPTION "burger-counter time-management game
Customers sit at a burger counter and order. Stack each burger on the desk by
tapping the containers in order, drag it and the sides onto the customer
before their patience runs out, and spend the takings and tips in the store on
new ingredients, sauces, tables and longer days.
.
A daily reward, an end-of-day report with a sales chart, a coin shop and a
tutorial book come with it. It plays in a window, or headless from a script.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME "grubbly-data")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE "all")
list(JOIN GRUBBLY_FONT_DEPENDS ", " font_depends)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "${font_depends}")
set(CPACK_DEBIAN_DATA_DESCRIPTION "burger-counter time-management game (data)
The pictures, sounds and configuration of Grubbly, a burger-counter
time-management game: customers sit at the counter and order, and the player
stacks their burgers and serves them before their patience runs out.
.
This package holds the files that are the same on every architecture.")

# Read by cpack itself, with the packager's settings: the maintainer's check, and the changelog
# signed by that maintainer.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/packageChecks.cmake")
set(CPACK_GRUBBLY_CHANGELOG_IN "${CMAKE_SOURCE_DIR}/packaging/changelog.in")
set(CPACK_GRUBBLY_CHANGELOG_GZ "${GRUBBLY_CHANGELOG_GZ}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/packageStrip.cmake")
set(CPACK_GRUBBLY_OBJCOPY "${CMAKE_OBJCOPY}")

set(CPACK_GENERATOR "DEB")
include(CPack)
