#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The bad-input matrix: every document and every picture of the package
(copied to a scratch directory) replaced in turn by an empty file, random
bytes, a 50 MB file (the real one followed by zeros, sparse), a truncated
copy, a garbled copy, a directory, a symbolic link loop and a named pipe,
and opened through the harness with the keys that lead to it. Each run
must end within 5 seconds with status 100 (the keys used up while the
document or picture is shown), open only a regular file (never waiting on
the pipe), show what the loader or decoder makes of the bytes (an empty
document, an empty picture screen for what cannot be opened or is no GIF),
and leave the package directory byte for byte as it was.

  badinput.py HARNESS MENUMAP PACKAGE [--heap BYTES] [--jobs J]
"""

import concurrent.futures
import hashlib
import os
import random
import shutil
import stat
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readfile_model as rm  # noqa: E402
from soak import menu_path  # noqa: E402

LARGE = 50 * 1024 * 1024
VARIANTS = ['empty', 'random', '50 MB', 'truncated', 'garbled', 'directory', 'symlink loop', 'named pipe']
UNOPENABLE = {'directory', 'symlink loop', 'named pipe'}


def replace(path, variant, real, seed):
    rnd = random.Random(seed)
    os.rename(path, path + '.orig')
    if variant == 'directory':
        os.mkdir(path)
    elif variant == 'symlink loop':
        os.symlink(os.path.basename(path), path)
    elif variant == 'named pipe':
        os.mkfifo(path)
    else:
        data = {
            'empty': b'',
            'random': rnd.randbytes(4096),
            '50 MB': real,
            'truncated': real[:len(real) // 2],
            'garbled': bytes(rnd.randrange(256) if rnd.random() < 0.05 and k > 13 else b for k, b in enumerate(real)),
        }[variant]
        with open(path, 'wb') as f:
            f.write(data)
        if variant == '50 MB':
            os.truncate(path, LARGE)
        return data
    return None


def restore(path):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    else:
        os.unlink(path)
    os.rename(path + '.orig', path)


def snapshot(directory):
    """Every entry of the directory, not following links: its kind and, for
    a regular file, its size and digest."""
    entries = {}
    for root, dirs, files in os.walk(directory):
        for name in dirs + files:
            path = os.path.join(root, name)
            st = os.lstat(path)
            rel = os.path.relpath(path, directory)
            if stat.S_ISREG(st.st_mode):
                digest = hashlib.sha1()
                with open(path, 'rb') as f:
                    for block in iter(lambda: f.read(1 << 20), b''):
                        digest.update(block)
                entries[rel] = ('file', st.st_size, digest.hexdigest())
            elif stat.S_ISLNK(st.st_mode):
                entries[rel] = ('link', os.readlink(path))
            else:
                entries[rel] = (stat.S_IFMT(st.st_mode),)
    return entries


class Matrix:
    def __init__(self, args):
        self.args = args
        self.menus = rm.menu_map(args.menumap)['menus']
        self.targets = []  # (file, kind, keys)
        self.targets.append((rm.menu_map(args.menumap)['splash'], 'picture', []))
        for name, path in [('main', []), ('tales', ['tales']), ('records', ['records']),
                           ('dossier', ['records', 'dossier']), ('images', ['images'])]:
            for k, action in enumerate(self.menus[name]['actions']):
                kind, _, file = action.partition(' ')
                if kind in ('doc', 'pic'):
                    keys = menu_path(self.menus, *path) + ['Down'] * k + ['Enter']
                    self.targets.append((file, 'document' if kind == 'doc' else 'picture', keys))
        self.reference = {}

    def run(self, directory, keys):
        start = time.monotonic()
        run, stderr = rm.run_harness(self.args.harness, directory, keys, heap=self.args.heap, vram=True)
        return run, time.monotonic() - start

    def check(self, directory, file, kind, keys, variant, content):
        """Runs one case; returns (outcome, seconds, errors)."""
        try:
            run, seconds = self.run(directory, keys)
        except Exception as e:  # the timeout above all
            return 'no result', 5.0, [f'{type(e).__name__}: {e}']
        errors = []
        if run.status != 100:
            errors.append(f'exit status {run.status}, expected 100')
        opened = [line.split()[-1] for line in run.log if line.split()[1:3] == ['open', file]]
        expect_open = 'fail' if variant in UNOPENABLE else 'ok'
        if opened != [expect_open]:
            errors.append(f'opened {file}: {opened}, expected [{expect_open}]')
        if kind == 'document':
            lines = rm.load_lines(content) if content is not None else []
            errors += rm.check_pager(run, lines, 0)
            outcome = f'{expect_open}, {len(lines)} lines'
        else:
            errors += self.check_picture(run, file, variant)
            outcome = f'{expect_open}, ' + ('blank screen' if variant in UNOPENABLE | {'empty', 'random'} else
                                            'the picture' if variant == '50 MB' else
                                            'part of the picture' if variant == 'truncated' else 'decoded')
        return outcome, seconds, errors

    def check_picture(self, run, file, variant):
        if run.last_mode() != '13':
            return [f'mode {run.last_mode()} at the picture']
        ref = self.reference[file]
        if variant in UNOPENABLE | {'empty', 'random'} and any(run.vram):
            return ['pixels on the screen of a picture that is not a GIF']
        if variant == '50 MB' and run.vram != ref:
            return ['zeros behind the picture changed it']
        if variant == 'truncated':
            same = next((k for k in range(len(ref)) if run.vram[k] != ref[k]), len(ref))
            if any(run.vram[same:]):
                return [f'a truncated picture differs from the whole one at pixel {same}, not only by missing pixels']
        return []

    def baseline(self, directory):
        for file, kind, keys in self.targets:
            if kind == 'picture':
                self.reference[file] = self.run(directory, keys)[0].vram

    def work(self, cases):
        directory = tempfile.mkdtemp(prefix='readfile-badinput-')
        package = os.path.join(directory, 'package')
        shutil.copytree(self.args.package, package, symlinks=True)
        results = []
        try:
            for n, (file, kind, keys, variant) in cases:
                path = rm.find_file(package, file)
                with open(path, 'rb') as f:
                    real = f.read()
                content = replace(path, variant, real, n)
                before = snapshot(package)
                outcome, seconds, errors = self.check(package, file, kind, keys, variant, content)
                if snapshot(package) != before:
                    errors.append('the package directory changed')
                restore(path)
                results.append((file, kind, variant, outcome, seconds, errors))
        finally:
            shutil.rmtree(directory)
        return results


def summary(outcomes):
    """'ok, 3 lines', 'ok, 250 lines' ... as 'ok, 3 to 250 lines'."""
    counts = {}
    for o in outcomes:
        head, _, tail = o.partition(', ')
        if tail.endswith(' lines'):
            counts.setdefault(head, []).append(int(tail.split()[0]))
    rest = sorted({o for o in outcomes if not o.endswith(' lines')})
    for head, ns in sorted(counts.items()):
        rest.append(f'{head}, {min(ns)} lines' if min(ns) == max(ns) else f'{head}, {min(ns)} to {max(ns)} lines')
    return '; '.join(rest)


def main():
    parser = rm.arguments()
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    args = parser.parse_args()

    start = time.monotonic()
    matrix = Matrix(args)
    matrix.baseline(args.package)
    cases = [(file, kind, keys, v) for file, kind, keys in matrix.targets for v in VARIANTS]
    shares = [list(enumerate(cases))[k::args.jobs] for k in range(args.jobs)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = [r for share in pool.map(matrix.work, shares) for r in share]

    failures = [r for r in results if r[5]]
    for file, kind, variant, _, _, errors in failures[:20]:
        print(f'FAILED: {kind} {file} as {variant}:', *errors, sep='\n  ')
    print(f'{"input":<14} {"kind":<9} {"runs":>4} {"slowest":>8}  outcome (opened, shown)')
    for variant in VARIANTS:
        for kind in ('document', 'picture'):
            rows = [r for r in results if r[1] == kind and r[2] == variant]
            shown = summary([r[3] for r in rows])
            bad = sum(1 for r in rows if r[5])
            print(f'{variant:<14} {kind:<9} {len(rows):>4} {max(r[4] for r in rows):>7.2f}s  {shown}'
                  + (f'  [{bad} FAILED]' if bad else ''))
    print(f'bad inputs: {len(results)} runs, {len(failures)} failures, heap {args.heap} bytes, '
          f'{time.monotonic() - start:.1f} s')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
