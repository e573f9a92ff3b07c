#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The terminal front end's input against hostile and awkward terminals: a
pseudo-terminal plays the terminal (answers the start-up queries as told,
sends bytes with chosen timing), and each case checks the exit status, the
memory the program reached and what reached the shell after it.

usage: pty_input.py READFILE PACKAGE_DIR [CASE...]
"""
import fcntl, os, pty, re, select, signal, struct, sys, tempfile, termios, threading, time

READFILE, PACKAGE = sys.argv[1], sys.argv[2]
ONLY = sys.argv[3:]
PASTE_START, PASTE_END = b'\x1b[200~', b'\x1b[201~'


class Terminal:
    """A program on a pseudo-terminal, with the terminal's side played here.

    `shell` runs a shell after the program on the same terminal, so that
    whatever the program leaves unread is read as commands."""

    def __init__(self, palette=False, on_queries=None, shell=False, env=None, attributes=b'\x1b[?62;22c'):
        self.out = bytearray()
        self.lock = threading.Lock()
        self.palette, self.on_queries, self.attributes = palette, on_queries, attributes
        self.reading = threading.Event()  # cleared: the terminal stops reading, as a stalled link does
        self.reading.set()
        argv = [READFILE]
        if shell:
            argv = ['sh', '-c', '"$0"; echo "status $?"; exec sh', READFILE]
        environ = dict(os.environ, READFILE_FRONTEND='terminal', TERM='xterm-256color', LANG='C.UTF-8')
        environ.pop('TMUX', None)
        environ.update(env or {})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(PACKAGE)
            os.execvpe(argv[0], argv, environ)
        self.resize(80, 25)
        self.status = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def resize(self, cols, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))

    def _read(self):
        while True:
            self.reading.wait()
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.out += data
            if b'\x1b[c' in data:  # the start-up queries end with device attributes
                if self.on_queries:
                    self.on_queries(self)
                if self.palette:
                    self.send(b'\x1b]4;0;rgb:0000/0000/0000\x1b\\')
                self.send(self.attributes)

    def send(self, data):
        """Writes everything, however long the program takes to read it."""
        view = memoryview(data)
        while view:
            try:
                n = os.write(self.fd, view)
            except BlockingIOError:
                select.select([], [self.fd], [], 1)
                continue
            except OSError:
                return
            view = view[n:]

    def send_later(self, data):
        threading.Thread(target=self.send, args=(data,), daemon=True).start()

    def output(self):
        with self.lock:
            return bytes(self.out)

    def settle(self, quiet=0.4, limit=10):
        """Waits until the program has written nothing for `quiet` seconds."""
        end = time.monotonic() + limit
        seen = -1
        while time.monotonic() < end:
            n = len(self.output())
            if n == seen:
                return
            seen = n
            time.sleep(quiet)

    def keys(self, *keys):
        for k in keys:
            self.send(k)
            self.settle()

    def wait(self, limit=10):
        """The exit status (a signal as 128 + its number), or None if still running."""
        end = time.monotonic() + limit
        while self.status is None:
            pid, st = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(st)
                if self.status < 0:
                    self.status = 128 - self.status
            elif time.monotonic() >= end:
                break
            else:
                time.sleep(0.02)
        return self.status

    def peak_rss_mb(self):
        with open('/proc/%d/status' % self.pid) as f:
            for line in f:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1]) / 1024
        return 0

    def close(self):
        if self.wait(0) is None:
            os.kill(self.pid, signal.SIGKILL)
            self.wait()


failures = 0
failures_lock = threading.Lock()


def check(ok, what):
    global failures
    if not ok:
        with failures_lock:
            failures += 1
        print('FAIL:', what)
    return ok


def to_main_menu(t):
    t.settle()
    t.keys(b'a', b'a')  # past the splash and the intro page


# ---- the cases


SPILLED = os.path.join(tempfile.mkdtemp(), 'FILE')
SPILL = b'echo SPILLED > ' + SPILLED.encode() + b'\r'


# The pause between the pieces of a paste that comes in pieces: well below
# the quiet time after which the program counts a flood as over (250 ms).
PIECE_PAUSE = 0.1


def paste_spill(name, paste, then, want):
    """Nothing pasted reaches the shell, whether the paste is bracketed (its
    03h is text) or not (its 03h ends the program), comes in pieces (a list)
    or is cut by SIGTERM."""
    spilled = SPILLED + '.' + name.replace(' ', '_')
    spill = SPILL.replace(SPILLED.encode(), spilled.encode())
    t = Terminal(shell=True)
    to_main_menu(t)
    gaps = []
    if paste is None:  # the paste is still coming when the program ends
        t.send(PASTE_START + b'x' * 2000)
        time.sleep(0.2)
        for child in os.popen('pgrep -P %d' % t.pid).read().split():
            os.kill(int(child), signal.SIGTERM)
        time.sleep(0.1)
        t.send(b'x' * 200_000 + spill + PASTE_END)
    else:
        pieces = [p.replace(SPILL, spill) for p in (paste if isinstance(paste, list) else [paste])]

        def send_pieces():
            for k, piece in enumerate(pieces):
                if k:
                    time.sleep(PIECE_PAUSE)
                    gaps.append(time.monotonic() - sent)
                t.send(piece)
                sent = time.monotonic()
        threading.Thread(target=send_pieces, daemon=True).start()
        time.sleep(1.5)
        if then:
            check(b'status' not in t.output(), 'bracketed paste: its 03h ended the program')
            t.send(then)
    t.settle(quiet=0.5)
    t.send(b'exit\r')
    t.wait()
    if gaps and max(gaps) > 0.2:  # the program may rightly have counted the paste as over
        print('paste %s: not judged, a pause came out at %.0f ms' % (name, 1000 * max(gaps)))
        t.close()
        return
    out = t.output().decode('latin-1')
    check('status %d' % want in out, 'paste %s: want status %d, got %r' % (name, want, out[-200:]))
    check(not os.path.exists(spilled), 'paste %s reached the shell' % name)
    check('SPILLED' not in out.split('status')[-1], 'paste %s echoed in the shell' % name)
    if os.path.exists(spilled):
        os.unlink(spilled)
    t.close()


def paste_plain():
    paste_spill('plain', b'hello\x03' + b'x' * 200_000 + SPILL, None, 130)


def paste_plain_in_pieces():
    """The program ends while the terminal has not yet sent the next piece."""
    paste_spill('plain in pieces', [b'hello\x03' + b'x' * 4000, b'x' * 2000 + SPILL], None, 130)


def paste_bracketed():
    paste_spill('bracketed', PASTE_START + b'hello\x03' + b'x' * 200_000 + SPILL + PASTE_END, b'\x03', 130)


def paste_cut_by_sigterm():
    paste_spill('cut by SIGTERM', None, None, 143)


def key_flood():
    """10 MiB of Enter at the gallery: memory stays bounded and Ctrl-C acts."""
    t = Terminal()
    to_main_menu(t)
    t.keys(*[b'\x1b[B'] * 4, b'\r')  # the gallery
    base = t.peak_rss_mb()
    t.send(b'\r' * (10 << 20))
    time.sleep(0.5)
    rss = t.peak_rss_mb() - base
    sent = time.monotonic()
    t.send(b'\x03')
    status = t.wait(limit=20)
    took = time.monotonic() - sent
    # The growth, not the whole, so that a sanitizer's own memory does not count.
    check(rss < 48, 'key flood: peak RSS grew by %.0f MB' % rss)
    check(status == 130, 'key flood: want status 130, got %s' % status)
    print('key flood: peak RSS grew by %.1f MB; Ctrl-C acted %.2f s after it was sent' % (rss, took))
    t.close()


def mouse_flood():
    """8 MB of mouse reports (wheel notches and clicks) in a document:
    memory stays bounded and Ctrl-C acts."""
    t = Terminal()
    to_main_menu(t)
    t.keys(b'\r')  # the first document
    base = t.peak_rss_mb()
    t.send((b'\x1b[<65;40;10M' + b'\x1b[<0;40;20M\x1b[<0;40;20m') * 200_000)
    time.sleep(0.5)
    rss = t.peak_rss_mb() - base
    t.send(b'\x03')
    status = t.wait(limit=20)
    check(rss < 48, 'mouse flood: peak RSS grew by %.0f MB' % rss)
    check(status == 130, 'mouse flood: want status 130, got %s' % status)
    print('mouse flood: peak RSS grew by %.1f MB' % rss)
    t.close()


def unterminated_paste():
    """A paste start without its end: Escape works again after a pause."""
    t = Terminal()
    to_main_menu(t)
    t.send(PASTE_START + b'abc')
    time.sleep(1.0)
    t.send(b'\x1b')  # Escape at the main menu ends the program
    check(t.wait(limit=10) == 0, 'unterminated paste: Escape was swallowed (status %s)' % t.status)
    t.close()


def split_key():
    """A cursor key cut in two by a slow link, 60 ms apart, is one key."""
    t = Terminal()
    to_main_menu(t)
    sent = time.monotonic()
    t.send(b'\x1b[')
    time.sleep(0.06)
    t.send(b'B')
    gap = time.monotonic() - sent
    if gap > 0.09:  # this machine is too busy to keep the gap below the Escape wait
        print('split key: not judged, the gap came out at %.0f ms' % (1000 * gap))
        t.close()
        return
    check(t.wait(limit=2) is None, 'split key: read as Escape, the program ended')
    t.send(b'\x1b')
    check(t.wait(limit=10) == 0, 'split key: Escape afterwards did not end the program')
    t.close()


def resize_during_queries():
    """A resize while the terminal answers: the answers still count (the
    palette is used), and the wait goes on for the rest of its time."""
    def resize_then_wait(t):
        t.resize(100, 30)
        os.kill(t.pid, signal.SIGWINCH)
        time.sleep(0.15)
    t = Terminal(palette=True, on_queries=resize_then_wait)
    t.settle()
    out = t.output()
    check(re.search(rb'\x1b\]4;\d+;rgb:', out), 'resize during queries: the palette answer was lost')
    t.close()


def suspend_without_job_control():
    """Ctrl-Z where no shell can continue us (the program leads its own
    session): no stop, the terminal taken back at once, Escape still works."""
    t = Terminal()
    to_main_menu(t)
    mark = len(t.output())
    t.send(b'\x1a')
    t.settle()
    after = t.output()[mark:]
    check(b'\x1b[?1049h' in after.partition(b'\x1b[?1049l')[2], 'Ctrl-Z without job control: the screen was not taken back')
    t.send(b'\x1b')
    check(t.wait(limit=10) == 0, 'Ctrl-Z without job control: Escape did not end the program (%s)' % t.status)
    t.close()


def unclosed_strings(out):
    """Where the output leaves a string (DCS, OSC, APC...) for other bytes
    than its end, and text shown on the normal screen (between leaving the
    alternate screen and coming back to it)."""
    faults, state, normal = [], 'ground', False
    for k, b in enumerate(out):
        c = chr(b)
        if state == 'string':
            if b == 0x1b:
                if out[k + 1:k + 2] != b'\\':
                    faults.append('a string open at byte %d: %r' % (k, out[k:k + 12]))
                state = 'esc'
            elif b in (0x07, 0x18, 0x1a):
                state = 'ground'
        elif state == 'esc':
            state = 'string' if c in 'P]_^X' else 'csi' if c == '[' else 'ground'
        elif state == 'csi':
            if 0x40 <= b <= 0x7e:
                if out[k - 5:k + 1] == b'?1049l':
                    normal = True
                elif out[k - 5:k + 1] == b'?1049h':
                    normal = False
                state = 'ground'
            elif b == 0x18:
                state = 'ground'
        elif b == 0x1b:
            state = 'esc'
        elif normal and 0x20 <= b < 0x7f:
            faults.append('text on the normal screen at byte %d: %r' % (k, out[k:k + 12]))
    return faults


def stop_mid_sixel():
    """Ctrl-Z's signal while a sixel image is on its way, where no shell can
    stop us: each string is ended before the terminal is given back, and the
    rest of the image does not follow onto the normal screen."""
    t = Terminal(attributes=b'\x1b[?62;4;22c')
    cycles = 0
    for _ in range(6):
        end = time.monotonic() + 5
        while time.monotonic() < end and t.output().count(b'\x1bP') <= cycles:
            time.sleep(0.005)
        t.reading.clear()  # the image fills the terminal's buffer: its write waits
        time.sleep(0.15)
        os.kill(t.pid, signal.SIGTSTP)
        time.sleep(0.1)
        t.reading.set()
        cycles += 1
        time.sleep(0.1)
    t.settle()
    faults = unclosed_strings(t.output())
    check(not faults, 'stop mid-sixel: %s' % '; '.join(faults[:3]))
    check(t.output().count(b'\x1b[?1049l') >= cycles, 'stop mid-sixel: the terminal was not given back at each stop')
    t.send(b'\x1b')
    t.send(b'\x1b')
    t.close()


# The cases run side by side, each with a program and a terminal of its own;
# the floods, which keep a core busy, run on their own afterwards.
CASES = [paste_plain, paste_plain_in_pieces, paste_bracketed, paste_cut_by_sigterm, unterminated_paste, split_key,
         resize_during_queries, suspend_without_job_control, stop_mid_sixel]
jobs = [threading.Thread(target=case) for case in CASES if not ONLY or case.__name__ in ONLY]
for job in jobs:
    job.start()
for job in jobs:
    job.join()
if not ONLY or 'key_flood' in ONLY:
    key_flood()
if not ONLY or 'mouse_flood' in ONLY:
    mouse_flood()
print('%d failure(s)' % failures)
sys.exit(1 if failures else 0)
