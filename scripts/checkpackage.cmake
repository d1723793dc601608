# Makes the Debian package from the source folder with scripts/package.sh, in the folder where
# the test build compiled its programs (its target package_tree), and checks it as Debian's own
# tools and an installing computer meet it: lintian finds no error or warning;
# both programs pass hardening-check; the package's version, the programs' "--version" and the
# metainfo's release are the project's version; the Depends name the package of every file
# Qt loads at run time.
# Usage:
#   cmake -DSOURCE_DIR=src -DBUILD_DIR=dir -DVERSION=5.0.0 -DPACKAGE_VERSION=5.0.0-1
#         -DDESKTOP_ID=id "-DRUNTIME_FILES=a;b" -P checkpackage.cmake
cmake_policy(SET CMP0057 NEW)
set(problems "")
macro(problem text)
  string(APPEND problems "${text}\n")
endmacro()
foreach(tool lintian hardening-check dpkg-deb dpkg)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is needed (scripts/setup.sh installs it)")
  endif()
endforeach()

execute_process(COMMAND bash "${SOURCE_DIR}/scripts/package.sh" "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/package.sh failed (${rc}):\n${out}${err}")
endif()
# The build compiles the programs; compiled here, they would hold the suite for minutes, alone.
if(out MATCHES "(Building|Linking) CXX ")
  message(FATAL_ERROR "scripts/package.sh compiled the programs inside the test: build first "
                      "(cmake --build <test build> --target package_tree)\n${out}")
endif()
set(deb "${BUILD_DIR}/orbalume_${PACKAGE_VERSION}_amd64.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${BUILD_DIR}/*.deb")
  message(FATAL_ERROR "${deb} was not made; the build folder holds '${made}'")
endif()

# Debian's checks: an error or a warning fails, as it would fail a Debian upload.
execute_process(COMMAND lintian -EvI --pedantic "${deb}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian -EvI --pedantic:\n${out}${err}")
if(out MATCHES "(^|\n)[EW]: " OR NOT rc EQUAL 0)
  problem("lintian reports errors or warnings (${rc}):\n${out}${err}")
endif()

set(root "${BUILD_DIR}/unpacked")
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND dpkg-deb -x "${deb}" "${root}" COMMAND_ERROR_IS_FATAL ANY)

foreach(pair "orbalume;Orbalume" "prelora;Prelora")
  list(GET pair 0 program)
  list(GET pair 1 name)
  set(path "${root}/usr/bin/${program}")
  # Fortification replaces a copy whose size the compiler can tell with a checked one; when
  # every copy's size is known only at run time (as in these programs: memcpy, memmove and
  # memset from Qt's and the standard library's containers) hardening-check finds none and
  # says "no" though the programs were built fortified. That the build fortifies is read
  # from its compile commands below instead. The control-flow mark needs every linked object
  # to carry it, and Debian 12's C start files do not: the code is built with -fcf-protection
  # (its endbr64 instructions are there) but the mark cannot be.
  execute_process(COMMAND hardening-check --verbose --nofortify --nocfprotection "${path}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "hardening-check --nofortify --nocfprotection:\n${out}${err}")
  if(NOT rc EQUAL 0)
    problem("hardening-check ${program} (${rc}):\n${out}${err}")
  endif()
  execute_process(COMMAND "${path}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}\n")
    problem("the packaged ${program} --version answered (${rc}) '${out}${err}', not '${name} ${VERSION}'")
  endif()
endforeach()

# Every file of the programs compiled fortified, optimised (fortification needs it) and with
# the stack protector.
file(READ "${BUILD_DIR}/compile_commands.json" commands)
string(REGEX MATCHALL "\"command\": \"[^\n]*" commands "${commands}")
list(LENGTH commands count)
if(count EQUAL 0)
  problem("${BUILD_DIR}/compile_commands.json names no compile command")
endif()
foreach(command ${commands})
  if(NOT command MATCHES " -D_FORTIFY_SOURCE=[23] " OR NOT command MATCHES " -O[23] "
     OR NOT command MATCHES " -fstack-protector-strong " OR NOT command MATCHES " -fcf-protection ")
    problem("compiled without fortification, optimisation or the stack protector: ${command}")
    break()
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -f "${deb}" Version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version MATCHES "^${VERSION}-[0-9]+$")
  problem("the package's version is '${version}', not ${VERSION} with a Debian revision")
endif()
file(READ "${root}/usr/share/metainfo/${DESKTOP_ID}.metainfo.xml" xml)
string(REGEX MATCHALL "<release [^>]*version=\"[^\"]*\"" releases "${xml}")
list(GET releases 0 newest)
if(NOT newest MATCHES "version=\"${VERSION}\"")
  problem("the metainfo's newest release is '${newest}', not ${VERSION}")
endif()

# What Qt loads without linking it is found by no shared-library scan: each file's package must
# be named.
execute_process(COMMAND dpkg-deb -f "${deb}" Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" names "${names}")
foreach(file ${RUNTIME_FILES})
  execute_process(COMMAND dpkg -S "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE owners OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    problem("no installed package holds ${file}")
    continue()
  endif()
  # "pkg:arch, other: /path": any of the owners will do.
  string(REGEX REPLACE ": /.*$" "" owners "${owners}")
  string(REGEX REPLACE ":[a-z0-9]+" "" owners "${owners}")
  string(REPLACE ", " ";" owners "${owners}")
  set(named FALSE)
  foreach(owner ${owners})
    if(owner IN_LIST names)
      set(named TRUE)
    endif()
  endforeach()
  if(NOT named)
    problem("the Depends '${depends}' name none of '${owners}', which hold ${file}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The package ${deb} is not right:\n${problems}")
endif()
message(STATUS "The package ${deb} is clean, hardened and of version ${version}")
