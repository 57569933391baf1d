# `cmake --build BUILD --target package`: tallyvane_<version>_<arch>.deb. The program folder
# (the default install component, as `cmake --install` lays it out) goes to
# /usr/lib/tallyvane, the desktop component (command, desktop entry, metainfo, icon) under
# /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Write invoices and send them as PDF")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyvane writes one invoice at a time, saves it as an XML file in the user's workspace and shows, exports, prints or sends it by e-mail as a PDF page laid out by an XSL style sheet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/usr/lib/tallyvane"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};packaged;/usr/lib/tallyvane"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};desktop;/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora <tallyvane@velmora.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program, the worker and the print module link, found by dpkg-shlibdeps;
# the PDF engine and its fonts are run, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "weasyprint, python3-pikepdf, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
