// SPDX-License-Identifier: MIT
// The terminal device. The restore path is written for signal handlers:
// fixed buffers, write(2) and tcsetattr(3) only.
#include "pc/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>

#include "pc/machine.h"
#include "pc/terminal/escapes.h"
#include "pc/terminal/output.h"

namespace {

int fd = -1;
termios saved;
char restoreBytes[512];
size_t restoreLen;
volatile sig_atomic_t restored = 1;
volatile sig_atomic_t resizeFlag, interruptFlag, continueFlag;
volatile sig_atomic_t pasteOpen;
// The handlers of the signals that set a flag also write a byte here, so
// that a wait for input ends even when the signal came just before it.
int wakePipe[2] = {-1, -1};

void wake() {
    if (wakePipe[1] < 0) return;
    int savedErrno = errno;
    char b = 1;
    (void)!write(wakePipe[1], &b, 1);  // a full pipe already wakes the wait
    errno = savedErrno;
}

// How long the hand-back may spend reading away a paste in progress, and
// how long the terminal must be quiet after input poured in before the rest
// of a flood counts as gone.
constexpr int kDrainMaxMs = 2000;
constexpr int kDrainQuietMs = 250;
// A read of more than this is no typed key (the longest key report is
// under half of it) but a paste or a flood pouring in.
constexpr size_t kKeyBytesMax = 64;
// When such a read last came (lock-free, so the restore in a signal
// handler may read it).
std::atomic<long> pouredAtMs{LONG_MIN / 2};

long monotonicMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads and discards the input the terminal is still sending: a paste in
// progress up to its end marker, and any flood of bytes until the terminal
// has been quiet a moment, all within kDrainMaxMs. Nothing typed or pasted
// for the program may reach the shell after it. A flood the program was
// reading when it ended counts as still coming even when nothing is pending
// yet: the program may have read all there was just before the sender wrote
// its next piece.
void drainInput() {
    const char* const kEnd = esc::kPasteEnd;
    const char* const kStart = esc::kPasteStart;
    const size_t markerLen = sizeof esc::kPasteEnd - 1;
    static_assert(sizeof esc::kPasteEnd == sizeof esc::kPasteStart);
    size_t endMatch = 0, startMatch = 0;
    const long now = monotonicMs(), until = now + kDrainMaxMs;
    bool open = pasteOpen, pouring = now - pouredAtMs < kDrainQuietMs;
    for (;;) {
        long left = until - monotonicMs();
        if (left <= 0) return;
        int wait = open ? int(left) : pouring ? kDrainQuietMs : 0;
        pollfd p = {fd, POLLIN, 0};
        int r = poll(&p, 1, wait);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & POLLIN)) return;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        pouring = true;
        for (ssize_t k = 0; k < n; k++) {
            endMatch = buf[k] == kEnd[endMatch] ? endMatch + 1 : buf[k] == kEnd[0];
            startMatch = buf[k] == kStart[startMatch] ? startMatch + 1 : buf[k] == kStart[0];
            if (endMatch == markerLen) open = false, endMatch = 0;
            if (startMatch == markerLen) open = true, startMatch = 0;
        }
    }
}

// Whether a termTtyWrite is under way, and how many times the terminal has
// been handed back: a hand-back in the middle of one may find a string (a
// sixel image's DCS) or a control sequence open, and the rest of it must
// not follow once the terminal is back as it was.
volatile sig_atomic_t writing;
volatile sig_atomic_t handBacks;
// CAN abandons any escape or control sequence, a string included; ST ends
// a string where a terminal goes on past CAN. Outside one both do nothing.
constexpr char kEndOpenSequence[] = "\x18\x1b\\";

