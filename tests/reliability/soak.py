#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Random-walk soak: random key scripts through the harness (menus,
sub-menus, pager moves, gallery, Escape and Back), each checked where it
ends against the model of the program's keys:

- the exit status is 0 after the program ended, else 100 (keys used up);
- in a menu, the title screen is intact and exactly the current entry is
  highlighted (none before the first key in that menu);
- in the pager, the status bar's top line lies between 0 and L, it is the
  line the keys lead to, the count is the document's and the rows show the
  document's lines from there;
- at a picture, the VGA mode shows the picture's pixels;
- the heap is limited to the DOS figure and never runs out (status 2).

  soak.py HARNESS MENUMAP PACKAGE [--sessions N] [--seed S] [--heap BYTES] [--jobs J]
"""

import concurrent.futures
import hashlib
import os
import random
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readfile_model as rm  # noqa: E402

OTHER_KEYS = ['x', 'Q', '7', 'Tab', 'Backspace', 'Left', 'Right', 'Home', 'End', 'PgDn', 'F1', 'F12', 'Ins', 'Del']
PAGER_KEYS = ['Up', 'Down', 'Enter', 'Space', 'PgUp', 'PgDn', 'CtrlHome', 'CtrlEnd', 'CtrlPgUp', 'CtrlPgDn',
              'Left', 'Right', 'Home', 'End', 'x']


def choose_key(rnd, program):
    state = program.state
    if state in ('splash', 'intro', 'picture'):
        return rnd.choice(['a', 'a', 'a', 'Enter', 'Space', 'Esc', 'Down', 'Up', 'F1', 'PgDn'])
    if state == 'pager':
        return 'Esc' if rnd.random() < 0.08 else rnd.choice(PAGER_KEYS)
    quit_weight = 1 if program.stack[-1][0] == 'main' else 6
    return rnd.choices(['Down', 'Up', 'Space', 'Enter', 'Esc', 'other'], [25, 20, 8, 25, quit_weight, 12])[0]


def menu_path(menus, *names):
    """Keys from the splash picture into the named menus, one in the next."""
    keys, menu = ['a', 'a'], 'main'
    for name in names:
        keys += ['Down'] * menus[menu]['actions'].index('menu ' + name) + ['Enter']
        menu = name
    return keys


def session_keys(seed, menus, lines_of):
    """A third of the sessions start their walk in the gallery, a third in
    the dossier, so that the deepest menus are walked as often as the top."""
    rnd = random.Random(seed)
    program = rm.Program(menus, lines_of)
    keys = rnd.choice([[], menu_path(menus, 'images'), menu_path(menus, 'records', 'dossier')])
    for key in keys:
        program.press(key)
    for _ in range(rnd.randint(1, 80)):
        key = choose_key(rnd, program)
        if key == 'other':
            key = rnd.choice(OTHER_KEYS)
        keys.append(key)
        program.press(key)
        if program.state == 'ended':
            break
    return keys, program


class Soak:
    def __init__(self, args):
        self.args = args
        self.menus = rm.menu_map(args.menumap)['menus']
        self.lines = {}
        main = self.run(['a', 'a'])[0]
        self.title = rm.title_cells(main)
        self.pictures = {}
        images = self.menus['images']['actions']
        gallery = menu_path(self.menus, 'images')
        for k, action in enumerate(images):
            if action.startswith('pic '):
                run = self.run(gallery + ['Down'] * k + ['Enter'], vram=True)[0]
                self.pictures[action[4:]] = hashlib.sha1(run.vram).hexdigest()
        self.pictures[None] = hashlib.sha1(bytes(65536)).hexdigest()

    def lines_of(self, doc):
        if doc not in self.lines:
            self.lines[doc] = rm.document_lines(self.args.package, doc)
        return self.lines[doc]

    def run(self, keys, vram=False):
        return rm.run_harness(self.args.harness, self.args.package, keys, heap=self.args.heap, vram=vram)

    def check(self, keys, program):
        run, stderr = self.run(keys, vram=program.state == 'picture')
        errors = []
        if run.status != program.expected_status():
            errors.append(f'exit status {run.status}, expected {program.expected_status()} {stderr.strip()}')
        elif program.state == 'menu':
            errors += rm.check_menu(run, self.menus, self.title, program.stack[-1])
        elif program.state == 'pager':
            doc, top = program.pager
            errors += rm.check_pager(run, self.lines_of(doc), top)
            if any(row != '0F' * 80 for row in run.attrs[1:]):
                errors.append('document rows not white on black')
        elif program.state == 'picture':
            if run.last_mode() != '13':
                errors.append(f'mode {run.last_mode()} at a picture')
            elif hashlib.sha1(run.vram).hexdigest() != self.pictures[program.picture]:
                errors.append(f'picture {program.picture} not shown as it decodes alone')
        elif program.state == 'ended':
            if [line.split()[1:] for line in run.log[-2:]] != [['mode', '3'], ['end', '0']]:
                errors.append(f'did not end in text mode with status 0: {run.log[-2:]}')
        return errors


def main():
    parser = rm.arguments()
    parser.add_argument('--sessions', type=int, default=3000)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    args = parser.parse_args()

    start = time.monotonic()
    soak = Soak(args)
    sessions = [session_keys(args.seed * 1_000_003 + k, soak.menus, soak.lines_of) for k in range(args.sessions)]
    failures = []
    states = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for (keys, program), errors in zip(sessions, pool.map(lambda s: soak.check(*s), sessions)):
            states[program.state] = states.get(program.state, 0) + 1
            if errors:
                failures.append((keys, errors))
    keys = sum(len(k) for k, _ in sessions)
    for k, errors in failures[:10]:
        print(f'FAILED after keys "{" ".join(k)}":', *errors, sep='\n  ')
    ends = ', '.join(f'{n} in {state}' for state, n in sorted(states.items()))
    print(f'soak: {len(sessions)} sessions, {keys} keys, {len(failures)} failures '
          f'({ends}); heap {args.heap} bytes; {time.monotonic() - start:.1f} s')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
