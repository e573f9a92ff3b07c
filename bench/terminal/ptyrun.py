#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a program on a pseudo-terminal of a given size, sends keys at given
moments and counts the bytes the program writes after each one.

usage: ptyrun.py COLS ROWS SETTLE_MS 'KEY1' 'KEY2' ... -- PROGRAM ARGS...

Each KEY is sent as written after Python unescaping (e.g. '\\x1b[B'); the
first count is what the program wrote before the first key (its first
screen). Prints one count per line. A KEY of the form 'cpu:SECONDS' sends
nothing, waits that long and prints instead the share of one core that the
program used meanwhile, as 'cpu PERCENT'.

PTYRUN_DUMP=PREFIX also writes the bytes of step n to PREFIX.n (step 0 is
the first screen), to see what a count is made of.
"""
import fcntl, os, pty, select, struct, sys, termios, time

def read_some(fd):
    """What the program wrote, or b'' once it has closed the terminal."""
    try:
        return os.read(fd, 65536)
    except OSError:  # a pseudo-terminal whose other side is gone reads EIO
        return b''

def drain(fd, settle):
    """Reads until the program has been quiet for `settle` seconds."""
    global step
    total = 0
    dump = open('%s.%d' % (DUMP, step), 'wb') if DUMP else None
    step += 1
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        r, _, _ = select.select([fd], [], [], settle)
        if not r:
            break
        data = read_some(fd)
        if not data:
            break
        total += len(data)
        if dump:
            dump.write(data)
        # Answer the queries the way the terminal chosen would, so that
        # programs that ask do not wait for a timeout.
        if PALETTE and b'\x1b]4;0;?' in data:
            os.write(fd, b'\x1b]4;0;rgb:0000/0000/0000\x1b\\')
        if b'\x1b[c' in data:
            os.write(fd, b'\x1b[?62;22c')
    if dump:
        dump.close()
    return total

# PTYRUN_PALETTE=1: the terminal answers palette queries (OSC 4), as xterm
# and most terminal emulators do; else it answers device attributes only.
PALETTE = os.environ.get('PTYRUN_PALETTE') == '1'
DUMP = os.environ.get('PTYRUN_DUMP')
step = 0

def cpu_ns(pid):
    """Time the process has run on a CPU, in nanoseconds."""
    with open('/proc/%d/schedstat' % pid) as f:
        return int(f.read().split()[0])

def main():
    args = sys.argv[1:]
    cols, rows, settle = int(args[0]), int(args[1]), int(args[2]) / 1000
    sep = args.index('--')
    keys = [k.encode().decode('unicode_escape').encode('latin-1') for k in args[3:sep]]
    prog = args[sep + 1:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(prog[0], prog)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))
    os.kill(pid, 28)  # SIGWINCH, in case it looked before the size was set
    print(drain(fd, settle))
    for k in keys:
        if k.startswith(b'cpu:'):
            start, before = time.monotonic(), cpu_ns(pid)
            end = start + float(k[4:])
            while time.monotonic() < end:  # keep reading whatever it writes
                r, _, _ = select.select([fd], [], [], end - time.monotonic())
                if r and not read_some(fd):
                    break
            used = cpu_ns(pid) - before
            print('cpu %.3f' % (100 * used / ((time.monotonic() - start) * 1e9)))
            continue
        os.write(fd, k)
        print(drain(fd, settle))
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)

main()
