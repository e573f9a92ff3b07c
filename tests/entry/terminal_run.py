#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs readfile on a pseudo-terminal of its own, with stderr kept apart: a
key at the splash picture and at the quotation, then Ctrl-C at the main
menu, each once the screen is quiet.

usage: terminal_run.py PROGRAM [ARGS...]
Prints the exit status, then what the program wrote on stderr.
"""
import os, pty, select, signal, sys, tempfile, time


def run(argv, env, cwd, keys=(b' ', b' ', b'\x03'), shown=None):
    """Returns (exit status as a shell reports it, stderr). A key may be a
    signal number instead of bytes: the signal is sent to the program; or a
    float: that many seconds to wait before the next. What the program
    shows on the terminal is added to `shown` (a bytearray) when given."""
    with tempfile.NamedTemporaryFile('r') as err_file:
        pid, fd = pty.fork()
        if pid == 0:
            os.dup2(os.open(err_file.name, os.O_WRONLY | os.O_TRUNC), 2)
            os.chdir(cwd)
            os.execve(argv[0], argv, dict(env, TERM='xterm-256color', LANG='C.UTF-8'))
        deadline = time.monotonic() + 15 + sum(k for k in keys if isinstance(k, float))
        keys = list(keys)  # Ctrl-C reaches the program as a key
        while time.monotonic() < deadline:
            r, _, _ = select.select([fd], [], [], 0.7)
            if r:
                try:
                    data = os.read(fd, 65536)
                    if not data:
                        break
                    if shown is not None:
                        shown += data
                except OSError:  # the program has closed the terminal
                    break
            elif keys:
                key = keys.pop(0)
                if isinstance(key, float):
                    time.sleep(key)
                elif isinstance(key, int):
                    os.kill(pid, key)
                else:
                    os.write(fd, key)
        done, status = os.waitpid(pid, os.WNOHANG)
        if not done:
            os.kill(pid, signal.SIGKILL)
            _, status = os.waitpid(pid, 0)
        os.close(fd)
        code = os.waitstatus_to_exitcode(status)
        return (128 - code if code < 0 else code), err_file.read()


if __name__ == '__main__':
    status, err = run(sys.argv[1:], dict(os.environ), os.getcwd())
    print(status)
    sys.stdout.write(err)
