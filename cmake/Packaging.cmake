# The Debian package (`cpack` in a build folder): what `cmake --install` lays out, under /usr, with
# dependencies on Debian's own libraries as dpkg-shlibdeps (package dpkg-dev) finds them in the
# binaries, and the UI's font, which the window module opens by path.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune2)
set(CPACK_PACKAGE_VENDOR "Kestrune")
set(CPACK_PACKAGE_CONTACT "Kestrune <games@kestrune.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person open-world town game")
set(CPACK_PACKAGE_DESCRIPTION "Walk through a town and its levels, pick up money, buy vehicles and ride them,\n\
mount the horses of the ranch and work out in the gym. Plays in a window; runs\n\
whole without one for scripted playtests.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kestrune.example/games")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
