# Fails when the program's run-time dependencies (as ldd resolves them) name a forbidden
# library. Usage: cmake -DPROGRAM=path -DFORBIDDEN=regex -P checklinks.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
if(NOT deps MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd listed no Qt library for ${PROGRAM}:\n${deps}")
endif()
string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" found "${deps}")
if(found)
  message(FATAL_ERROR "${PROGRAM} needs libraries it must not: ${found}")
endif()
message(STATUS "${PROGRAM}: no library matching ${FORBIDDEN}")
