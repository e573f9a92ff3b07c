# SPDX-License-Identifier: MIT
# Writes a C++ source holding files as byte arrays, for what the program
# compiles in from the bundled package.
#   cmake -DOUT=FILE.cpp -DHEADER=readfile/catalogue.h "-DFILES=NAME=PATH;..." -P embed.cmake
set(body "// Made at build time by cmake/embed.cmake: do not edit.\n#include \"${HEADER}\"\n")
foreach(item IN LISTS FILES)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${item}")
  set(name ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('[^']+',){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "\n// ${path}\nconst char ${name}[] = {\n    ${bytes}0};\nconst size_t ${name}Size = ${size};\n")
endforeach()
file(WRITE ${OUT}.new "${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
