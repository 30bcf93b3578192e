#!/usr/bin/env python3
"""Runs one script on the virtual PC (with DOSBox's 2 MB of video memory)
and in DOSBox, and compares every video-memory and DAC dump of the two runs
byte for byte.

The script is made from a program's shipped tour: each shot becomes a dump
of the video memory and of the DAC, and the tour's screens run in the
resolution that --key chooses in the demo's menu. Screens whose picture
depends on time are left out or cut to what does not (see SCREENS);
DOSBox keeps real time, the virtual PC its own.

For a resolution the card lacks (--unsupported) there is nothing to
compare with, since the virtual PC has that mode: the DOSBox run must end
as the script does, with the demo's box drawn over the menu and gone
again after a key.

Exit status: 0 the dumps are identical, 1 they differ or a run failed,
77 the DOS build is not there (the test is skipped).
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

# What each of the tour's shots is compared by, when not by both dumps.
SCREENS = {
    # The sections' random shapes are drawn until a key comes: how many
    # depends on the machine's speed. The two fans that follow do not.
    'f-graphics': 'fans',
    # The pages are drawn and flipped until a key, each a step further:
    # the DAC is what stays.
    'h-pages': 'dac',
    # The palette turns until a key: the DAC depends on time, the video
    # memory does not.
    'j-palette': 'vram',
    # The windows are placed by the demo's random numbers, whose state
    # after F and G depends on how many shapes those drew; the script
    # runs K once more where nothing came before it (k-first).
    'k-windows': None,
}

# The demo's menu: the key of 640 x 480, which the tour goes back to before
# its screens.
TOUR_MODE_KEY = 'key 1'


def demo_script(tour, key):
    out = []
    fans = 0
    for line in open(tour, encoding='utf-8'):
        line = line.rstrip('\n')
        words = line.split()
        if line.strip() == TOUR_MODE_KEY:
            out.append('key %s' % key)
            # K first, while the random numbers are still the start's.
            out += ['key k', 'key space', 'dump vram k-first.vram', 'dump dac k-first.dac', 'key space']
            continue
        if words[:1] == ['shot']:
            name = words[1][:-len('.png')]
            how = SCREENS.get(name, 'both')
            if how == 'fans':
                fans = 2
            if how in ('both', 'vram'):
                out.append('dump vram %s.vram' % name)
            if how in ('both', 'dac'):
                out.append('dump dac %s.dac' % name)
            continue
        out.append(line)
        if fans and words[:1] == ['key']:
            n = 3 - fans
            out += ['dump vram f-fan%d.vram' % n, 'dump dac f-fan%d.dac' % n]
            fans -= 1
    return out


def unsupported_script(key):
    # The title, the menu's box for a mode the card lacks, the menu again.
    return ['key space', 'key %s' % key, 'dump vram box.vram', 'dump dac box.dac',
            'key space', 'dump vram menu.vram', 'dump dac menu.dac', 'key x']


def simple_script(tour):
    # The shots too: both machines' PNG files come from one piece of code.
    out = []
    for line in open(tour, encoding='utf-8'):
        words = line.split()
        if words[:1] == ['shot']:
            name = words[1][:-len('.png')]
            out += ['dump vram %s.vram' % name, 'dump dac %s.dac' % name, line.rstrip('\n')]
        else:
            out.append(line.rstrip('\n'))
    return out


def run(what, command, cwd, timeout):
    start = time.monotonic()
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout)
    took = time.monotonic() - start
    print('%s: status %d in %.1f s' % (what, done.returncode, took))
    if done.returncode != 0:
        sys.stdout.write(done.stdout.decode(errors='replace'))
    return done.returncode


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--program', required=True)        # hgshow, hgshow2, hello, hello2
    p.add_argument('--virtual-pc', required=True)     # the host build's program
    p.add_argument('--runner', required=True)         # scripts/dosbox
    p.add_argument('--dos-drive', required=True)      # build-dos/drive
    p.add_argument('--tour', required=True)
    p.add_argument('--key', help="the demo's menu key of the resolution")
    p.add_argument('--unsupported', action='store_true', help='a mode the card lacks')
    p.add_argument('--work', required=True)
    p.add_argument('--timeout', type=int, default=300)
    a = p.parse_args()

    exe = os.path.join(a.dos_drive, 'HGL', a.program.upper() + '.EXE')
    if not os.path.exists(exe):
        print('no %s: the DOS build (scripts/dos) is not there' % exe)
        return 77

    if a.unsupported:
        lines = unsupported_script(a.key)
    elif a.key:
        lines = demo_script(a.tour, a.key)
    else:
        lines = simple_script(a.tour)
    shutil.rmtree(a.work, ignore_errors=True)
    sides = {'vpc': os.path.join(a.work, 'virtual-pc'), 'dosbox': os.path.join(a.work, 'dosbox')}
    for d in sides.values():
        os.makedirs(d)
    script = os.path.join(a.work, 'script.txt')
    with open(script, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')

    dumps = [l.split()[2] for l in lines if l.startswith('dump ')]
    dumps += [l.split()[1] for l in lines if l.startswith('shot ')]
    if a.unsupported:
        if run('DOSBox', [a.runner, a.program, '--headless', script, '--timeout', str(a.timeout)],
               sides['dosbox'], a.timeout + 30) != 0:
            return 1
        got = {n: open(os.path.join(sides['dosbox'], n), 'rb').read() for n in dumps}
        if got['box.vram'] == got['menu.vram']:
            print('no box over the menu')
            return 1
        shutil.rmtree(a.work, ignore_errors=True)
        return 0

    s1 = run('virtual PC', [a.virtual_pc, '--headless', script, '--vram', '2048'], sides['vpc'], a.timeout)
    s2 = run('DOSBox', [a.runner, a.program, '--headless', script, '--timeout', str(a.timeout)],
             sides['dosbox'], a.timeout + 30)
    if s1 != 0 or s2 != 0:
        return 1

    differ = []
    for name in dumps:
        paths = [os.path.join(sides[s], name) for s in ('vpc', 'dosbox')]
        if not all(os.path.exists(x) for x in paths):
            differ.append('%s (missing)' % name)
            continue
        x, y = (open(q, 'rb').read() for q in paths)
        if x != y:
            differ.append('%s (%d and %d bytes, first difference at %d)' %
                          (name, len(x), len(y), first_difference(x, y)))
    print('%d dumps and shots compared, %d differ' % (len(dumps), len(differ)))
    for d in differ:
        print('  differs: ' + d)
    if differ:
        print('both runs are in ' + a.work)
        return 1
    shutil.rmtree(a.work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
