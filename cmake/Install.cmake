# The SDK's package: `cmake --install` writes the libraries, the public headers (the SDK's under
# include/qel/ads and include/qel/host, the engine's under include/qel/platform, qel/Version.h), the
# cipher tool and the launch preparer, a CMake package (find_package(QelAds CONFIG) gives Qel::ads,
# Qel::platform and Qel::host, Qel::cipher and Qel::launch-scenario; same-major versions are compatible)
# and pkg-config files beside it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(qel_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QelAds)

# The engine's headers keep their folder names, so a game includes them as this repository does.
target_include_directories(qel_platform PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
                                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/qel>)
foreach(target qel_adsdk qel_app)
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS qel_platform qel_adsdk qel_app qel-cipher qel-launch-scenario EXPORT QelAdsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT QelAdsTargets NAMESPACE Qel:: DESTINATION ${qel_package_dir})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qel/ads ${PROJECT_SOURCE_DIR}/include/qel/host
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel)
install(FILES ${PROJECT_BINARY_DIR}/generated/include/qel/Version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qel
        FILES_MATCHING PATTERN "*.h")

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QelAdsConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/QelAdsConfig.cmake INSTALL_DESTINATION ${qel_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/QelAdsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/QelAdsConfig.cmake ${PROJECT_BINARY_DIR}/package/QelAdsConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QelAdsAssets.cmake
        DESTINATION ${qel_package_dir})

# The .pc files find the prefix from their own folder, so the package can be moved.
file(RELATIVE_PATH QEL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc qel-ads qel-host)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
