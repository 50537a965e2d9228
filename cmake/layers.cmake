# One shared library per source folder. Sources are globbed so that adding a
# class family to a layer needs no edit of the build files. Every layer is
# recorded in LC_LAYERS, from which the install, the exported CMake package and
# the pkg-config file are made: a new layer is one lc_layer line.
#   lc_layer(target folder [EXPORT Name] [PACKAGE] [DESIGN] DEPS ...)
# EXPORT is the name under LitCalendars:: (default: the folder's name with a
# capital); PACKAGE marks a component package a designer loads by name; DESIGN
# a design-time package that applications never link.
set(LC_ROOT ${PROJECT_SOURCE_DIR})
# Shared libraries unless the build (or the project that takes this one in)
# sets BUILD_SHARED_LIBS to OFF.
if(DEFINED BUILD_SHARED_LIBS AND NOT BUILD_SHARED_LIBS)
  set(LC_SHARED OFF)
else()
  set(LC_SHARED ON)
endif()
set(LC_BUILD_ROOT ${PROJECT_BINARY_DIR})
# Every test sees only the fonts of the packages ./run installs.
set(LC_TEST_ENVIRONMENT "FONTCONFIG_FILE=${LC_ROOT}/tests/fonts/fonts.conf")
set_property(GLOBAL PROPERTY LC_LAYERS "")
set_property(GLOBAL PROPERTY LC_APP_LAYERS "")
set_property(GLOBAL PROPERTY LC_PACKAGES "")
set_property(GLOBAL PROPERTY LC_UMBRELLAS "")

function(lc_layer name dir)
  cmake_parse_arguments(L "DESIGN;PACKAGE" "EXPORT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*.cpp)
  if(NOT srcs)
    # An empty layer still exists so that higher layers can link it.
    set(stub ${LC_BUILD_ROOT}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  if(NOT L_EXPORT)
    get_filename_component(leaf ${dir} NAME)
    string(SUBSTRING ${leaf} 0 1 first)
    string(SUBSTRING ${leaf} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(L_EXPORT ${first}${rest})
  endif()
  # Shared unless BUILD_SHARED_LIBS is OFF (then every layer is static).
  if(LC_SHARED)
    add_library(${name} SHARED ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  add_library(LitCalendars::${L_EXPORT} ALIAS ${name})
  # Only what carries the layer's export macro is exported
  # (platform/system/visibility.h).
  string(TOUPPER ${L_EXPORT} upper)
  target_compile_definitions(${name} PRIVATE LC_BUILDING_${upper})
  if(LC_SHARED)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${LC_ROOT}/cmake/exports.map")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${LC_ROOT}/cmake/exports.map)
  else()
    target_compile_definitions(${name} PUBLIC LC_STATIC)
  endif()
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${LC_ROOT}>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/litcalendars>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  # The layers beneath are public (their headers are included by this one's);
  # the system libraries are private: no public header includes theirs, so a
  # program never compiles or links against them itself. A static build still
  # passes them on to the link, as link-only dependencies.
  foreach(dep ${L_DEPS})
    if(dep MATCHES "^(plat_|ZAR_)")
      target_link_libraries(${name} PUBLIC ${dep})
    else()
      target_link_libraries(${name} PRIVATE ${dep})
      if(dep MATCHES "^PkgConfig::(.*)$")
        set_property(GLOBAL APPEND PROPERTY LC_PKG_OF_${name} ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${L_EXPORT}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN"
    LC_FOLDER ${dir})
  set_property(GLOBAL APPEND PROPERTY LC_LAYERS ${name})
  if(NOT L_DESIGN)
    set_property(GLOBAL APPEND PROPERTY LC_APP_LAYERS ${name})
  endif()
  if(L_PACKAGE)
    set_property(GLOBAL APPEND PROPERTY LC_PACKAGES ${name})
  endif()
endfunction()

# An interface target that brings the given layers and all beneath them.
function(lc_umbrella export)
  set(name lc_${export})
  string(TOLOWER ${name} name)
  add_library(${name} INTERFACE)
  add_library(LitCalendars::${export} ALIAS ${name})
  target_link_libraries(${name} INTERFACE ${ARGN})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export})
  set_property(GLOBAL APPEND PROPERTY LC_UMBRELLAS ${name})
endfunction()

# One GoogleTest executable per test folder: every *_test.cpp in it.
function(lc_test_folder name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*_support.cpp)
  add_executable(${name} ${srcs} ${helpers})
  target_link_libraries(${name} PRIVATE ${T_DEPS} ${LC_SYSTEM_TARGETS} GTest::gtest GTest::gmock lc_test_main)
  # Where the tests find the programs and files of this build.
  target_compile_definitions(${name} PRIVATE LC_SOURCE_DIR="${LC_ROOT}"
                                             LC_BINARY_DIR="${LC_BUILD_ROOT}")
  # A test run by hand from the build tree sees the pinned fonts too.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${LC_TEST_ENVIRONMENT}")
endfunction()

# One benchmark program per bench/*.cpp.
function(lc_bench_folder dir)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${LC_ROOT}/${dir}/*.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE ${B_DEPS} ${LC_SYSTEM_TARGETS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()
