#!/usr/bin/env python3
"""Times the start of the word processor as a user meets it: from starting `qel` with a one-page
document to its first painted page, beside the time the running program takes to show the same
kind of document handed to it (a second `qel DOCUMENT` passes it to the running copy). The release
build runs on an X server of its own (Xvfb), with settings of its own that are never written back.

A page counts as painted once its coloured text shows on the screen: the first document's text is
pure red, the second's pure blue, and the screen is photographed (ImageMagick's `import`) as fast
as it goes, which is the resolution of the figures (a few tens of milliseconds).

usage: bench/startup-first-paint.py [--qel PATH] [--runs N]

Run it on a quiet machine; the load average before and after is printed with the table.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
SCREEN = (1280, 1024)
RED = b'\xff\x00\x00'
BLUE = b'\x00\x00\xff'
# Pixels of the colour that a painted page shows at least (its text is large and long).
PAINTED_PIXELS = 3000
TIMEOUT = 60.0


def one_page_rtf(colour):
    """A one-page document whose text is all of one colour, in the format users exchange most."""
    red, green, blue = colour
    line = r'\pard\fs48 The quick brown fox jumps over the lazy dog, and the page shows it.\par'
    return ('{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl;\\red%d\\green%d\\blue%d;}\\cf1 '
            % (red, green, blue)) + line * 12 + '}'


def start_xvfb():
    """An X server on a free display; its number and process."""
    read, write = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '%dx%dx24' % SCREEN, '-nolisten', 'tcp'],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        sys.exit('Xvfb did not start')
    return ':' + display, server


def colour_pixels(environment, colour):
    """How many pixels of the screen have exactly that colour."""
    shot = subprocess.run(['import', '-window', 'root', '-depth', '8', 'rgb:-'], env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return shot.count(colour)


def wait_for_colour(environment, colour, started, process):
    """Seconds from started until the colour shows on the screen."""
    while time.monotonic() - started < TIMEOUT:
        if colour_pixels(environment, colour) >= PAINTED_PIXELS:
            return time.monotonic() - started
        if process is not None and process.poll() not in (None, 0):
            sys.exit(f'qel ended with {process.returncode} before painting')
    sys.exit('the page was never painted')


def one_run(qel, display, folder, run):
    """Start-up to first page, then a handed-over document to its page, in one program's life."""
    root = os.path.join(folder, f'run-{run}')
    environment = dict(os.environ)
    for variable, name in (('HOME', 'home'), ('TMPDIR', 'tmp'), ('XDG_CONFIG_HOME', 'config'),
                           ('XDG_DATA_HOME', 'data'), ('XDG_CACHE_HOME', 'cache'), ('XDG_RUNTIME_DIR', 'runtime')):
        environment[variable] = os.path.join(root, name)
        os.makedirs(environment[variable], mode=0o700)
    environment['QT_QPA_PLATFORM'] = 'xcb'
    environment['DISPLAY'] = display
    settings = os.path.join(root, 'Corvanta.ini')
    # Not the first run (which asks questions first), and the document area as wide as it goes.
    with open(settings, 'w', newline='') as f:
        f.write('[General]\r\nRunCount=1\r\n[View]\r\nControlBoard=0\r\n')
    first = os.path.join(root, 'first.rtf')
    second = os.path.join(root, 'second.rtf')
    with open(first, 'w') as f:
        f.write(one_page_rtf((255, 0, 0)))
    with open(second, 'w') as f:
        f.write(one_page_rtf((0, 0, 255)))

    started = time.monotonic()
    program = subprocess.Popen([qel, '-sfn', settings, '-dss', first], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start_up = wait_for_colour(environment, RED, started, program)
        time.sleep(1.0)  # the start's idle work done
        started = time.monotonic()
        handing = subprocess.Popen([qel, second], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        opened = wait_for_colour(environment, BLUE, started, None)
        handing.wait(timeout=TIMEOUT)
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            program.kill()
    return start_up, opened


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--qel', default=os.path.join(SOURCE, 'build', 'release', 'shell', 'qel'))
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()
    if not os.path.exists(args.qel):
        sys.exit(f'missing qel (build the release target first): {args.qel}')
    for tool, package in (('Xvfb', 'xvfb'), ('import', 'imagemagick')):
        if not shutil.which(tool):
            sys.exit(f'{tool} is not installed (Debian package {package})')

    load_before = os.getloadavg()
    display, server = start_xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix='corvanta-startup-') as folder:
            results = [one_run(args.qel, display, folder, run) for run in range(args.runs)]
    finally:
        server.terminate()
        server.wait()
    load_after = os.getloadavg()
    print(f'{"":40} {"median":>8} {"min":>8} {"max":>8}')
    for index, label in ((0, 'start of qel to its first painted page'), (1, 'a document handed to the running qel')):
        values = [r[index] for r in results]
        print(f'{label:40} {statistics.median(values):7.3f}s {min(values):7.3f}s {max(values):7.3f}s')
    print(f'runs: {args.runs}; load average before {load_before[0]:.2f}, after {load_after[0]:.2f}')


if __name__ == '__main__':
    main()
