# One shared library per source folder. Sources are globbed so that adding a
# class family to a layer needs no edit of the build files.
function(lc_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    # An empty layer still exists so that higher layers can link it.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
endfunction()

# One GoogleTest executable per test folder: every *_test.cpp in it.
function(lc_test_folder name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_support.cpp)
  add_executable(${name} ${srcs} ${helpers})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock lc_test_main)
  # Where the tests find the programs and files of this build.
  target_compile_definitions(${name} PRIVATE LC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             LC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A test run by hand from the build tree sees the pinned fonts too.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${LC_TEST_ENVIRONMENT}")
endfunction()

# One benchmark program per bench/*.cpp.
function(lc_bench_folder dir)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()
