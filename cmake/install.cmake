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
# A designer loads the packages by their sonames (libZAR_CLR5.so.1), so the
# plain names are for linking only, as for every other library.
install(TARGETS ${lc_packages}
  EXPORT LitCalendarsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)

# Headers keep their repository paths under include/litcalendars, so that
# #include "platform/controls/edit.h" reads the same inside and outside.
foreach(layer ${lc_layers})
  get_target_property(dir ${layer} LC_FOLDER)
  file(GLOB headers CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*.h)
  if(headers)
    install(FILES ${headers} DESTINATION ${lc_include_dir}/${dir} COMPONENT dev)
  endif()
endforeach()


# The CMake package.
install(EXPORT LitCalendarsTargets NAMESPACE LitCalendars::
  DESTINATION ${lc_cmake_dir} COMPONENT dev)
set(LC_CONFIG_PKG_MODULES ${LC_PKG_MODULES})
# A static build hands the system libraries on to the program's link; a shared
# one keeps them to itself, and the package then needs none of them.
if(LC_SHARED)
  set(LC_CONFIG_STATIC FALSE)
else()
  set(LC_CONFIG_STATIC TRUE)
endif()
set(LC_CONFIG_COMPONENTS "")
foreach(t ${lc_layers} ${lc_umbrellas})
  get_target_property(e ${t} EXPORT_NAME)
  list(APPEND LC_CONFIG_COMPONENTS ${e})
endforeach()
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
# The system libraries go to Requires.private: the public headers include
# only standard headers, so a program needs their flags only to link statically.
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

# Debian packages: `cpack -G DEB` in the build folder (./run package). One
# package per install component, named as Debian names them:
#   runtime   liblitcalendars1       the shared libraries of soname 1 (shlibs, symbols, ldconfig trigger)
#   dev       liblitcalendars-dev    headers, the plain .so links, CMake package, pkg-config file
#   designer  litcalendars-designer  the form designer and its command-line host, with man pages
#   doc       litcalendars-doc       the API reference (./run docs builds it first)
# Each has its copyright and changelog in /usr/share/doc/<package>. The
# release notes live in packaging/debian; the ABI in its symbols file.
if(PROJECT_IS_TOP_LEVEL)
  set(lc_soname_pkg liblitcalendars${PROJECT_VERSION_MAJOR})
  set(lc_deb_names runtime ${lc_soname_pkg} dev liblitcalendars-dev
                   designer litcalendars-designer doc litcalendars-doc)
  set(lc_deb_dir ${LC_BUILD_ROOT}/debian)
  # Who answers for the packages: a setting, by default the packager's own
  # DEBFULLNAME and DEBEMAIL, as Debian's tools take them. The fallback is a
  # reserved example address: set one that reaches you before uploading.
  if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(lc_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    string(STRIP "${lc_default_maintainer}" lc_default_maintainer)
  else()
    set(lc_default_maintainer "LitCalendars developers <litcalendars@example.org>")
  endif()
  set(LC_DEB_MAINTAINER "${lc_default_maintainer}" CACHE STRING "Maintainer field of the Debian packages (Name <mail>)")

  # changelog.gz and the man pages, compressed as Debian wants them (gzip -9n).
  find_program(LC_GZIP gzip REQUIRED)
  configure_file(${LC_ROOT}/packaging/debian/changelog ${lc_deb_dir}/changelog @ONLY)
  set(lc_gz_inputs ${lc_deb_dir}/changelog ${LC_ROOT}/packaging/man/litcalendars-designer.1
                   ${LC_ROOT}/packaging/man/litcalendars-designer-host.1)
  foreach(f ${lc_gz_inputs})
    get_filename_component(n ${f} NAME)
    execute_process(COMMAND ${LC_GZIP} -9nc ${f} OUTPUT_FILE ${lc_deb_dir}/${n}.gz COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lc_gz_inputs}
               ${LC_ROOT}/packaging/debian/changelog)

  list(LENGTH lc_deb_names n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET lc_deb_names ${i} comp)
    list(GET lc_deb_names ${j} pkg)
    install(FILES ${LC_ROOT}/packaging/debian/copyright ${lc_deb_dir}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pkg} COMPONENT ${comp})
  endforeach()
  install(FILES ${LC_ROOT}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/liblitcalendars-dev COMPONENT dev)
  install(FILES ${lc_deb_dir}/litcalendars-designer.1.gz ${lc_deb_dir}/litcalendars-designer-host.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT designer)
  # The reference, when ./run docs (the docs target) has made it.
  install(DIRECTORY ${LC_BUILD_ROOT}/docs/html/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/litcalendars-doc/html
    COMPONENT doc OPTIONAL)

  # The control files of the runtime package: the symbols file (the ABI of
  # soname 1, checked by Abi.exported_symbols) and the ldconfig trigger.
  configure_file(${LC_ROOT}/packaging/debian/${lc_soname_pkg}.symbols ${lc_deb_dir}/symbols COPYONLY)
  file(WRITE ${lc_deb_dir}/triggers "activate-noawait ldconfig\n")

  set(CPACK_PACKAGE_NAME litcalendars)
  set(CPACK_PACKAGE_VENDOR "The LitCalendars developers")
  set(CPACK_PACKAGE_CONTACT "${LC_DEB_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LC_DEB_MAINTAINER}")
  # CPack puts any summary but its own default before each package's synopsis
  # line; every package here has a description of its own.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_RESOURCE_FILE_LICENSE ${LC_ROOT}/LICENSE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_COMPONENTS_ALL runtime dev designer doc)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${lc_soname_pkg})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME liblitcalendars-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME litcalendars-designer)
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_DOC_PACKAGE_NAME litcalendars-doc)
  set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
  set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
  # Multi-Arch: the libraries and headers of several architectures install
  # side by side; the reference is the same for all.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
  set(CPACK_DEBIAN_DEV_PACKAGE_MULTIARCH same)
  set(CPACK_DEBIAN_DOC_PACKAGE_MULTIARCH foreign)

  # Library dependencies come from the binaries themselves; the default face
  # is the one font the controls need. Other packages find theirs on ours
  # through shlibs and symbols.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${lc_deb_dir}/symbols;${lc_deb_dir}/triggers")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-dejavu-core")
  set(lc_exact "(= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${lc_soname_pkg} ${lc_exact}, pkg-config, libcairo2-dev, libpixman-1-dev, libpango1.0-dev, libfontconfig-dev, libicu-dev, libsqlite3-dev, libpq-dev, libsdl2-dev, libx11-dev, libatk-bridge2.0-dev")
  # The designer loads the design package, which nothing links.
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${lc_soname_pkg} ${lc_exact}")
  set(CPACK_DEBIAN_DOC_PACKAGE_DEPENDS "")
  set(CPACK_DEBIAN_DOC_PACKAGE_SUGGESTS "liblitcalendars-dev")

  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "calendar controls that light a list of dates (shared libraries)
