# SPDX-License-Identifier: MIT
# The fuzz targets, written once for their libFuzzer builds (fuzz/CMakeLists.txt)
# and their replays in the test suite (tests/reliability): calls `command`
# with each target's name, its source (under fuzz/) and the libraries it tests.
macro(readfile_fuzz_targets command)
  cmake_language(CALL ${command} gif gif/gif_fuzz.cpp vgl pc_machine test_gif)
  cmake_language(CALL ${command} getfile getfile/getfile_fuzz.cpp list pc_machine test_support)
  cmake_language(CALL ${command} font font/font_fuzz.cpp vgl pc_machine test_support)
  cmake_language(CALL ${command} uncrunch uncrunch/uncrunch_fuzz.cpp uncrunch pc_machine)
  cmake_language(CALL ${command} manifest manifest/manifest_fuzz.cpp readfile_manifest uncrunch pc_machine)
  cmake_language(CALL ${command} termkeys termkeys/termkeys_fuzz.cpp pc_terminal_core pc_machine)
  cmake_language(CALL ${command} packtext packtext/packtext_fuzz.cpp pack_text pc_cp437)
  cmake_language(CALL ${command} picture picture/picture_fuzz.cpp picture)
  cmake_language(CALL ${command} fontsource fontsource/fontsource_fuzz.cpp vglfont_source)
  cmake_language(CALL ${command} crunch crunch/crunch_fuzz.cpp uncrunch pc_machine)
endmacro()