// Writes everything, unless the terminal is handed back meanwhile (false).
bool writeAll(const char* p, size_t n) {
    const sig_atomic_t handBacksBefore = handBacks;
    while (n) {
        ssize_t w = write(fd, p, n);
        if (handBacks != handBacksBefore) return false;
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;  // the terminal is gone: nothing more to do
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Keys typed before we switch are kept (TCSANOW): they are the user's
// type-ahead, as a PC's keyboard buffer would hold it.
void enterRaw() {
    termios raw = saved;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~tcflag_t(OPOST);
    // No ISIG: Ctrl-C and Ctrl-Z reach the program as keys, as on the PC.
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    restored = 0;
}

// Puts the terminal back. Handing it back for good (rather than for a stop)
// also discards the input still on its way, pending or pasted.
void putBack(bool forGood) {
    if (restored || fd < 0) return;
    restored = 1;
    handBacks = handBacks + 1;
    if (writing) writeAll(kEndOpenSequence, sizeof kEndOpenSequence - 1);
    writeAll(restoreBytes, restoreLen);
    if (forGood) drainInput();
    tcsetattr(fd, forGood ? TCSAFLUSH : TCSADRAIN, &saved);
    if (forGood) termOutputRelease();
}

void onResize(int) {
    resizeFlag = 1;
    wake();
}

// An interrupt from outside becomes Ctrl-Break for the program; a second
// one before the program has acted on the first ends it at once.
void onInterrupt(int) {
    if (interruptFlag) {
        termTtyRestore();
        _exit(PC_EXIT_BREAK);
    }
    interruptFlag = 1;
    wake();
}

// Termination, hang-up and crashes: put the terminal back, then let the
// signal do what it would have done (the handler was reset on entry).
void onFatal(int sig) {
    termTtyRestore();
    raise(sig);
}

void onContinue(int);

void onStop(int) {
    int savedErrno = errno;
    putBack(false);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // so that it acts now, not when we return
    raise(SIGTSTP);  // stops here until SIGCONT
    // Without a shell's job control (an orphaned process group) the stop is
    // discarded and nothing continues us: take the terminal back ourselves.
    if (restored) onContinue(SIGCONT);
    errno = savedErrno;
}

void onContinue(int) {
    int savedErrno = errno;
    if (restored && fd >= 0) {
        enterRaw();
        continueFlag = 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = onStop;
    sigaction(SIGTSTP, &sa, nullptr);
    errno = savedErrno;
    wake();
}

void catchSignal(int sig, void (*handler)(int), int flags) {
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

int take(volatile sig_atomic_t* flag) {
    int v = *flag;
    *flag = 0;
    return v;
}

}  // namespace

int termTtyOpen() {
    fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return 1;
    if (tcgetattr(fd, &saved) != 0) {
        close(fd);
        fd = -1;
        return 1;
    }
    enterRaw();
    return 0;
}

void termTtySetRestore(const std::string& bytes) {
    size_t n = bytes.size() < sizeof restoreBytes ? bytes.size() : sizeof restoreBytes;
    std::memcpy(restoreBytes, bytes.data(), n);
    restoreLen = n;
}

void termTtyCatchSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    catchSignal(SIGWINCH, onResize, 0);
    catchSignal(SIGINT, onInterrupt, 0);
    catchSignal(SIGCONT, onContinue, 0);
    catchSignal(SIGTSTP, onStop, 0);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        catchSignal(sig, onFatal, int(SA_RESETHAND));
    }
    // A closed terminal must not kill us before we can restore the rest.
    signal(SIGPIPE, SIG_IGN);
}

void termTtyRestore() { putBack(true); }

void termTtySetPasteOpen(int open) { pasteOpen = open; }

void termTtySuspend() { raise(SIGTSTP); }

void termTtyWrite(const std::string& bytes) {
    writing = 1;
    writeAll(bytes.data(), bytes.size());
    writing = 0;
}

int termTtyWait(long long ns) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (ns < 0) ns = 0;
    timespec t = {time_t(ns / 1000000000), long(ns % 1000000000)};
    int r = ppoll(p, wakePipe[0] < 0 ? 1 : 2, &t, nullptr);
    if (r < 0 && errno == EINTR) return 3;
    if (r <= 0) return 0;
    if (p[1].revents & POLLIN) {
        char buf[64];
        while (read(wakePipe[0], buf, sizeof buf) > 0) {
        }
        return 3;
    }
    // A hung-up terminal may also poll readable, with nothing to read.
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return 2;
    return p[0].revents & POLLIN ? 1 : 0;
}

size_t termTtyRead(char* buf, size_t n) {
    ssize_t r = read(fd, buf, n);
    if (r > ssize_t(kKeyBytesMax)) pouredAtMs = monotonicMs();
    return r > 0 ? size_t(r) : 0;
}

int termTtySize(int* cols, int* rows) {
    winsize ws = {};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || !ws.ws_col || !ws.ws_row) return 1;
    *cols = ws.ws_col;
    *rows = ws.ws_row;
    return 0;
}

int termTtyFd() { return fd; }
int termTtyTakeResize() { return take(&resizeFlag); }
int termTtyTakeInterrupt() { return take(&interruptFlag); }
int termTtyTakeContinue() { return take(&continueFlag); }
