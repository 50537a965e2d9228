# Install tree, exported CMake package, pkg-config file and Debian packages.
# Everything comes from the layer list, so a new lc_layer line is installed,
# exported and listed without an edit here.
include(CMakePackageConfigHelpers)

get_property(lc_layers GLOBAL PROPERTY LC_LAYERS)
get_property(lc_app_layers GLOBAL PROPERTY LC_APP_LAYERS)
get_property(lc_umbrellas GLOBAL PROPERTY LC_UMBRELLAS)
set(lc_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/LitCalendars)
set(lc_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/litcalendars)

get_property(lc_packages GLOBAL PROPERTY LC_PACKAGES)
set(lc_libraries ${lc_layers})
if(lc_packages)
  list(REMOVE_ITEM lc_libraries ${lc_packages})
endif()
install(TARGETS ${lc_libraries} ${lc_umbrellas}
  EXPORT LitCalendarsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
# A designer loads the packages by their plain names (libZAR_CLR5.so) from the
# lib folder, so those links belong to the runtime files.
install(TARGETS ${lc_packages}
  EXPORT LitCalendarsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT runtime)

# Headers keep their repository paths under include/litcalendars, so that
# #include "platform/controls/edit.h" reads the same inside and outside.
foreach(layer ${lc_layers})
  get_target_property(dir ${layer} LC_FOLDER)
  file(GLOB headers CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*.h)
  if(headers)
    install(FILES ${headers} DESTINATION ${lc_include_dir}/${dir} COMPONENT dev)
  endif()
endforeach()

install(FILES ${LC_ROOT}/LICENSE ${LC_ROOT}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

# The CMake package.
install(EXPORT LitCalendarsTargets NAMESPACE LitCalendars::
  DESTINATION ${lc_cmake_dir} COMPONENT dev)
set(LC_CONFIG_PKG_MODULES ${LC_PKG_MODULES})
configure_package_config_file(${LC_ROOT}/cmake/LitCalendarsConfig.cmake.in
  ${LC_BUILD_ROOT}/LitCalendarsConfig.cmake
  INSTALL_DESTINATION ${lc_cmake_dir})
write_basic_package_version_file(${LC_BUILD_ROOT}/LitCalendarsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${LC_BUILD_ROOT}/LitCalendarsConfig.cmake ${LC_BUILD_ROOT}/LitCalendarsConfigVersion.cmake
  DESTINATION ${lc_cmake_dir} COMPONENT dev)

# The pkg-config file: the application layers, highest first, as the linker
# wants them; the design-time packages are loaded by the designer, not linked.
set(LC_PC_LIBS "")
list(REVERSE lc_app_layers)
foreach(layer ${lc_app_layers})
  get_target_property(out ${layer} OUTPUT_NAME)
  if(NOT out)
    set(out ${layer})
  endif()
  string(APPEND LC_PC_LIBS " -l${out}")
endforeach()
set(LC_PC_REQUIRES "")
foreach(entry ${LC_PKG_MODULES})
  string(REGEX REPLACE "^[^:]*:" "" modules "${entry}")
  string(APPEND LC_PC_REQUIRES " ${modules}")
endforeach()
string(STRIP "${LC_PC_REQUIRES}" LC_PC_REQUIRES)
string(REPLACE " " ", " LC_PC_REQUIRES "${LC_PC_REQUIRES}")
set(LC_PC_LIBS_EXTRA "")
if(CMAKE_DL_LIBS)
  set(LC_PC_LIBS_EXTRA " -l${CMAKE_DL_LIBS}")
endif()
file(RELATIVE_PATH LC_PC_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" LC_PC_PREFIX "${LC_PC_PREFIX}")
configure_file(${LC_ROOT}/cmake/litcalendars.pc.in ${LC_BUILD_ROOT}/litcalendars.pc @ONLY)
install(FILES ${LC_BUILD_ROOT}/litcalendars.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The same package for a project that builds this tree inside its own
# (add_subdirectory) and for one that points CMAKE_PREFIX_PATH at this build.
export(EXPORT LitCalendarsTargets NAMESPACE LitCalendars::
  FILE ${LC_BUILD_ROOT}/LitCalendarsTargets.cmake)

# Debian packages: `cpack -G DEB` in the build folder (./run package).
if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME litcalendars)
  set(CPACK_PACKAGE_VENDOR "The LitCalendars developers")
  set(CPACK_PACKAGE_CONTACT "LitCalendars developers <litcalendars@localhost>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_RESOURCE_FILE_LICENSE ${LC_ROOT}/LICENSE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_COMPONENTS_ALL runtime dev)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liblitcalendars${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME liblitcalendars-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  # The runtime package's library dependencies come from the binaries
  # themselves; the default face is the one font the controls need.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-dejavu-core")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "liblitcalendars${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION}), pkg-config, libcairo2-dev, libpixman-1-dev, libpango1.0-dev, libfontconfig-dev, libicu-dev, libsqlite3-dev, libpq-dev, libsdl2-dev, libx11-dev, libatk-bridge2.0-dev")
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Lit calendar controls and their platform: shared libraries, design packages and the designer host")
  set(CPACK_COMPONENT_DEV_DESCRIPTION "Lit calendar controls: headers, CMake package and pkg-config file")
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()
