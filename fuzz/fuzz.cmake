# Fuzz targets (fuzz/targets/fuzz_<name>.cpp), each on the program's own parsing code.
#
# -DORB_FUZZ=ON with clang (CC=clang CXX=clang++) builds them as libFuzzer programs with
# AddressSanitizer and UndefinedBehaviorSanitizer; scripts/fuzz.sh runs them. Every build also
# makes each one a plain replay program (fuzz/replay.cpp) and a test that runs it over the
# target's seed corpus and kept crash inputs, so the normal test command needs no clang and a
# fixed crash stays fixed.

file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/targets/fuzz_*.cpp)
set(FUZZ_ROOT ${PROJECT_SOURCE_DIR}/fuzz)

function(fuzz_link name)
  target_include_directories(${name} PRIVATE ${FUZZ_ROOT} ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE orbalume_testsupport)
endfunction()

foreach(src ${FUZZ_TARGET_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" short ${name})
  if(ORB_FUZZ)
    add_executable(${name} ${src})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    fuzz_link(${name})
    add_dependencies(fuzz_all ${name})
  endif()
  add_executable(replay_${short} ${src} ${FUZZ_ROOT}/replay.cpp)
  fuzz_link(replay_${short})
  set(inputs)
  foreach(dir corpus regressions)
    if(IS_DIRECTORY ${FUZZ_ROOT}/${dir}/${short})
      list(APPEND inputs ${FUZZ_ROOT}/${dir}/${short})
    endif()
  endforeach()
  add_test(NAME fuzz_replay_${short} COMMAND replay_${short} ${inputs})
  set_tests_properties(fuzz_replay_${short} PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}" TIMEOUT 300 LABELS fuzz)
endforeach()
