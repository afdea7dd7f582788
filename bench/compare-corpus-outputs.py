#!/usr/bin/env python3
"""Converts every document of the shared corpus with two builds of qel_convert, a reference build
(say of the commit before a speed change) and this one, and compares what each made of it: the
layout dump of the paginated pages (qel_convert --layout), the RTF written, the messages and the
exit status. A change meant only to make conversion faster or smaller must leave them all byte
for byte as they were. What depends on the clock (the print time of the RTF information and a
TIME field's result) is left out of the comparison. Prints each file that differs and ends with
'N passed, N failed'; the exit status is 1 when a file differs.

usage: bench/compare-corpus-outputs.py --reference PATH [--qel-convert PATH] [--corpus DIR] [--jobs N]

Build the reference with the release settings in a second worktree (target qel_convert) and point
--reference at its tools/qel_convert. The corpus is ../shared/corpus beside the source (or
$CORVANTA_CORPUS_DIR).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# Written from the clock at each conversion.
CLOCK_PATTERNS = [re.compile(rb'\{\\printim[^}]*\}'), re.compile(rb'\b\d{1,2}:\d\d( ?[AP]M)?\b')]
# Another process (a test run reading the corpus) may hold the file for a moment.
BUSY_MESSAGE = b'is used by another program'
BUSY_RETRIES = 10


def without_clock(data):
    for pattern in CLOCK_PATTERNS:
        data = pattern.sub(b'', data)
    return data


def convert(converter, copy):
    """The layout dump, the RTF, the messages and the exit status of one conversion of the copy."""
    out = os.path.join(os.path.dirname(copy), 'out.rtf')
    for attempt in range(BUSY_RETRIES):
        if os.path.exists(out):
            os.remove(out)
        run = subprocess.run([converter, '--layout', copy, out], capture_output=True, timeout=300)
        if BUSY_MESSAGE not in run.stderr:
            break
        time.sleep(1 + attempt)
    rtf = open(out, 'rb').read() if os.path.exists(out) else b''
    messages = b'\n'.join(line for line in run.stderr.splitlines() if b'XDG_RUNTIME_DIR' not in line)
    return {'layout': without_clock(run.stdout), 'rtf': without_clock(rtf), 'messages': messages, 'status': run.returncode}


def compare(reference, converter, document, folder):
    """The parts that differ between the two builds' conversions of the document. Both convert one
    private copy at one path (a path may show in what they write), so conversions running side by
    side never hold each other's file."""
    own = os.path.join(folder, document.replace(os.sep, '_'))
    os.makedirs(own)
    copy = os.path.join(own, os.path.basename(document))
    shutil.copyfile(document, copy)
    before = convert(reference, copy)
    after = convert(converter, copy)
    return [part for part in before if before[part] != after[part]]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--reference', required=True, help='the qel_convert to compare with')
    parser.add_argument('--qel-convert', default=os.path.join(SOURCE, 'build', 'release', 'tools', 'qel_convert'))
    parser.add_argument('--corpus', default=os.environ.get('CORVANTA_CORPUS_DIR') or os.path.join(SOURCE, '..', 'shared', 'corpus'))
    parser.add_argument('--jobs', type=int, default=3)
    args = parser.parse_args()
    for needed in (args.reference, args.qel_convert, args.corpus):
        if not os.path.exists(needed):
            sys.exit(f'missing: {needed}')

    documents = sorted(os.path.join(root, name) for root, _, names in os.walk(args.corpus) for name in names
                       if name != 'README.md')
    failed = 0
    with tempfile.TemporaryDirectory(prefix='corvanta-corpus-') as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = pool.map(lambda document: (document, compare(args.reference, args.qel_convert, document, folder)),
                               documents)
            for document, parts in results:
                if parts:
                    failed += 1
                    print(f'differs: {os.path.relpath(document, args.corpus)} ({", ".join(parts)})')
    print(f'{len(documents) - failed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
