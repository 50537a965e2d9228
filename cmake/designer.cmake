# The runtime package's palette bitmaps, embedded into ZAR_CLR5 at build time,
# and the tool that draws them.
file(GLOB lc_palette_bitmaps CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/runtime/resources/*.bmp)
string(REPLACE ";" "|" lc_palette_files "${lc_palette_bitmaps}")
set(lc_resources_cpp ${PROJECT_BINARY_DIR}/generated/zar_clr5_resources.cpp)
add_custom_command(
  OUTPUT ${lc_resources_cpp}
  COMMAND ${CMAKE_COMMAND} -DOUT=${lc_resources_cpp} -DNAMESPACE=Zarcldrr -DPACKAGE=ZAR_CLR5
          "-DFILES=${lc_palette_files}" -P ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
  DEPENDS ${lc_palette_bitmaps} ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
  COMMENT "Embedding the palette bitmaps"
  VERBATIM)
target_sources(ZAR_CLR5 PRIVATE ${lc_resources_cpp})

add_executable(make_palette_bitmaps EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/runtime/resources/make_palette_bitmaps.cpp)
target_link_libraries(make_palette_bitmaps PRIVATE plat_graphics)
add_custom_target(palette_bitmaps COMMAND make_palette_bitmaps ${PROJECT_SOURCE_DIR}/runtime/resources)
add_dependencies(palette_bitmaps make_palette_bitmaps)

# Programs and tests that load the design package by path need it built.
foreach(t designer_tests designer_host)
  if(TARGET ${t})
    add_dependencies(${t} ZAR_CLD5)
  endif()
endforeach()
