#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The terminal front end at rest and under keys, on a pseudo-terminal that
answers like a plain terminal: wake-ups a second at the idle main menu
(context switches of all its threads over SECONDS), and key to first byte
back (p50, p99) for Down and Up alternating in a document, and the same for
wheel notches and clicks on the page's halves.

usage: terminal.py READFILE PACKAGE_DIR [SECONDS] [KEYS]
"""
import fcntl, os, pty, select, struct, sys, termios, time

readfile, package = sys.argv[1], sys.argv[2]
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
count = int(sys.argv[4]) if len(sys.argv) > 4 else 200


def switches(pid):
    total = 0
    for task in os.listdir('/proc/%d/task' % pid):
        with open('/proc/%d/task/%s/status' % (pid, task)) as f:
            for line in f:
                if 'ctxt_switches' in line:
                    total += int(line.split()[1])
    return total


def read_for(fd, seconds):
    """Reads (and answers the start-up queries) for `seconds`."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        r, _, _ = select.select([fd], [], [], left)
        if r:
            data = os.read(fd, 65536)
            if b'\x1b[c' in data:
                os.write(fd, b'\x1b[?62;22c')


def key_to_first_byte(fd, key):
    read_for(fd, 0.05)  # whatever is still coming
    start = time.perf_counter()
    os.write(fd, key)
    select.select([fd], [], [], 2)
    took = time.perf_counter() - start
    os.read(fd, 65536)
    return took


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]


pid, fd = pty.fork()
if pid == 0:
    os.chdir(package)
    os.execvpe(readfile, [readfile], dict(os.environ, READFILE_FRONTEND='terminal', TERM='xterm-256color'))
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
read_for(fd, 2)
for key in (b' ', b' '):  # past the splash and the intro page
    os.write(fd, key)
    read_for(fd, 1.5)
read_for(fd, 2)
before = switches(pid)
read_for(fd, seconds)
rate = (switches(pid) - before) / seconds
print('terminal, idle main menu: %.1f wake-ups a second over %.0f s' % (rate, seconds))

os.write(fd, b'\x1b[B\r')  # the first document
read_for(fd, 2)
times = [key_to_first_byte(fd, b'\x1b[B' if k % 2 == 0 else b'\x1b[A') for k in range(count)]
print('terminal, key to first byte over %d keys: p50 %.2f ms, p99 %.2f ms' %
      (count, 1000 * percentile(times, 0.5), 1000 * percentile(times, 0.99)))
# The pointer's path to the same moves: xterm's SGR wheel reports (down,
# then up, three lines a notch) and clicks on the lower and the upper half.
for what, reports in (('wheel notch', (b'\x1b[<65;40;12M', b'\x1b[<64;40;12M')),
                      ('click', (b'\x1b[<0;40;20M\x1b[<0;40;20m', b'\x1b[<0;40;5M\x1b[<0;40;5m'))):
    times = [key_to_first_byte(fd, reports[k % 2]) for k in range(count)]
    print('terminal, %s to first byte over %d: p50 %.2f ms, p99 %.2f ms' %
          (what, count, 1000 * percentile(times, 0.5), 1000 * percentile(times, 0.99)))
os.kill(pid, 15)
os.waitpid(pid, 0)
