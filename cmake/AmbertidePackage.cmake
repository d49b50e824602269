# SPDX-License-Identifier: MIT
# make deb: a Debian package of what cmake --install puts in place, built by
# CPack from the release build (compiled with Debian's hardening flags, see
# AMBERTIDE_HARDEN). dpkg-shlibdeps finds the packages of the libraries the
# program links; the binary is stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ambertide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ambertide authors")
set(CPACK_PACKAGE_CONTACT "The Ambertide authors <ambertide@corvella.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "import JSON data into Access-style databases or PostgreSQL")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "import JSON data into Access-style databases or PostgreSQL
 Ambertide imports JSON files into Access-style database files (stored in
 SQLite format) or a PostgreSQL server, from a desktop window or from the
 shell. It works out the tables and their column types from the records,
 reads dates in dozens of written forms, and keeps what you chose as a
 session that runs again unattended or on a schedule.")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${AMBERTIDE_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Downloads over https check the server with the system's certificates.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# With CPACK_SET_DESTDIR the install runs with this prefix, not the build's
# CMAKE_INSTALL_PREFIX (/usr/local unless configured otherwise).
set(CPACK_INSTALL_PREFIX /usr)
# The install scripts see the package's own prefix (/usr) and a DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/deb)
include(CPack)
