# SPDX-License-Identifier: MIT
"""What the reliability scripts know of readfile: how to run the harness,
the loader's rules, and a model of the program's keys (menus, pager,
gallery) that says where a key script leaves the program and what the
screen must then show."""

import argparse
import collections
import json
import os
import subprocess
import tempfile

LINES_MAX = 550
PAGE = 24
SCREEN_COLS = 80

# Key tokens of the harness as the console reads them: an ASCII key is its
# character, an extended key a 0 and then its scan code.
EXTENDED = {
    'Up': 0x48, 'Down': 0x50, 'Left': 0x4B, 'Right': 0x4D, 'Home': 0x47, 'End': 0x4F,
    'PgUp': 0x49, 'PgDn': 0x51, 'Ins': 0x52, 'Del': 0x53, 'CtrlHome': 0x77, 'CtrlEnd': 0x75,
    'CtrlPgUp': 0x84, 'CtrlPgDn': 0x76, 'CtrlLeft': 0x73, 'CtrlRight': 0x74,
    'F11': 0x85, 'F12': 0x86, **{f'F{n}': 0x3A + n for n in range(1, 11)},
}
ASCII = {'Enter': 13, 'Esc': 27, 'Space': 32, 'Tab': 9, 'Backspace': 8}

UP, DOWN, PGUP, PGDN = 0x4800, 0x5000, 0x4900, 0x5100
CTRL_HOME, CTRL_PGUP, CTRL_END, CTRL_PGDN = 0x7700, 0x8400, 0x7500, 0x7600
ENTER, ESC, SPACE = 13, 27, 32


def arguments(heap=53000):
    """The command line every reliability script starts from: the harness,
    the menu-map tool and the package, and the heap to run on."""
    parser = argparse.ArgumentParser()
    parser.add_argument('harness')
    parser.add_argument('menumap')
    parser.add_argument('package')
    parser.add_argument('--heap', type=int, default=heap)
    return parser


def key_chars(token):
    if token in EXTENDED:
        return [0, EXTENDED[token]]
    if token in ASCII:
        return [ASCII[token]]
    assert len(token) == 1, token
    return [ord(token)]


# ---- text as the harness dumps it

_LOW = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
CP437 = [_LOW[b] if b < 32 else '⌂' if b == 0x7F else bytes([b]).decode('cp437') for b in range(256)]


def screen_text(data):
    return ''.join(CP437[b] for b in data)


# ---- documents

def dos_name(name):
    stem, dot, ext = name.partition('.')
    return stem[:8] + (dot + ext.split('.')[0][:3] if dot else '')


def find_file(directory, name):
    """The path the machine opens for `name`, or None: letter case ignored,
    the DOS shortening applied, and only a regular file (also through a
    link) opens."""
    want = dos_name(name).upper()
    for entry in sorted(os.listdir(directory)):
        if entry.upper() == want:
            path = os.path.join(directory, entry)
            return path if os.path.isfile(path) else None
    return None


def load_lines(data):
    """The loader's rules on a document's bytes: CR and NUL dropped, 1Ah ends
    the file, lines stored at their newline or cut after 84 bytes (the next
    two lost), at most 550 lines, an unterminated last line lost."""
    data = data.split(b'\x1a', 1)[0].replace(b'\r', b'').replace(b'\0', b'')
    lines = []
    segments = data.split(b'\n')
    for k, seg in enumerate(segments):
        while len(seg) >= 86:  # 86 bytes and no newline: the first 84 are a line
            lines.append(seg[:84])
            seg = seg[86:]
        if k < len(segments) - 1:  # the segment ends in a newline
            lines.append(seg[:84] if len(seg) == 85 else seg)  # 85 and a newline would not fit
        if len(lines) >= LINES_MAX:
            break
    return lines[:LINES_MAX]


def document_lines(directory, name):
    path = find_file(directory, name)
    if path is None:
        return []
    with open(path, 'rb') as f:
        return load_lines(f.read())


# ---- the harness

