# The Debian package: cmake --build build --target package gives build/vantor5_<version>_<arch>.deb.
# It installs under /usr. No maintainer scripts: the MIME, desktop and icon databases are
# refreshed by the file triggers of shared-mime-info, desktop-file-utils and the icon theme.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvane Ltd")
set(CPACK_PACKAGE_CONTACT "Vantor-5 developers <vantor5@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for the Vantor-5 family of traffic-control devices")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Creates, edits, saves and opens the configurations of the Vantor-5 traffic-light\n"
  "controller and its companion devices (Pelmar-3, Orsin-3, Rudex, Sollo-4, Navet),\n"
  "writes them into devices and reads them back over a serial or USB link, updates\n"
  "device firmware, and shows second by second the signal plan of a traffic-light\n"
  "configuration through the controller behaviour model. Includes vantor5-tool, the\n"
  "command-line companion, and vantor5-devsim, a device simulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt 6, libsndfile and the C++ runtime as dpkg-shlibdeps finds them in the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VANTOR_BIN_DIR})
# Loaded at run time rather than linked: the Qt platform and SVG image plug-ins, the
# multimedia back end, and libusb 0.1 (only for USB devices).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libusb-0.1-4, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
