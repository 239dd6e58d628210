# The library, its headers, a pkg-config file and a CMake package. Nothing of the simulator is installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_directory ${CMAKE_INSTALL_LIBDIR}/cmake/rized)

install(TARGETS rized EXPORT rized LIBRARY)
install(DIRECTORY include/rized TYPE INCLUDE)
install(EXPORT rized NAMESPACE rized:: FILE rized-config.cmake DESTINATION ${package_directory})

write_basic_package_version_file(rized-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rized-config-version.cmake DESTINATION ${package_directory})

# The file finds the prefix from its own place, so `cmake --install --prefix` needs no new configuration.
file(RELATIVE_PATH prefix_from_pkgconfig ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/rized.pc.in rized.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rized.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