class Run:
    def __init__(self, status, text, attrs, log, vram):
        self.status, self.text, self.attrs, self.log, self.vram = status, text, attrs, log, vram

    def attr(self, col, row):  # 1-based
        return int(self.attrs[row - 1][(col - 1) * 2:(col - 1) * 2 + 2], 16)

    def last_mode(self):
        modes = [line.split()[2] for line in self.log if line.split()[1:2] == ['mode']]
        return modes[-1] if modes else None


def run_harness(harness, directory, keys, heap=None, vram=False, timeout=5, wrapper=()):
    with tempfile.TemporaryDirectory(prefix='readfile-run-') as tmp:
        out = {k: os.path.join(tmp, k) for k in ('text', 'attrs', 'log', 'vram')}
        cmd = [*wrapper, harness, '--dir', directory, '--keys', ' '.join(keys),
               '--text', out['text'], '--attrs', out['attrs'], '--log', out['log']]
        if vram:
            cmd += ['--vram', out['vram']]
        if heap:
            cmd += ['--heap', str(heap)]
        proc = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=timeout)

        def read(name, mode='r'):
            try:
                with open(out[name], mode, **({} if 'b' in mode else {'encoding': 'utf-8'})) as f:
                    return f.read()
            except FileNotFoundError:
                return None
        text, attrs, log = read('text'), read('attrs'), read('log')
        return Run(proc.returncode, text.split('\n')[:25] if text else [], attrs.split('\n')[:25] if attrs else [],
                   log.splitlines() if log else [], read('vram', 'rb') if vram else None), proc.stderr.decode()


def menu_map(tool):
    return json.loads(subprocess.run([tool], check=True, capture_output=True).stdout)


# ---- the program's keys

class Program:
    """Follows a key script as the program would read it. States: splash,
    intro, menu, pager, picture, ended. `stack` holds the open menus as
    [name, entry, highlighted], highlighted telling whether a key has been
    read since the menu was drawn (then entry is shown in yellow)."""

    def __init__(self, menus, lines_of):
        self.menus = menus
        self.lines_of = lines_of  # document name -> its loaded lines
        self.state = 'splash'
        self.stack = []
        self.pager = None  # [document, top line]
        self.picture = None
        self.chars = collections.deque()

    def press(self, token):
        self.chars.extend(key_chars(token))
        while self.chars and self.state != 'ended':
            if self.state in ('menu', 'pager') and self.chars[0] == 0 and len(self.chars) < 2:
                return
            self._step()

    def _read_code(self):
        c = self.chars.popleft()
        return self.chars.popleft() << 8 if c == 0 else c

    def _step(self):
        if self.state == 'splash':
            self.chars.popleft()
            self.state = 'intro'
        elif self.state == 'intro':
            self.chars.popleft()
            self.state = 'menu'
            self.stack = [['main', 0, False]]
        elif self.state == 'picture':
            self.chars.popleft()
            self._back_in_menu()
        elif self.state == 'pager':
            self._pager_key(self._read_code())
        elif self.state == 'menu':
            self._menu_key(self._read_code())

    def _back_in_menu(self):
        self.state = 'menu'
        self.stack[-1][2] = True

    def _menu_key(self, code):
        menu = self.stack[-1]
        name, i = menu[0], menu[1]
        last = len(self.menus[name]['labels']) - 1
        menu[2] = True
        if code in (SPACE, DOWN):
            menu[1] = i + 1 if i < last else 1
        elif code == UP:
            menu[1] = i - 1 if i > 1 else last
        elif code == ESC:
            self._leave()
        elif code == ENTER:
            self._enter(name, i)

    def _leave(self):
        self.stack.pop()
        if not self.stack:
            self.state = 'ended'
        else:
            self._back_in_menu()

    def _enter(self, name, i):
        action = self.menus[name]['actions'][i].split(' ', 1)
        if name == 'images':
            if action[0] == 'back':  # an empty screen fades in and out at once
                self._leave()
            else:
                self.state = 'picture'
                self.picture = action[1] if action[0] == 'pic' else None
        elif action[0] == 'doc':
            self.state = 'pager'
            self.pager = [action[1], 0]
        elif action[0] == 'menu':
            self.stack.append([action[1], 0, False])
        elif action[0] in ('back', 'quit'):
            self._leave()

    def _pager_key(self, code):
        doc, top = self.pager
        n = len(self.lines_of(doc))
        last = n - PAGE if n > PAGE else 0
        if code == ESC:
            self._back_in_menu()
            return
        new = {
            UP: max(top - 1, 0), DOWN: min(top + 1, last), ENTER: min(top + 1, last),
            PGUP: top - PAGE if top >= PAGE else 0, PGDN: min(top + PAGE, last), SPACE: min(top + PAGE, last),
            CTRL_HOME: 0, CTRL_PGUP: 0, CTRL_END: last, CTRL_PGDN: last,
        }.get(code, top)
        self.pager = [doc, new]

    def expected_status(self):
        return 0 if self.state == 'ended' else 100


