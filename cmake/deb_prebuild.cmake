# CPack runs this after staging the files of every package and before making
# them (CPACK_PRE_BUILD_SCRIPTS).
#  - The build tree's RPATH goes: Debian finds the libraries in the system
#    library folder, and a search path of our own would override local policy.
#  - The staged shared libraries must export exactly what the symbols file
#    says; otherwise the package would promise an ABI it does not have.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(libs "")
foreach(f ${staged})
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  file(RPATH_REMOVE FILE "${f}")
  if(f MATCHES "/lib[^/]*\\.so\\.[0-9.]+$")
    list(APPEND libs "${f}")
  endif()
endforeach()
if(libs AND CPACK_LC_SYMBOLS_FILE)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/lc-symbols")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/usr/lib")
  foreach(f ${libs})
    execute_process(COMMAND objdump -p "${f}" OUTPUT_VARIABLE dyn COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "SONAME +([^\n ]+)" _ "${dyn}")
    file(COPY_FILE "${f}" "${root}/usr/lib/${CMAKE_MATCH_1}")
  endforeach()
  execute_process(COMMAND dpkg-gensymbols -pliblitcalendars1 "-v${CPACK_PACKAGE_VERSION}" "-P${root}" "-O${root}/symbols"
                          "-I${CPACK_LC_SYMBOLS_FILE}" -c4 -q
                  WORKING_DIRECTORY "${root}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE_RECURSE "${root}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The libraries do not export what packaging/debian/liblitcalendars1.symbols records "
                        "(run ./run symbols after a deliberate change of the public API):\n${out}")
  endif()
endif()
