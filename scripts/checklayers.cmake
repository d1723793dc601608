# Keeps the layers as the folders draw them, with two rules.
#
# Widgets: a logic or platform source may not reach the window layer: a header of Qt Widgets,
# Print Support or Multimedia (by bare or module-qualified name), or one of our own window
# headers. Run on -DSOURCES=a.cpp or -DSOURCE_LIST=<file holding a list>, with
# -DQT_INCLUDE_ROOT=<folder holding QtWidgets/>.
#
# Order: a source under src/<subsystem>/ (logic and windows alike) includes only its own
# subsystem, the platform and the subsystems it is built on, so no include runs back up the
# order below. Run on -DORDER_SOURCES=a.cpp or -DORDER_SOURCE_LIST=<file holding a list>, with
# -DROOT=<the project folder> (the allowances below are paths inside it). A file's subsystem is
# the folder after the last "src/" of its path, so a test's fixture under .../src/app/ counts as
# app.
cmake_minimum_required(VERSION 3.21)
if(SOURCE_LIST)
  file(READ ${SOURCE_LIST} SOURCES)
endif()
if(ORDER_SOURCE_LIST)
  file(READ ${ORDER_SOURCE_LIST} ORDER_SOURCES)
endif()

# What each subsystem is built on, lowest first. The platform is under every subsystem; the
# programs' mains (src/main) stand on everything and are left out.
set(subsystems platform app cards record draw board designer posprint raffle sales printmodule)
set(needs_platform)
set(needs_app)
set(needs_cards app)
set(needs_record app cards)
set(needs_draw app cards record)
set(needs_board app cards record draw)
set(needs_designer app cards)
set(needs_posprint app cards designer)
set(needs_raffle app)
set(needs_sales app)
set(needs_printmodule app cards designer posprint raffle)

# Ties that run up the order and have to stay, each as "<file>|<header>" with README.md's
# "Where the code is" saying why: exactly that file may include exactly that header. None now.
set(allowed_ties)

set(failures)

# ---- widgets ----
set(forbidden_modules QtWidgets QtPrintSupport QtMultimedia QtMultimediaWidgets QtOpenGLWidgets)
set(forbidden_names)
if(SOURCES)
  foreach(module ${forbidden_modules})
    file(GLOB headers RELATIVE ${QT_INCLUDE_ROOT}/${module} ${QT_INCLUDE_ROOT}/${module}/*)
    list(APPEND forbidden_names ${headers} ${module})
  endforeach()
endif()

foreach(source ${SOURCES})
  if(source STREQUAL "")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(bad FALSE)
    string(REGEX MATCH "^([A-Za-z]+)/" prefix "${header}")
    if(prefix)
      string(REGEX REPLACE "/$" "" prefix "${prefix}")
      if(prefix IN_LIST forbidden_modules)
        set(bad TRUE)
      endif()
    elseif(header IN_LIST forbidden_names)
      set(bad TRUE)
    endif()
    if(header MATCHES "^platform/widgets/" OR header MATCHES "/windows/")
      set(bad TRUE)
    endif()
    if(bad)
      list(APPEND failures "${source}: ${header} (a logic file may not include a window header)")
    endif()
  endforeach()
endforeach()

# ---- order ----
foreach(source ${ORDER_SOURCES})
  if(source STREQUAL "")
    continue()
  endif()
  if(NOT source MATCHES "(^|/)src/([a-z]+)/")
    continue()
  endif()
  string(REGEX REPLACE "^(.*/)?src/([a-z]+)/.*$" "\\2" own "${source}")
  if(NOT own IN_LIST subsystems)
    continue()
  endif()
  set(allowed platform ${own} ${needs_${own}})
  file(RELATIVE_PATH relative ${ROOT} ${source})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "^([a-z]+)/")
      continue()
    endif()
    string(REGEX REPLACE "/.*$" "" target "${header}")
    if(NOT target IN_LIST subsystems OR target IN_LIST allowed)
      continue()
    endif()
    if("${relative}|${header}" IN_LIST allowed_ties)
      continue()
    endif()
    list(APPEND failures "${source}: ${header} (${own} is not built on ${target})")
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes that break the layers:\n  ${text}")
endif()
