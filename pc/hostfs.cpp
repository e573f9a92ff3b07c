// SPDX-License-Identifier: MIT
// The DOS files of a native build: the entries of one folder of the host.
#include "pc/hostfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/machine.h"

namespace {

// The folder DOS names are opened in (pcSetDosDirectory).
int dosDirectory = AT_FDCWD;

}  // namespace

int pcSetDosDirectory(const char* path) {
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (dosDirectory != AT_FDCWD) close(dosDirectory);
    dosDirectory = fd;
    return 0;
}

// Non-blocking, so that a FIFO or a device never stalls the program;
// anything but a regular file is refused.
int pcHostOpen(const char* hostName) {
    int fd = openat(dosDirectory, hostName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
        errno = EISDIR;  // not "no such name": the name is taken
    }
    return fd;
}

size_t pcHostRead(int file, void* dst, size_t n) {
    ssize_t got;
    do got = read(file, dst, n);
    while (got < 0 && errno == EINTR);
    return got > 0 ? size_t(got) : 0;
}

void pcHostClose(int file) { close(file); }

bool pcHostEntries(PcHostEntry each, void* context) {
    DIR* dir = nullptr;
    if (dosDirectory == AT_FDCWD) {
        dir = opendir(".");
    } else if (const int listing = openat(dosDirectory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); listing >= 0) {
        if (!(dir = fdopendir(listing))) close(listing);
    }
    if (!dir) return false;
    while (dirent* e = readdir(dir))
        if (!each(e->d_name, context)) break;
    closedir(dir);
    return true;
}
