#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual pages render without warnings; readfile(1)'s keys are the
README's keys table, row for row; readfile --help names every one of them.

usage: manpage_test.py SOURCE_DIR BIN_DIR
"""
import glob, os, re, subprocess, sys

source, bin_dir = sys.argv[1:3]
page = os.path.join(source, 'dist', 'man', 'readfile.1')
failures = 0

def fail(what):
    global failures
    failures += 1
    print('FAIL: ' + what)

pages = sorted(glob.glob(os.path.join(source, 'dist', 'man', '*.[1-9]')))
for p in pages:
    if not re.search(r'^\.SH COPYRIGHT\n(.*\n)*?.*MIT licence', open(p, encoding='utf-8').read(), re.M):
        fail('%s: no COPYRIGHT section naming the MIT licence' % os.path.basename(p))
    for command in (['man', '--warnings', '-E', 'UTF-8', '-l', p], ['groff', '-ww', '-t', '-man', '-z', p]):
        r = subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, MANWIDTH='80'))
        if r.returncode != 0 or r.stderr.strip():
            fail('%s %s: status %d, %s' % (command[0], os.path.basename(p), r.returncode, r.stderr.strip()))
print('ok: %d manual pages render without warnings' % len(pages))

def readme_keys():
    rows, lines = [], open(os.path.join(source, 'README.md'), encoding='utf-8').read().splitlines()
    start = next(k for k, l in enumerate(lines) if re.match(r'\|\s*key\s*\|', l))
    for line in lines[start + 2:]:
        if not line.startswith('|'):
            break
        rows.append(tuple(c.strip() for c in line.strip().strip('|').split('|')))
    return rows

def man_keys():
    text = open(page, encoding='utf-8').read()
    table = text[text.index('.TS\n'):text.index('.TE\n')].splitlines()[2:]  # past .TS and the format
    body = '\n'.join(l for l in table if l != '_')
    body = re.sub(r'T\{\n(.*?)\nT\}', lambda m: m.group(1).replace('\n', ' '), body, flags=re.S)
    rows = [tuple(c.strip() for c in l.split('\t')) for l in body.splitlines()]
    return rows[1:]  # past the header

readme, man = readme_keys(), man_keys()
if readme == man:
    print('ok: the manual page has the README\'s %d keys' % len(readme))
else:
    fail('the keys differ:\n  README %r\n  man    %r' % (readme, man))

help_text = subprocess.run([os.path.join(bin_dir, 'readfile'), '--help'], capture_output=True, text=True).stdout
missing = [row[0] for row in readme if row[0] not in help_text]
if missing:
    fail('readfile --help does not name %r' % missing)
else:
    print('ok: readfile --help names every key')

sys.exit(1 if failures else 0)