The LitCalendars libraries: a month grid that lights a list of dates, a
composite calendar panel with repeating arrow buttons, a self-sizing calendar
and data-aware calendars bound to a date field or lit from an SQL table, on a
component platform of their own (owned components, windowed controls with a
message queue and timers, drawing on cairo and pango, data access over SQLite
and PostgreSQL, form files, a headless screen and an SDL2 desktop window).
.
This package contains the shared libraries of soname 1.")
  set(CPACK_DEBIAN_DEV_DESCRIPTION "calendar controls that light a list of dates (development files)
The LitCalendars libraries: a month grid that lights a list of dates, a
composite calendar panel, a self-sizing calendar and data-aware calendars, on
a component platform of their own.
.
This package contains the headers, the CMake package LitCalendars (with
COMPONENTS) and the pkg-config file litcalendars.pc.")
  set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "visual form designer for the LitCalendars controls
A form designer that loads component packages as shared libraries, shows
their palette and an object inspector with property editors, and saves forms
as text form files; and its command-line host, which prints the palette and
the inspector of one component.")
  set(CPACK_DEBIAN_DOC_DESCRIPTION "calendar controls that light a list of dates (API reference)
The API reference of the LitCalendars libraries in HTML, with a guide to
owners, the message loop, form files and data binding.")
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
  set(CPACK_COMPONENT_DESIGNER_DEPENDS runtime)
  set(CPACK_STRIP_FILES ON)
  # Before the packages are made: the staged files lose the RPATH the build
  # tree needs (Debian finds the libraries in the system folder), and the
  # staged libraries must export exactly what the symbols file records.
  set(CPACK_PRE_BUILD_SCRIPTS ${LC_ROOT}/cmake/deb_prebuild.cmake)
  if(LC_ABI_RECORDED)
    set(CPACK_LC_SYMBOLS_FILE ${lc_deb_dir}/symbols)
  endif()
  include(CPack)
endif()
