#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One harness run through every menu, every document and every picture of
the package, ending with the main menu's quit entry: it must end with status
0 in text mode, every document and picture opened. With --heap it runs on a
heap of that size; with --valgrind under valgrind's memcheck, which must
report no error.

  walk.py HARNESS MENUMAP PACKAGE [--heap BYTES] [--valgrind]
"""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readfile_model as rm  # noqa: E402

# A few pager moves in every document: to the end, back a page, one line
# each way.
PAGER = ['PgDn', 'CtrlEnd', 'PgUp', 'Up', 'Down', 'CtrlHome', 'Esc']


def walk(menus, name):
    """Keys that take every entry of the open menu in turn, entry 0 first,
    and leave it by its last entry (Back, or quit in the main menu)."""
    actions = menus[name]['actions']
    keys = ['Enter']  # entry 0: a repaint (in the gallery an empty screen and a key)
    if name == 'images':
        keys.append('a')
    for k, action in enumerate(actions[1:], 1):
        keys += ['Down', 'Enter']
        kind, _, target = action.partition(' ')
        if kind == 'doc':
            keys += PAGER
        elif kind == 'pic':
            keys.append('a')
        elif kind == 'menu':
            keys += walk(menus, target)
    return keys


def main():
    parser = rm.arguments(heap=None)
    parser.add_argument('--valgrind', action='store_true')
    args = parser.parse_args()

    menu_map = rm.menu_map(args.menumap)
    menus = menu_map['menus']
    keys = ['a', 'a'] + walk(menus, 'main')
    wrapper = ()
    if args.valgrind:
        if not shutil.which('valgrind'):
            print('valgrind is not installed')
            return 77
        wrapper = ('valgrind', '--quiet', '--error-exitcode=99', '--leak-check=full',
                   '--errors-for-leak-kinds=definite', '--show-leak-kinds=definite')
    start = time.monotonic()
    run, stderr = rm.run_harness(args.harness, args.package, keys, heap=args.heap, timeout=600, wrapper=wrapper)
    seconds = time.monotonic() - start

    errors = []
    if run.status != 0:
        errors.append(f'exit status {run.status}' + (' (memcheck found errors)' if run.status == 99 else ''))
    if stderr.strip():
        errors.append(stderr.strip())
    wanted = {a.split(' ', 1)[1] for m in menus.values() for a in m['actions'] if a.split(' ')[0] in ('doc', 'pic')}
    wanted.add(menu_map['splash'])
    opened = {line.split()[2] for line in run.log if line.split()[1:2] == ['open'] and line.split()[-1] == 'ok'}
    if wanted - opened:
        errors.append(f'not opened: {sorted(wanted - opened)}')
    if [line.split()[1:] for line in run.log[-2:]] != [['mode', '3'], ['end', '0']]:
        errors.append(f'did not end in text mode with status 0: {run.log[-2:]}')
    for e in errors:
        print('FAILED:', e)
    print(f'walk: {len(keys)} keys, {len(opened)} files opened, heap {args.heap or "unlimited"}'
          f'{", under memcheck" if args.valgrind else ""}: status {run.status}, {seconds:.1f} s')
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
