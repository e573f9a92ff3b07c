#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The executables' command line, as a user meets it.

usage: entry_test.py BIN_DIR PACKAGE_DIR VERSION

A table of command lines with their exit status and the first line they
print; then readfile in a pseudo-terminal, to see that falling back to the
terminal on its own says nothing, and that a display that does not answer
is named when a window is asked for.
"""
import os, shutil, signal, subprocess, sys, tempfile, time

import terminal_run

bin_dir, package, version = sys.argv[1:4]
readfile = os.path.join(bin_dir, 'readfile')
headless = os.path.join(bin_dir, 'readfile-headless')
vgldemo = os.path.join(bin_dir, 'vgldemo')
vgldemo_headless = os.path.join(bin_dir, 'vgldemo-headless')
failures = 0

def fail(what):
    global failures
    failures += 1
    print('FAIL: ' + what)

work = tempfile.mkdtemp()
empty = os.path.join(work, 'empty')
os.mkdir(empty)
a_file = os.path.join(work, 'file')
open(a_file, 'w').close()
missing = os.path.join(work, 'missing')
# No display and no window front end chosen: what a command line does is
# decided before any front end starts.
env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER',
                                                       'READFILE_FRONTEND')}

def first_line(text):
    return text.splitlines()[0] if text.strip() else ''

# (program, arguments, extra environment, status, stream, first line)
CASES = [
    (readfile, ['--help'], {}, 0, 'out', 'Usage: readfile [--frontend window|terminal] [--help] [--version] [PACKAGE_DIR]'),
    (readfile, ['--version'], {}, 0, 'out', 'readfile ' + version),
    (readfile, ['-x', 'foo'], {}, 64, 'err', 'readfile: unknown option -x (try readfile --help)'),
    (readfile, [missing], {}, 64, 'err', 'readfile: cannot open %s: No such file or directory' % missing),
    (readfile, [a_file], {}, 64, 'err', 'readfile: cannot open %s: not a folder' % a_file),
    (readfile, [package, empty], {}, 64, 'err', 'readfile: only one PACKAGE_DIR can be opened (try readfile --help)'),
    (readfile, ['--frontend', 'tv'], {}, 64, 'err',
     "readfile: --frontend takes window or terminal, not 'tv' (try readfile --help)"),
    (readfile, ['--frontend'], {}, 64, 'err', 'readfile: --frontend needs window or terminal (try readfile --help)'),
    (readfile, [], {'READFILE_FRONTEND': 'tv'}, 64, 'err',
     "readfile: READFILE_FRONTEND must be window or terminal, not 'tv' (try readfile --help)"),
    # The option wins over the variable, and is checked before the folder.
    (readfile, ['--frontend=terminal', '--version'], {'READFILE_FRONTEND': 'tv'}, 0, 'out', 'readfile ' + version),
    (readfile, ['--frontend', 'window'], {}, 1, 'err',
     'readfile: no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)'),
    (headless, ['--help'], {}, 0, 'out', 'Usage: readfile-headless [--dir DIR] [--keys "KEY KEY ..."] [--heap BYTES]'),
    (headless, ['--keys', 'Enter', '--version'], {}, 0, 'out', 'readfile-headless ' + version),
    (headless, ['--bogus', '1'], {}, 64, 'err', 'readfile-headless: unknown option --bogus'),
    # --heap takes plain decimal digits and nothing else.
    *[(headless, ['--heap', value], {}, 64, 'err',
       "readfile-headless: --heap takes a positive number of bytes, not '%s'" % value)
      for value in [' 5', '5 ', '+5', '-3', '0x100', '1e3', '0', '', '99999999999999999999999']],
    (headless, ['--dir', missing], {}, 64, 'err',
     'readfile-headless: cannot enter %s: No such file or directory' % missing),
    (vgldemo, ['--help'], {}, 0, 'out', 'Usage: vgldemo [--frontend window|terminal] [--help] [--version] [-- ARG...]'),
    (vgldemo, ['--version'], {}, 0, 'out', 'vgldemo ' + version),
    (vgldemo, [package], {}, 64, 'err',
     "vgldemo: unexpected argument '%s'; the program's own go after -- (try vgldemo --help)" % package),
    (vgldemo_headless, ['--help'], {}, 0, 'out',
     'Usage: vgldemo-headless [--dir DIR] [--keys "KEY KEY ..."] [--heap BYTES]'),
    (vgldemo_headless, ['--version'], {}, 0, 'out', 'vgldemo-headless ' + version),
    (vgldemo_headless, ['--keys'], {}, 64, 'err', 'vgldemo-headless: option --keys needs a value'),
]

for program, args, extra, status, stream, line in CASES:
    what = ' '.join([os.path.basename(program)] + args)
    r = subprocess.run([program] + args, env=dict(env, **extra), cwd=work, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=20)
    got = first_line(r.stdout if stream == 'out' else r.stderr)
    if r.returncode != status or got != line:
        fail('%s: status %d, %s %r; want %d, %r' % (what, r.returncode, stream, got, status, line))
    else:
        print('ok: %s: %d, %s' % (what, status, line))

# Every line of --help fits an 80-column terminal.
for program in (readfile, headless, vgldemo, vgldemo_headless):
    out = subprocess.run([program, '--help'], capture_output=True, text=True).stdout
    long_lines = [l for l in out.splitlines() if len(l) > 79]
    if long_lines:
        fail('%s --help has lines over 79 columns: %r' % (program, long_lines))

# A folder with neither a manifest nor any file of the bundled package is
# refused, with one line.
for name in [headless, readfile]:
    r = subprocess.run([name, '--dir', empty] if name == headless else [name, empty],
                       capture_output=True, text=True, timeout=20)
    if r.returncode == 66 and len(r.stderr.splitlines()) == 1 and 'no package' in r.stderr:
        print('ok: %s on an empty folder: 66, %s' % (os.path.basename(name), r.stderr.strip()))
    else:
        fail('an empty folder: status %d, stderr %r' % (r.returncode, r.stderr))

# A manifest that cannot make its menus: every fault on stderr, status 65,
# before any front end starts.
broken = os.path.join(work, 'broken')
os.mkdir(broken)
with open(os.path.join(broken, 'Package.Ini'), 'w') as f:
    f.write('[menu main]\ndoc = A | a.txt\ncolour = red\n')
for name in [headless, readfile]:
    r = subprocess.run([name, '--dir', broken] if name == headless else [name, broken],
                       capture_output=True, text=True, timeout=20)
    want = ["package.ini:3: error: unknown key 'colour' in [menu main] (keys: doc, menu, gallery, back, quit, column)"]
    if r.returncode == 65 and r.stderr.splitlines() == want:
        print('ok: %s on a broken manifest: 65, %s' % (os.path.basename(name), r.stderr.strip()))
    else:
        fail('a broken manifest: status %d, stderr %r' % (r.returncode, r.stderr))

# Without --dir: the current directory when it holds the splash picture (by
# its DOS name: any letter case), else the package beside the executable.
copy = os.path.join(work, 'copy')
shutil.copytree(package, copy)
with open(os.path.join(copy, 'intro.txt'), 'wb') as f:
    f.write(b'A CHANGED COPY\r\n')
os.rename(os.path.join(copy, 'splash.gif'), os.path.join(copy, 'SPLASH.GIF'))
for what, cwd, want in [('a package in the current directory', copy, 'A CHANGED COPY'),
                        ('no package in the current directory', work, 'A Short History of Roughness')]:
    r = subprocess.run([headless, '--keys', 'Enter Enter Down Enter', '--text', '/dev/stdout'], cwd=cwd,
                       capture_output=True, text=True, timeout=20)
    lines = r.stdout.splitlines()
    if r.returncode == 100 and len(lines) > 1 and lines[1].strip() == want:
        print('ok: %s: %s' % (what, want))
    else:
        fail('%s: status %d, second row %r' % (what, r.returncode, lines[1:2]))


def run_in_terminal(args, extra, **keys):
    return terminal_run.run([readfile] + args, dict(env, **extra), work, **keys)

# A display named but not answering: a display number with no server.
dead = next(':%d' % n for n in range(4999, 4900, -1) if not os.path.exists('/tmp/.X11-unix/X%d' % n))
for what, args, extra in [('no display', [package], {}), ('a display that does not answer', [package],
                                                           {'DISPLAY': dead})]:
    status, err = run_in_terminal(args, extra)
    if status == 130 and err == '':
        print('ok: %s: the terminal, without a word' % what)
    else:
        fail('%s: status %d, stderr %r' % (what, status, err))

# SIGTERM at the main menu: the terminal put back, and the status a shell
# reports for a termination.
status, err = run_in_terminal([package], {}, keys=(b' ', b' ', signal.SIGTERM))
if status == 143 and err == '':
    print('ok: SIGTERM in the terminal: 143')
else:
    fail('SIGTERM in the terminal: status %d, stderr %r' % (status, err))

# SDL's drivers that show nothing are no display; asked for by name they
# still run (here until SIGTERM).
for driver in ['dummy', 'offscreen', 'evdev']:
    shown = bytearray()
    status, err = run_in_terminal([package], {'SDL_VIDEODRIVER': driver}, shown=shown)
    if status == 130 and err == '' and b'\x1b[?1049h' in shown:
        print('ok: SDL_VIDEODRIVER=%s: the terminal, without a word' % driver)
    else:
        fail('SDL_VIDEODRIVER=%s: status %d, stderr %r' % (driver, status, err))
status, err = run_in_terminal(['--frontend', 'window', package], {'SDL_VIDEODRIVER': 'dummy'},
                              keys=(2.0, signal.SIGTERM))
if status == 143:
    print('ok: --frontend window with SDL_VIDEODRIVER=dummy runs')
else:
    fail('--frontend window with SDL_VIDEODRIVER=dummy: status %d, stderr %r' % (status, err))

# A display that takes the connection and never answers: a stopped X server.
# The terminal stands in after a bounded wait, saying why; a signal during
# the wait ends the program with a shell's status for it.
xvfb = shutil.which('Xvfb')
frozen = next(':%d' % n for n in range(4899, 4800, -1) if not os.path.exists('/tmp/.X11-unix/X%d' % n))
server = xvfb and subprocess.Popen([xvfb, frozen, '-nolisten', 'tcp'], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
for _ in range(100):
    if not server or os.path.exists('/tmp/.X11-unix/X' + frozen[1:]):
        break
    time.sleep(0.05)
if not server:
    print('skipped: a stopped X server (no Xvfb)')
else:
    server.send_signal(signal.SIGSTOP)
    try:
        said = 'readfile: the display (DISPLAY=%s) did not answer within 5 s' % frozen
        shown = bytearray()
        status, err = run_in_terminal([package], {'DISPLAY': frozen}, keys=(6.0, b' ', b' ', b'\x03'), shown=shown)
        if status == 130 and err == said + '; using the terminal\n' and b'\x1b[?1049h' in shown:
            print('ok: a stopped X server: the terminal, saying why')
        else:
            fail('a stopped X server: status %d, stderr %r' % (status, err))
        for what, key, want in [('SIGINT', signal.SIGINT, 130), ('SIGTERM', signal.SIGTERM, 143),
                                ('Ctrl-C', b'\x03', 130)]:
            status, err = run_in_terminal([package], {'DISPLAY': frozen}, keys=(0.5, key))
            if status == want:
                print('ok: %s while the X server does not answer: %d' % (what, want))
            else:
                fail('%s while the X server does not answer: status %d, stderr %r' % (what, status, err))
        r = subprocess.run([readfile, '--frontend', 'window', package], env=dict(env, DISPLAY=frozen),
                           capture_output=True, text=True, timeout=20)
        if r.returncode == 1 and first_line(r.stderr) == said:
            print('ok: ' + said)
        else:
            fail('a window on a stopped X server: status %d, stderr %r' % (r.returncode, r.stderr))
    finally:  # continued, so that it removes its socket
        server.send_signal(signal.SIGCONT)
        server.terminate()
        server.wait()

r = subprocess.run([readfile, '--frontend', 'window', package], env=dict(env, DISPLAY=dead), capture_output=True,
                   text=True, timeout=20)
want = 'readfile: cannot open a window on DISPLAY=' + dead
if r.returncode == 1 and first_line(r.stderr) == want:
    print('ok: ' + want)
else:
    fail('a window on a dead display: status %d, stderr %r' % (r.returncode, r.stderr))

shutil.rmtree(work)
if failures:
    print('%d failures' % failures)
    sys.exit(1)
print('all command-line checks passed')
