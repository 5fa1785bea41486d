# The install rules, run only by `cmake --install` (never by the build): the
# component library, its one public header brevantor.h, a pkg-config file
# brevantor.pc and the brevantor program, in the GNU directories under the
# prefix (/usr/local unless --prefix says otherwise).
include(GNUInstallDirs)

install(TARGETS brevantor LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/component/brevantor.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The program finds the library beside it, wherever the prefix is.
file(RELATIVE_PATH program_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set_target_properties(brevantor_app PROPERTIES INSTALL_RPATH "$ORIGIN/${program_to_lib}")
install(TARGETS brevantor_app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The pkg-config file names its prefix relative to itself, so that it is
# right for any --prefix given at install time. Its Libs put the library's
# folder into the host program as its run path, so that a host linked by
# `pkg-config --libs brevantor` finds the library when it runs, wherever
# the prefix is.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/brevantor.pc.in ${PROJECT_BINARY_DIR}/brevantor.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/brevantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
