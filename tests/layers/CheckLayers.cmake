cmake_minimum_required(VERSION 3.25)
# Fails when a source file under ROOT includes a header it must not see.
#   cmake -DROOT=<dir> [-DFORBID=<first path parts, ;-list>] [-DWIDGETS=<QtWidgets include dir>]
#         -P CheckLayers.cmake
# FORBID names folders ("core", "data") whose headers are off limits; WIDGETS forbids every Qt
# Widgets header, by class name (<QWidget>) or module path (<QtWidgets/...>).
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "layers: ${ROOT} is not a folder")
endif()

set(widgets "")
if(WIDGETS)
  file(GLOB widgets RELATIVE "${WIDGETS}" "${WIDGETS}/*")
  if(NOT widgets)
    message(FATAL_ERROR "layers: no Qt Widgets headers in ${WIDGETS}")
  endif()
endif()

file(GLOB_RECURSE files "${ROOT}/*.h" "${ROOT}/*.cpp")
set(violations "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" first "${header}")
    set(bad FALSE)
    if(header MATCHES "/" AND first IN_LIST FORBID)
      set(bad TRUE)
    elseif(WIDGETS AND (first STREQUAL "QtWidgets" OR header IN_LIST widgets))
      set(bad TRUE)
    endif()
    if(bad)
      file(RELATIVE_PATH where "${ROOT}" "${file}")
      list(APPEND violations "  ${where}: ${header}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "layers: ${ROOT} includes what its layer must not:\n${text}")
endif()
