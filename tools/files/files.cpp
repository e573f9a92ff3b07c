// SPDX-License-Identifier: MIT
#include "tools/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string failure(const char* doing, const std::string& path) {
    return std::string("cannot ") + doing + " " + path + ": " + std::strerror(errno);
}

// Writes all of `data`, however the kernel splits it.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // no progress and no reason given
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Creates a file beside `path` no one else has, with the mode the umask
// allows (mkstemp would force 0600 on it, and so on the renamed result).
int createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; attempt++) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return failure("open", path);
    struct stat st;
    std::string error;
    if (fstat(fd, &st) != 0) error = failure("read", path);
    else if (!S_ISREG(st.st_mode)) error = path + " is not a file";
    else if (uint64_t(st.st_size) > limit) error = path + " is larger than " + std::to_string(limit >> 20) + " MiB";
    bytes.clear();
    if (error.empty()) {
        bytes.resize(size_t(st.st_size));
        size_t got = 0;
        // The file may change while it is read: stop at its end or the size
        // it had, whichever comes first.
        while (got < bytes.size()) {
            ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = failure("read", path);
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        bytes.resize(got);
    }
    close(fd);
    return error;
}

std::string writeWholeFile(const std::string& path, const void* data, size_t size) {
    std::string temporary;
    int fd = createBeside(path, temporary);
    if (fd < 0) return failure("create", path);
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
    std::string error = ok ? "" : failure("write", path);
    if (close(fd) != 0 && error.empty()) error = failure("write", path);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) error = failure("create", path);
    if (!error.empty()) unlink(temporary.c_str());
    return error;
}
