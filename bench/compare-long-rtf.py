#!/usr/bin/env python3
"""Times qel_convert loading, paginating and saving the long benchmark document beside
LibreOffice converting the same document to RTF headlessly, with each command's wall time and
peak memory (the resident memory of the command and all its child processes, summed).

usage: bench/compare-long-rtf.py [--qel-convert PATH] [--paragraphs N] [--runs N]

Run it on a release build (cmake -DCMAKE_BUILD_TYPE=Release, target qel_convert). The document
comes from ../shared/bench/make-long-rtf.py (or $CORVANTA_LONG_RTF_GENERATOR).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def tree_rss_bytes(root_pid):
    """The resident memory of the process and its descendants, from /proc."""
    children = {}
    rss = {}
    page = os.sysconf('SC_PAGE_SIZE')
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            with open(f'/proc/{entry}/statm') as f:
                rss[int(entry)] = int(f.read().split()[1]) * page
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    total, pending = 0, [root_pid]
    while pending:
        pid = pending.pop()
        total += rss.get(pid, 0)
        pending.extend(children.get(pid, []))
    return total


def measure(command):
    """Wall seconds and peak summed resident bytes of a command run to its end."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while process.poll() is None:
        peak = max(peak, tree_rss_bytes(process.pid))
        time.sleep(0.02)
    elapsed = time.monotonic() - start
    if process.returncode != 0:
        sys.exit(f'failed ({process.returncode}): {" ".join(command)}')
    return elapsed, peak


def best_of(runs, command):
    results = [measure(command) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--qel-convert', default=os.path.join(SOURCE, 'build', 'release', 'tools', 'qel_convert'))
    parser.add_argument('--paragraphs', type=int, default=20000)
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()

    generator = os.environ.get('CORVANTA_LONG_RTF_GENERATOR') or os.path.join(SOURCE, '..', 'shared', 'bench', 'make-long-rtf.py')
    soffice = shutil.which('soffice')
    for needed, what in ((args.qel_convert, 'qel_convert (build the release target first)'), (generator, 'the generator')):
        if not os.path.exists(needed):
            sys.exit(f'missing {what}: {needed}')
    if not soffice:
        sys.exit('LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers')

    with tempfile.TemporaryDirectory(prefix='corvanta-bench-') as folder:
        document = os.path.join(folder, 'long.rtf')
        subprocess.run([sys.executable, generator, str(args.paragraphs), document], check=True)
        profile = 'file://' + os.path.join(folder, 'profile')
        peer = [soffice, f'-env:UserInstallation={profile}', '--headless', '--convert-to', 'rtf',
                '--outdir', os.path.join(folder, 'peer'), document]
        measure(peer)  # the first start creates the profile
        ours = [args.qel_convert, '--paginate', document, os.path.join(folder, 'ours.rtf')]
        our_time, our_memory = best_of(args.runs, ours)
        peer_time, peer_memory = best_of(args.runs, peer)

    print(f'document: {args.paragraphs} paragraphs, best of {args.runs} runs')
    print(f'qel_convert load, paginate, save: {our_time:7.2f} s  {our_memory / 2**20:8.1f} MB peak')
    print(f'LibreOffice headless to RTF:      {peer_time:7.2f} s  {peer_memory / 2**20:8.1f} MB peak')
    print(f'speed-up {peer_time / our_time:.1f}x, memory {our_memory / peer_memory:.2f} of the peer\'s')


if __name__ == '__main__':
    main()
