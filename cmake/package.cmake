# SPDX-License-Identifier: MIT
# The CMake package `readfile` for programs of one's own (find_package(readfile);
# cmake/CMakeLists.txt writes it): readfile_package(TARGET...) puts libraries
# in it, in the install component "vgl", each called where it is built.
# Their headers are found under include/readfile once installed.
set(READFILE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/readfile)
set(READFILE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/readfile)

function(readfile_package)
  if(EMSCRIPTEN)
    return()  # the web pages install nothing
  endif()
  foreach(target IN LISTS ARGN)
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${READFILE_INCLUDE_DIR}>)
  endforeach()
  install(TARGETS ${ARGN} EXPORT readfileTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT vgl
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT vgl)
endfunction()
