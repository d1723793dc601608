# ---- tests of the installed tree and of the package ----
# Installs this build into a prefix of its own, then checks what a desktop finds there. The
# tests that need an installed manager require the fixture.
set(ORB_TEST_PREFIX ${CMAKE_BINARY_DIR}/installed)
add_test(NAME install_into_prefix
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${ORB_TEST_PREFIX}
                 -P ${PROJECT_SOURCE_DIR}/scripts/installprefix.cmake)
set_tests_properties(install_into_prefix PROPERTIES FIXTURES_SETUP installed_prefix)
add_test(NAME installed_tree
         COMMAND ${CMAKE_COMMAND} -DPREFIX=${ORB_TEST_PREFIX} -DDESKTOP_ID=${ORB_DESKTOP_ID}
                 "-DICON_SIZES=${ORB_ICON_SIZES}" -DVERSION=${PROJECT_VERSION}
                 -P ${PROJECT_SOURCE_DIR}/scripts/checkinstalled.cmake)
set_tests_properties(installed_tree PROPERTIES FIXTURES_REQUIRED installed_prefix)
# The print package written by a manager installed there.
target_compile_definitions(tst_installedpackage PRIVATE ORB_INSTALLED_PREFIX="${ORB_TEST_PREFIX}" ORB_PROJECT_VERSION="${PROJECT_VERSION}")
add_dependencies(tst_installedpackage orbalume prelora)
set_tests_properties(tst_installedpackage PROPERTIES FIXTURES_REQUIRED installed_prefix)

# The package itself, made as scripts/package.sh makes it (an optimised build of the two
# programs only, in a folder of its own) and checked by Debian's tools. The files Qt loads at
# run time, whose packages the Depends must name: the SQLite driver, the display plugin, the
# picture plugins the picture choosers offer, Qt's Portuguese texts, the reports' font.
set(_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(ORB_RUNTIME_FILES
    ${_qt_plugins}/sqldrivers/libqsqlite.so ${_qt_plugins}/platforms/libqxcb.so
    ${_qt_plugins}/imageformats/libqjpeg.so ${_qt_plugins}/imageformats/libqtiff.so ${_qt_plugins}/imageformats/libqwebp.so
    ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_pt_BR.qm
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
set(ORB_PACKAGE_TREE ${CMAKE_BINARY_DIR}/package-build)
# The package's programs are compiled by this build (package_tree), beside everything else and
# within its job slots, ccache and all. The test then runs the whole script, whose build finds
# nothing left to do (the test fails if it had to compile): compiled inside the test, alone
# near the end of the suite, they ran past the test's limit on a loaded machine.
# GNU make hands its job slots only to a rule it takes for a recursive make, one that names
# "$(MAKE)"; the script then lets the build's make share them rather than start its own.
set(_job_slots "")
if(CMAKE_GENERATOR STREQUAL "Unix Makefiles")
  set(_job_slots "ORB_MAKE_JOBSERVER=$(MAKE)")
endif()
add_custom_target(package_tree ALL
                  COMMAND ${CMAKE_COMMAND} -E env ${_job_slots} bash ${PROJECT_SOURCE_DIR}/scripts/package.sh --build-only ${ORB_PACKAGE_TREE}
                  COMMENT "Building the package's programs in ${ORB_PACKAGE_TREE}"
                  VERBATIM)
add_test(NAME debian_package
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${ORB_PACKAGE_TREE}
                 -DVERSION=${PROJECT_VERSION} -DPACKAGE_VERSION=${ORB_PACKAGE_VERSION} -DDESKTOP_ID=${ORB_DESKTOP_ID}
                 "-DRUNTIME_FILES=${ORB_RUNTIME_FILES}" -P ${PROJECT_SOURCE_DIR}/scripts/checkpackage.cmake)
set_tests_properties(debian_package PROPERTIES TIMEOUT 600)
