// SPDX-License-Identifier: MIT
#include "pc/window/answer.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

long long monotonicMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Waits for the child's one byte; returns 1 with it read, 0 when the time
// ran out, -1 when the child ended without writing it.
int awaitByte(int fd, int withinMs, char* byte) {
    const long long until = monotonicMs() + withinMs;
    for (;;) {
        const long long left = until - monotonicMs();
        if (left <= 0) return 0;
        pollfd p = {fd, POLLIN, 0};
        int r = poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return 0;
        if (r < 0) return -1;
        ssize_t n = read(fd, byte, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 1 ? 1 : -1;
    }
}

}  // namespace

int windowDisplayAnswers(int withinMs, bool x11Only) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return WINDOW_ANSWERS;  // cannot ask: let SDL find out
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return WINDOW_ANSWERS;
    }
    if (child == 0) {
        // Ends with us, whatever ends us (Ctrl-C while it waits included).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        close(pipeFds[0]);
        // On X the connection's setup is what a silent server never
        // answers, and costs a fraction of SDL's whole start.
        const char opened = x11Only ? XOpenDisplay(nullptr) != nullptr : SDL_Init(SDL_INIT_VIDEO) == 0;
        (void)!write(pipeFds[1], &opened, 1);
        _exit(0);
    }
    close(pipeFds[1]);
    char opened = 0;
    const int got = awaitByte(pipeFds[0], withinMs, &opened);
    close(pipeFds[0]);
    if (got == 0) kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got == 0) return WINDOW_SILENT;
    return got == 1 && opened ? WINDOW_ANSWERS : WINDOW_REFUSES;
}
