// Loads the window front end, a module beside the executable
// (READFILE_MODULES_FROM_BIN), and starts it.
#include <dlfcn.h>

#include <cstdlib>

#include "pc/entry/commandline.h"
#include "pc/frontend.h"

#ifndef READFILE_MODULES_FROM_BIN
#error "READFILE_MODULES_FROM_BIN must be defined"
#endif

int pcWindowStart(std::string& why, bool visibleOnly) {
    // Only a desktop's display will do; without one SDL is not even loaded.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        why = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return PC_NO_WINDOW;
    }
    const std::string path = pcBesideExecutable(READFILE_MODULES_FROM_BIN "/readfile-window.so");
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
    // Left loaded even when it fails: SDL may have left handlers behind.
    return start(&why, visibleOnly);
}
