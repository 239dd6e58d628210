# The library, its headers, a pkg-config file and a CMake package. Nothing of the simulator is installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_directory ${CMAKE_INSTALL_LIBDIR}/cmake/rized)

install(TARGETS rized EXPORT rized LIBRARY)
install(DIRECTORY include/rized TYPE INCLUDE)
install(EXPORT rized NAMESPACE rized:: FILE rized-config.cmake DESTINATION ${package_directory})

write_basic_package_version_file(rized-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rized-config-version.cmake DESTINATION ${package_directory})

# The pkg-config file names the prefix that the library is installed under, as an absolute path, so that it gives
# the same flags from any folder. It is written when it is installed, so `cmake --install --prefix` needs no new
# configuration; the prefix is filled in then.
set(install_prefix @install_prefix@)
configure_file(cmake/rized.pc.in rized.pc.in @ONLY)
install(CODE "set(rized_pc \"${PROJECT_BINARY_DIR}/rized.pc\")")
install(CODE [[
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE install_prefix)
    string(REGEX REPLACE "/+$" "" install_prefix "${install_prefix}") # "/" gives "", as the paths add one
    string(REPLACE " " "\\ " install_prefix "${install_prefix}") # pkg-config's escape, which make and eval take
    configure_file("${rized_pc}.in" "${rized_pc}" @ONLY)
]])
install(FILES ${PROJECT_BINARY_DIR}/rized.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
