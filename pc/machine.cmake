# SPDX-License-Identifier: MIT
# The machine's sources, relative to pc/: for pc_machine, and for the build
# machine's own tools of a cross build (tools/host). Where the DOS files come
# from is apart: a folder of the host (PC_MACHINE_FOLDER_FILES), or in the
# browser the files the page fetches (web/files.cpp).
set(PC_MACHINE_SOURCES video.cpp clock.cpp keyqueue.cpp files.cpp heap.cpp host.cpp pointer.cpp)
set(PC_MACHINE_FOLDER_FILES hostfs.cpp)
