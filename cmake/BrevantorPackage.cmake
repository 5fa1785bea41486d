# The Debian package, made by CPack from the install rules: `make package`
# (the target `package` of the build) writes brevantor_<version>_amd64.deb
# into the build folder. It installs under /usr the program, the component
# library, its header and pkg-config file, and under /usr/share/doc/brevantor
# the README, the copyright file and the changelog. The libraries it needs
# are found by dpkg-shlibdeps from what the program and the library link;
# the Qt SQL drivers and the fonts, which Qt loads at run time, are named
# here.
include(GNUInstallDirs)

set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/brevantor)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/package/copyright DESTINATION ${doc_dir})
# Debian keeps a package's changelog compressed, without a time stamp.
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/changelog ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
                   COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/package/changelog
                   DEPENDS ${PROJECT_BINARY_DIR}/package/changelog)
add_custom_target(brevantor_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevantor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brevantor project")
set(CPACK_PACKAGE_CONTACT "Brevantor maintainers <maintainers@brevantor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bank-statement import of the cash-management suite")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The import component (Brevantor.ShowForm) reads a bank statement from a
text file or an Excel workbook, turns its lines into statement lines by a
scheme of formulas and posts them into the suite's store. The package holds
the component library with its C header and pkg-config file, the embedded
suite on SQLite or PostgreSQL, and the brevantor program for scripted
imports and administration.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The store's SQL drivers are Qt plugins, loaded by name at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The library cache follows through dpkg's ldconfig trigger; the scripts given
# here keep CPack from writing ones that call ldconfig themselves.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/package/triggers
                                       ${CMAKE_CURRENT_LIST_DIR}/package/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/package/postrm)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES /build /\\.git/)
include(CPack)
