# SPDX-License-Identifier: MIT
# The web page, built with emscripten in a build of its own (web/ here) when
# Debian's emscripten is installed, and installed under share/readfile/web
# for readfile-site. Not in the sanitizer build, where nothing of the
# browser's side is checked.
set(READFILE_WEB_SITE ${CMAKE_BINARY_DIR}/web/site CACHE INTERNAL "The web site the build makes")
find_program(READFILE_EMCMAKE emcmake)
if(READFILE_SANITIZE)
  message(STATUS "Web pages: not built in the sanitizer build")
elseif(NOT READFILE_EMCMAKE)
  message(STATUS "Web pages: emcmake not found (Debian package emscripten): neither built nor installed")
else()
  include(ExternalProject)
  ExternalProject_Add(web_pages
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/web
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                      ${READFILE_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                      -DCMAKE_BUILD_TYPE=Release -DREADFILE_WERROR=${READFILE_WERROR}
                      -DREADFILE_WEB_PROGRAMS=${CMAKE_SOURCE_DIR}/vgl/example
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  install(FILES ${READFILE_WEB_SITE}/index.html ${READFILE_WEB_SITE}/readfile.js ${READFILE_WEB_SITE}/readfile.wasm
                ${READFILE_WEB_SITE}/reader.js ${READFILE_WEB_SITE}/app.webmanifest
                ${READFILE_WEB_SITE}/icon-192.png ${READFILE_WEB_SITE}/icon-512.png
                ${CMAKE_SOURCE_DIR}/pc/web/sw.js.in
          DESTINATION ${READFILE_DATA_DIR}/web)
  # readfile-site draws a package's icons with it.
  install(TARGETS makeicon RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/readfile)
endif()
