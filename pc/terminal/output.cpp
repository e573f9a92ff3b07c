// SPDX-License-Identifier: MIT
#include "pc/terminal/output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kStreams[] = {STDOUT_FILENO, STDERR_FILENO};
int savedFd[2] = {-1, -1};  // the streams as they were, while held
int heldFd = -1;            // where they go meanwhile
bool replay;                // heldFd is a scratch file to copy back at the end

// Whether `fd` is the controlling terminal, the one the screen is on: a
// terminal whose session is ours. (/dev/tty itself is a device of its own.)
bool isControllingTerminal(int fd) { return isatty(fd) && tcgetsid(fd) == getsid(0); }

// The file READFILE_OUTPUT names, or a scratch file in memory. A file that
// cannot be opened is said in the held output itself.
int openHeld() {
    const char* name = std::getenv("READFILE_OUTPUT");
    int fd = name && *name ? open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644) : -1;
    if (fd >= 0) return fd;
    const int openError = errno;
    fd = memfd_create("held-output", MFD_CLOEXEC);
    if (fd < 0) return -1;
    replay = true;
    if (name && *name) dprintf(fd, "%s: cannot write READFILE_OUTPUT=%s (%s); the output was held\n",
                                program_invocation_short_name, name, std::strerror(openError));
    return fd;
}

void copyBack(int to) {
    char buf[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(heldFd, buf, sizeof buf, at)) > 0; at += n) {
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return;
            done += w;
        }
    }
}

}  // namespace

void termOutputHold() {
    if (heldFd >= 0) return;
    for (int k = 0; k < 2; k++) {
        if (!isControllingTerminal(kStreams[k])) continue;
        if (heldFd < 0 && (heldFd = openHeld()) < 0) return;
        std::fflush(k ? stderr : stdout);
        savedFd[k] = fcntl(kStreams[k], F_DUPFD_CLOEXEC, 3);
        if (savedFd[k] >= 0) dup2(heldFd, kStreams[k]);
    }
}

void termOutputRelease() {
    if (heldFd < 0) return;
    int errnoBefore = errno;
    // Both streams went to the one file, in the order they were written:
    // it goes back to stderr when that was held, else to stdout.
    const int replayTo = savedFd[1] >= 0 ? STDERR_FILENO : STDOUT_FILENO;
    for (int k = 0; k < 2; k++) {
        if (savedFd[k] < 0) continue;
        dup2(savedFd[k], kStreams[k]);
        close(savedFd[k]);
        savedFd[k] = -1;
    }
    if (replay) copyBack(replayTo);
    close(heldFd);
    heldFd = -1;
    errno = errnoBefore;
}
