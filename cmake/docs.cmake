# The API reference: `docs` runs Doxygen twice over the public headers and the
# guide pages.
#  - the reference itself (build/docs/html): any warning fails it;
#  - a check that lists every undocumented public declaration and fails when
#    one is in the runtime package (runtime/); the platform layers' list is
#    printed as a count, to be worked off layer by layer.
# Only for this project itself: a project that takes it in keeps its own `docs`.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  return()
endif()
find_package(Python3 QUIET COMPONENTS Interpreter)
set(LC_DOXY_PYTHON ${Python3_EXECUTABLE})
set(lc_doxy_dirs platform/system platform/classes platform/winapi platform/graphics platform/controls
                 platform/data platform/dbcontrols platform/designer platform/backends runtime design)
file(GLOB lc_accessibility_dir LIST_DIRECTORIES true ${LC_ROOT}/platform/accessibility)
if(lc_accessibility_dir)
  list(APPEND lc_doxy_dirs platform/accessibility)
endif()
set(LC_DOXY_INPUT "${LC_ROOT}/docs/mainpage.md ${LC_ROOT}/docs/guide.md")
set(lc_doxy_deps ${LC_ROOT}/docs/mainpage.md ${LC_ROOT}/docs/guide.md ${LC_ROOT}/docs/Doxyfile.in
                 ${LC_ROOT}/docs/doc_filter.py)
foreach(d ${lc_doxy_dirs})
  string(APPEND LC_DOXY_INPUT " ${LC_ROOT}/${d}")
  file(GLOB h CONFIGURE_DEPENDS ${LC_ROOT}/${d}/*.h)
  list(APPEND lc_doxy_deps ${h})
endforeach()
# Every layer's export macro expands to nothing for Doxygen.
set(LC_DOXY_MACROS "")
foreach(d ${lc_doxy_dirs})
  file(GLOB e ${LC_ROOT}/${d}/*_export.h)
  foreach(f ${e})
    file(STRINGS ${f} defs REGEX "^#define LC_[A-Z]+_API ")
    foreach(def ${defs})
      string(REGEX MATCH "LC_[A-Z]+_API" m "${def}")
      list(APPEND LC_DOXY_MACROS "${m}=")
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES LC_DOXY_MACROS)
string(REPLACE ";" " " LC_DOXY_MACROS "${LC_DOXY_MACROS}")

set(LC_DOXY_OUT ${LC_BUILD_ROOT}/docs)
set(LC_DOXY_UNDOC NO)
set(LC_DOXY_AS_ERROR FAIL_ON_WARNINGS)
set(LC_DOXY_LOG ${LC_BUILD_ROOT}/docs/warnings.log)
set(LC_DOXY_HTML YES)
set(LC_DOXY_XML NO)
configure_file(${LC_ROOT}/docs/Doxyfile.in ${LC_BUILD_ROOT}/docs/Doxyfile @ONLY)

set(LC_DOXY_OUT ${LC_BUILD_ROOT}/docs/check)
set(LC_DOXY_UNDOC YES)
set(LC_DOXY_AS_ERROR NO)
set(LC_DOXY_LOG ${LC_BUILD_ROOT}/docs/check/undocumented.log)
set(LC_DOXY_HTML NO)
set(LC_DOXY_XML YES)
configure_file(${LC_ROOT}/docs/Doxyfile.in ${LC_BUILD_ROOT}/docs/Doxyfile.check @ONLY)

add_custom_command(OUTPUT ${LC_BUILD_ROOT}/docs/html/index.html
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LC_BUILD_ROOT}/docs/html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LC_BUILD_ROOT}/docs/check
  COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DBUILD=${LC_BUILD_ROOT}/docs
          -P ${LC_ROOT}/cmake/docs_check.cmake
  DEPENDS ${lc_doxy_deps} ${LC_ROOT}/cmake/docs_check.cmake
  COMMENT "API reference (Doxygen)"
  VERBATIM)
add_custom_target(docs DEPENDS ${LC_BUILD_ROOT}/docs/html/index.html)
