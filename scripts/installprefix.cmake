# Installs a build into a prefix of its own, emptied first, as `cmake --install` does for a
# packager. Usage:
#   cmake -DBUILD_DIR=build -DPREFIX=path -P installprefix.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${PREFIX} failed (${rc}):\n${out}${err}")
endif()
message(STATUS "Installed into ${PREFIX}")
