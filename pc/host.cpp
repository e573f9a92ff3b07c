// SPDX-License-Identifier: MIT
// The machine's link to its front end: the host plugged in, the bell, the
// process exit and the power-on reset.
#include <cstdio>
#include <cstdlib>

#include "pc/internal.h"

namespace {

const PcHost kNoHost = {nullptr, nullptr, nullptr, nullptr};
const PcHost* host = &kNoHost;
int exiting;

}  // namespace

const PcHost& pcHost() { return *host; }
void pcSetHost(const PcHost* h) { host = h ? h : &kNoHost; }

void pcBell() {
    pcEmit({PC_EVENT_BELL, 0, 0, 0, nullptr, 0, 0});
    if (host->bell) host->bell();
}

void pcExit(int status) {
    if (!exiting) {
        exiting = 1;
        if (host->shutdown) host->shutdown(status);
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

void pcReset() {
    pcSetHost(nullptr);
    pcResetClock();
    pcResetKeys();
    pcResetHeap();
    pcResetView();
    exiting = 0;
    pcResetVideo();
}
