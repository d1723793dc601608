# Installation as Linux software and the Debian package made from it.
#   cmake --install build --prefix /usr       the programs, their manual pages, the menu entry,
#                                             the icon, the metainfo and the package's documents
#   bash scripts/package.sh                   orbalume_<version>-<revision>_amd64.deb, from a
#                                             build folder of its own (ORB_PACKAGE_BUILD)
include(GNUInstallDirs)

set(ORB_DESKTOP_ID io.github.orbalume.Orbalume)
set(ORB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORB_ICON_SIZES 16 32 48 64 128 256)
# Raised for a fix of the package alone; back to 1 with a new project version.
set(ORB_DEBIAN_REVISION 1)
set(ORB_PACKAGE_VERSION ${PROJECT_VERSION}-${ORB_DEBIAN_REVISION})
set(ORB_PACKAGE_MAINTAINER "Equipe Orbalume <orbalume@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
set(ORB_DEVELOPER "Equipe Orbalume" CACHE STRING "The developer the metainfo names")
set(ORB_HOMEPAGE "https://orbalume.example.org/" CACHE STRING
    "The project's address: the package's Homepage and the metainfo's home page and screenshot")
if(NOT ORB_HOMEPAGE MATCHES "/$")
  string(APPEND ORB_HOMEPAGE "/")
endif()
# Folders made by the installation are readable by everyone, whatever the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The date of the release is the date of the commit it is built from (SOURCE_DATE_EPOCH when
# the builder sets it), so the same commit gives the same files whenever it is built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ORB_SOURCE_DATE "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE ORB_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR ORB_SOURCE_DATE STREQUAL "")
    string(TIMESTAMP ORB_SOURCE_DATE "%s" UTC)
  endif()
endif()
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${ORB_SOURCE_DATE}")
string(TIMESTAMP ORB_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ORB_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")

configure_file(${ORB_PACKAGING_DIR}/${ORB_DESKTOP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ORB_DESKTOP_ID}.metainfo.xml @ONLY)
configure_file(${ORB_PACKAGING_DIR}/changelog.Debian.in ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)

# The manual pages are the programs' own "--help" and "--version", read when they are built.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(ORB_MAN_PAGES)
foreach(entry "orbalume|gerenciador de bingos e rifas" "prelora|módulo compacto de impressão do Orbalume")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 name)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    # PERL_UNICODE=A: help2man reads the name given here as UTF-8 text, not as bytes.
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen SOURCE_DATE_EPOCH=${ORB_SOURCE_DATE} PERL_UNICODE=A
            ${HELP2MAN} --no-info --no-discard-stderr --section=1 --locale=C.UTF-8 "--name=${name}"
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program}
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND ORB_MAN_PAGES ${page}.gz)
endforeach()
# The changelogs a Debian package carries, compressed without a name or date inside.
set(ORB_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${ORB_DOC_DIR}/changelog.gz ${ORB_DOC_DIR}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${ORB_PACKAGING_DIR}/changelog ${ORB_DOC_DIR}/changelog
  COMMAND ${GZIP} -9nf ${ORB_DOC_DIR}/changelog ${ORB_DOC_DIR}/changelog.Debian
  DEPENDS ${ORB_PACKAGING_DIR}/changelog ${ORB_PACKAGING_DIR}/changelog.Debian.in
  COMMENT "Compressing the changelogs"
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${ORB_MAN_PAGES} ${ORB_DOC_DIR}/changelog.gz ${ORB_DOC_DIR}/changelog.Debian.gz)

# The print module sits beside the manager, where the package window copies it from; it has
# no menu entry of its own: it runs from the package folder the manager writes.
install(TARGETS orbalume prelora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORB_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ORB_PACKAGING_DIR}/${ORB_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${ORB_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ORB_PACKAGING_DIR}/icons/${ORB_DESKTOP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${ORB_ICON_SIZES})
  install(FILES ${ORB_PACKAGING_DIR}/icons/${size}x${size}/${ORB_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The package is not uploaded to Debian, so no bug of Debian's asks for it.
install(FILES ${ORB_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orbalume)
install(FILES ${ORB_PACKAGING_DIR}/copyright ${ORB_DOC_DIR}/changelog.gz ${ORB_DOC_DIR}/changelog.Debian.gz
              ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbalume)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbalume)
set(CPACK_PACKAGE_VENDOR "Orbalume")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ORB_DEBIAN_REVISION}")
set(CPACK_PACKAGE_CONTACT "${ORB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gerenciador de bingos e rifas")
set(CPACK_PACKAGE_DESCRIPTION [[
O Orbalume organiza eventos de bingo e rifas: banco de cartelas sem
repetição, impressão, vendedores e livro-caixa, validação, sorteio e
conferência com painel público. Inclui o módulo compacto de impressão
(prelora), que o programa grava junto com os dados para imprimir em outro
computador.]])
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORB_HOMEPAGE}")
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
