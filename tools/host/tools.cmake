# SPDX-License-Identifier: MIT
# For a cross build: the tools the build runs, built apart for this machine
# (tools/host). READFILE_FONTCONV is the glyph converter's path,
# READFILE_VGLFONT the font tool's, READFILE_MAKEICON the icon drawer's;
# depend on the target readfile_host_tools to have them.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
set(READFILE_FONTCONV ${host_tools}/pc_fontconv)
set(READFILE_VGLFONT ${host_tools}/vglfont)
set(READFILE_MAKEICON ${host_tools}/makeicon)
ExternalProject_Add(readfile_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
  BINARY_DIR ${host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # so that a tool added to tools/host is built in a build made before it
  BUILD_BYPRODUCTS ${READFILE_FONTCONV} ${READFILE_VGLFONT} ${READFILE_MAKEICON})
