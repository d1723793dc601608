# Installation as Linux software and the Debian package made from it.
#   cmake --install build --prefix /usr       the programs, the menu entry, the icon, the metainfo
#   (cd build && cpack -G DEB)                orbalume_<version>_amd64.deb from the same rules
include(GNUInstallDirs)

set(ORB_DESKTOP_ID io.github.orbalume.Orbalume)
set(ORB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORB_ICON_SIZES 16 32 48 64 128 256)
# Folders made by the installation are readable by everyone, whatever the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The print module sits beside the manager, where the package window copies it from; it has
# no menu entry of its own: it runs from the package folder the manager writes.
install(TARGETS orbalume prelora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORB_PACKAGING_DIR}/${ORB_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORB_PACKAGING_DIR}/${ORB_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ORB_PACKAGING_DIR}/icons/${ORB_DESKTOP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${ORB_ICON_SIZES})
  install(FILES ${ORB_PACKAGING_DIR}/icons/${size}x${size}/${ORB_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbalume)

# ---- the Debian package ----
set(ORB_PACKAGE_MAINTAINER "Equipe Orbalume <orbalume@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbalume)
set(CPACK_PACKAGE_VENDOR "Orbalume")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0")
set(CPACK_PACKAGE_CONTACT "${ORB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gerenciador de bingos e rifas")
set(CPACK_PACKAGE_DESCRIPTION [[
O Orbalume organiza eventos de bingo e rifas: banco de cartelas sem
repetição, impressão, vendedores e livro-caixa, validação, sorteio e
conferência com painel público. Inclui o módulo compacto de impressão
(prelora), que o programa grava junto com os dados para imprimir em outro
computador.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps names the libraries the programs link; what Qt loads at run time (the SQLite
# driver, the display and picture plugins, its Portuguese texts) and the fonts the reports are
# laid out in are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-liberation2")
include(CPack)

# ---- tests of the installed tree ----
# Installs this build into a prefix of its own, then checks what a desktop finds there. The
# tests that need an installed manager require the fixture.
set(ORB_TEST_PREFIX ${CMAKE_BINARY_DIR}/installed)
add_test(NAME install_into_prefix
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${ORB_TEST_PREFIX}
                 -P ${PROJECT_SOURCE_DIR}/scripts/installprefix.cmake)
set_tests_properties(install_into_prefix PROPERTIES FIXTURES_SETUP installed_prefix)
add_test(NAME installed_tree
         COMMAND ${CMAKE_COMMAND} -DPREFIX=${ORB_TEST_PREFIX} -DDESKTOP_ID=${ORB_DESKTOP_ID}
                 "-DICON_SIZES=${ORB_ICON_SIZES}" -P ${PROJECT_SOURCE_DIR}/scripts/checkinstalled.cmake)
set_tests_properties(installed_tree PROPERTIES FIXTURES_REQUIRED installed_prefix)
# The print package written by a manager installed there.
target_compile_definitions(tst_installedpackage PRIVATE ORB_INSTALLED_PREFIX="${ORB_TEST_PREFIX}")
add_dependencies(tst_installedpackage orbalume prelora)
set_tests_properties(tst_installedpackage PROPERTIES FIXTURES_REQUIRED installed_prefix)
