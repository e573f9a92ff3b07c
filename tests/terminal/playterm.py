#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plays the terminal for a program on a pseudo-terminal: answers its
start-up queries as told, sends keys once its output has settled, and
reports what it wrote, its peak memory and how it ended.

usage: playterm.py [options] -- PROGRAM ARGS...
  --size COLSxROWS      the terminal's size (default 80x25)
  --answer QUERY=REPLY  reply REPLY (Python escapes) whenever QUERY is seen;
                        repeatable. Device attributes (ESC [ c) are always
                        answered, as a VT220 without graphics unless given.
  --key KEY             send KEY after the output settles; repeatable
  --settle MS           quiet time that counts as settled (default 300)
  --dump FILE           write everything the program wrote to FILE
  --timeout S           give up (and kill the program) after S seconds (20)

Prints one line: bytes=N steps=B1,B2,... rss_kb=PEAK status=S (S is the
exit status, or -SIGNAL, or 'timeout').
"""
import argparse, fcntl, os, pty, select, signal, struct, sys, termios, time

def unescape(s):
    return s.encode().decode('unicode_escape').encode('latin-1')

def peak_rss_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--size', default='80x25')
    ap.add_argument('--answer', action='append', default=[])
    ap.add_argument('--key', action='append', default=[])
    ap.add_argument('--settle', type=int, default=300)
    ap.add_argument('--dump')
    ap.add_argument('--timeout', type=float, default=20)
    ap.add_argument('prog', nargs=argparse.REMAINDER)
    a = ap.parse_args()
    prog = a.prog[1:] if a.prog and a.prog[0] == '--' else a.prog
    cols, rows = (int(v) for v in a.size.split('x'))
    answers = []
    for pair in a.answer:
        q, r = pair.split('=', 1)
        answers.append((unescape(q), unescape(r)))
    if not any(q == b'\x1b[c' for q, _ in answers):
        answers.append((b'\x1b[c', b'\x1b[?62;22c'))
    keys = [unescape(k) for k in a.key]

    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(prog[0], prog)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    dump = open(a.dump, 'wb') if a.dump else None
    total, steps, rss, status = 0, [0], 0, None
    tail = b''  # a query may be split across reads
    deadline = time.monotonic() + a.timeout
    quiet_since = time.monotonic()
    while status is None:
        now = time.monotonic()
        if now > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            status = 'timeout'
            break
        rss = max(rss, peak_rss_kb(pid))
        r, _, _ = select.select([fd], [], [], 0.05)
        data = b''
        if r:
            try:
                data = os.read(fd, 65536)
            except OSError:
                data = b''
            if not data:  # the program closed the terminal
                _, st = os.waitpid(pid, 0)
                status = os.waitstatus_to_exitcode(st)
                break
        if data:
            quiet_since = now
            total += len(data)
            steps[-1] += len(data)
            if dump:
                dump.write(data)
            # Answers go in the order of the queries, as a terminal's do.
            seen, found = tail + data, []
            for q, reply in answers:
                at = seen.find(q)
                while at >= 0:
                    if at + len(q) > len(tail):  # not answered already
                        found.append((at, reply))
                    at = seen.find(q, at + 1)
            for _, reply in sorted(found):
                os.write(fd, reply)
            tail = seen[-16:]
        elif keys and now - quiet_since > a.settle / 1000:
            os.write(fd, keys.pop(0))
            steps.append(0)
            quiet_since = now
        else:
            done, st = os.waitpid(pid, os.WNOHANG)
            if done:
                status = os.waitstatus_to_exitcode(st)
    print('bytes=%d steps=%s rss_kb=%d status=%s' % (total, ','.join(map(str, steps)), rss, status))

main()
