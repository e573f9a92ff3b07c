# For a cross build: the tools the build runs, built apart for this machine
# (tools/host). READFILE_FONTCONV is the glyph converter's path; depend on
# the target readfile_host_tools to have it.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
set(READFILE_FONTCONV ${host_tools}/pc_fontconv)
ExternalProject_Add(readfile_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
  BINARY_DIR ${host_tools}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${READFILE_FONTCONV})