# ---- what the screen must show

def check_menu(run, menus, title, menu):
    """Title screen cells as painted, the menu's labels in place on blank
    rows, and exactly the current entry in yellow once a key has been read
    (none before)."""
    name, entry, highlighted = menu
    m = menus[name]
    errors = []
    for row, (text, attrs) in title.items():
        for col, attr in attrs.items():
            if run.text[row - 1][col - 1] != text[col - 1] or run.attr(col, row) != attr:
                errors.append(f'title screen changed at column {col}, row {row}')
                break
    labels = {m['row'] + k: (k, screen_text(label.encode('latin-1'))) for k, label in enumerate(m['labels'])}
    for row in range(1, 26):
        line = run.text[row - 1]
        if row in labels:
            k, label = labels[row]
            want = (' ' * (m['col'] - 1) + label).ljust(SCREEN_COLS)
            if line != want:
                errors.append(f'row {row} shows {line.rstrip()!r}, not the label {label!r}')
            colour = 0x0E if highlighted and k == entry else 0x0F
            shown = {run.attr(m['col'] + c, row) for c in range(len(label))}
            if shown != {colour}:
                errors.append(f'label {k} of {name} in attributes {sorted(shown)}, not {colour:02X}')
        elif row not in title and line.strip():
            errors.append(f'row {row} is not blank: {line.rstrip()!r}')
    return errors


def title_cells(run):
    """The cells the title screen paints, from a run that stopped at the main
    menu: rows 1, 2, 7, 8 and 23 whole, rows 4 and 5 to column 52. For each
    row its text and the attribute of each painted column."""
    cells = {}
    for row in (1, 2, 4, 5, 7, 8, 23):
        cols = range(1, 53) if row in (4, 5) else range(1, 81)
        cells[row] = (run.text[row - 1], {col: run.attr(col, row) for col in cols})
    return cells


def check_pager(run, lines, top):
    """The status bar, the top line between 0 and L, and the document's lines
    from the top line on rows 2 to 25."""
    errors = []
    n = len(lines)
    last = n - PAGE if n > PAGE else 0
    status = run.text[0]
    prefix = 'Commands: ↑↓←→ PgUp/PgDown Space/Return ESC=Exit    Line: '
    if not status.startswith(prefix):
        return [f'no status bar: {status!r}']
    try:
        shown_top, _, _, shown_count = status[len(prefix):].split()[:4]
        shown_top, shown_count = int(shown_top), int(shown_count)
    except ValueError:
        return [f'status bar unreadable: {status!r}']
    if shown_count != n:
        errors.append(f'status bar says {shown_count} lines, the document has {n}')
    if not 0 <= shown_top <= last:
        errors.append(f'top line {shown_top} outside 0 to {last}')
    if shown_top != top:
        errors.append(f'top line {shown_top}, expected {top}')
    if {run.attr(c, 1) for c in range(1, 81)} != {0x20}:
        errors.append('status bar not black on green')
    visible = lines[top:top + PAGE]
    if any(len(line) > SCREEN_COLS or any(b < 0x20 for b in line) for line in visible):
        return errors  # wrapped or control bytes: the rows are not one line each
    for k in range(PAGE):
        want = (screen_text(lines[top + k]) if top + k < n else '').ljust(SCREEN_COLS)
        if run.text[k + 1] != want:
            errors.append(f'row {k + 2} shows {run.text[k + 1].rstrip()!r}, expected {want.rstrip()!r}')
            break
    return errors
