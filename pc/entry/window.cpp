// SPDX-License-Identifier: MIT
// Loads the window front end, a module beside the executable
// (READFILE_MODULES_FROM_BIN) or where the package put it, and starts it
// with the machine's calls.
#include <dlfcn.h>

#include <cstdlib>

#include "pc/entry/commandline.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
#include "pc/quiet.h"

#ifndef READFILE_MODULES_FROM_BIN
#error "READFILE_MODULES_FROM_BIN must be defined"
#endif

// The module's path, for a program of one's own built against the
// installed package (cmake/windowmodule.cpp.in); else the module is found
// where an executable of the tree finds it, relative to its own folder.
extern const char* const pcWindowModule __attribute__((weak));

int pcWindowStart(std::string& why, bool visibleOnly) {
    // Only a desktop's display will do; without one SDL is not even loaded.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        why = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return PC_NO_WINDOW;
    }
    const std::string path =
        &pcWindowModule ? pcWindowModule : pcBesideExecutable(READFILE_MODULES_FROM_BIN "/readfile-window.so");
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        why = std::string("cannot load the window front end: ") + dlerror();
        return PC_NO_WINDOW;
    }
    auto start = reinterpret_cast<decltype(&pcWindowModuleStart)>(dlsym(module, "pcWindowModuleStart"));
    if (!start) {
        why = std::string("cannot load the window front end: ") + dlerror();
        dlclose(module);
        return PC_NO_WINDOW;
    }
    static const PcWindowMachine machine = {
        .setHost = pcSetHost,
        .keyDown = pcKeyDown,
        .keyUp = pcKeyUp,
        .ctrlBreak = pcCtrlBreak,
        .pointerTap = pcPointerTap,
        .pointerScroll = pcPointerScroll,
        .numLock = pcNumLock,
        .setNumLock = pcSetNumLock,
        .imageUpdate = pcImageUpdate,
        .quietKeyEvent = pcQuietKeyEvent,
        .pacerStart = pcPacerStart,
        .pacerIdle = pcPacerIdle,
        .pacerKeyEvent = pcPacerKeyEvent,
        .pacerPresentAll = pcPacerPresentAll,
        .exit = pcExit,
    };
    // Left loaded even when it fails: SDL may have left handlers behind.
    return start(&machine, &why, visibleOnly);
}
