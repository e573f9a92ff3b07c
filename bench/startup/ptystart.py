#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Starts a program on a pseudo-terminal and times it to the first byte it
writes, then reports its memory once it has settled.

usage: ptystart.py SETTLE_MS PROGRAM [ARGS...]
Prints "MS_TO_FIRST_BYTE PEAK_RSS_KB RSS_KB LIBRARIES" and ends the program.
"""
import os, pty, select, signal, sys, time

def status_field(pid, name):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith(name + ':'):
                return int(line.split()[1])
    return -1

def libraries(pid):
    with open('/proc/%d/maps' % pid) as f:
        return len({l.split(None, 5)[5].strip() for l in f if '.so' in l and '/' in l})

settle = int(sys.argv[1]) / 1000
argv = sys.argv[2:]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.execvp(argv[0], argv)
select.select([fd], [], [], 10)
first = (time.monotonic() - start) * 1000
# Keep reading, as a terminal does, while the program settles.
until = time.monotonic() + settle
while time.monotonic() < until:
    if select.select([fd], [], [], max(0, until - time.monotonic()))[0]:
        try:
            os.read(fd, 65536)
        except OSError:
            break
print('%.1f %d %d %d' % (first, status_field(pid, 'VmHWM'), status_field(pid, 'VmRSS'), libraries(pid)))
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
