#!/usr/bin/env python3
"""Times qel_convert loading, paginating and saving the long benchmark document as RTF beside
LibreOffice converting the same file to RTF headlessly, for each of the formats RTF, Word 97
(.doc), DOCX and ODT. The long document is generated as RTF and LibreOffice writes the other
formats from it (not timed). Each command runs several times; the table gives the medians of the
wall time, of the processor time (user and system time of the command and all its children) and
of the peak memory (the resident memory of the command and all its child processes, summed), and
the ratios: how many times faster we are, by wall and by processor time, and our memory as a
share of LibreOffice's. On a loaded machine the wall time waits for a free processor; the
processor time does not, so its ratio stays fair there.

usage: bench/compare-long-document.py [--qel-convert PATH] [--paragraphs N] [--runs N] [--formats rtf,doc,docx,odt]

Run it on a release build (target qel_convert), best on a quiet machine: the load average before
and after is printed with the table. The document comes from ../shared/bench/make-long-rtf.py (or
$CORVANTA_LONG_RTF_GENERATOR).
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# The extension of each format and the LibreOffice filter that writes it from the RTF.
FORMATS = {
    'rtf': None,
    'doc': 'doc:MS Word 97',
    'docx': 'docx:MS Word 2007 XML',
    'odt': 'odt',
}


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
    """Wall seconds, processor seconds and peak resident bytes of a command run to its end. The
    processor time is the command's own (from wait4) plus that of the children it waited for,
    which reach this process's RUSAGE_CHILDREN only through it. The peak is the summed tree as
    sampled, or the kernel's figure for the largest single process when a sample missed it."""
    children_before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        peak = max(peak, tree_rss_bytes(process.pid))
        time.sleep(0.01)
    elapsed = time.monotonic() - start
    children_after = resource.getrusage(resource.RUSAGE_CHILDREN)
    processor = max(usage.ru_utime + usage.ru_stime,
                    (children_after.ru_utime - children_before.ru_utime) + (children_after.ru_stime - children_before.ru_stime))
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f'failed ({process.returncode}): {" ".join(command)}')
    return elapsed, processor, max(peak, usage.ru_maxrss * 1024)


def medians(runs, command):
    results = [measure(command) for _ in range(runs)]
    return tuple(statistics.median(r[i] for r in results) for i in range(3))


def soffice_command(soffice, folder, *arguments):
    return [soffice, '-env:UserInstallation=file://' + os.path.join(folder, 'profile'), '--headless', *arguments]


def make_documents(soffice, generator, paragraphs, folder, formats):
    """The long document in each format, named long.<extension> in the folder."""
    rtf = os.path.join(folder, 'long.rtf')
    subprocess.run([sys.executable, generator, str(paragraphs), rtf], check=True)
    documents = {}
    for extension in formats:
        if FORMATS[extension]:
            subprocess.run(soffice_command(soffice, folder, '--convert-to', FORMATS[extension], '--outdir', folder, rtf),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        documents[extension] = os.path.join(folder, 'long.' + extension)
        if not os.path.exists(documents[extension]):
            sys.exit(f'LibreOffice did not write {documents[extension]}')
    return documents


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--qel-convert', default=os.path.join(SOURCE, 'build', 'release', 'tools', 'qel_convert'))
    parser.add_argument('--paragraphs', type=int, default=20000)
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--formats', default=','.join(FORMATS))
    args = parser.parse_args()
    formats = [f.strip() for f in args.formats.split(',') if f.strip()]
    for extension in formats:
        if extension not in FORMATS:
            sys.exit(f'unknown format {extension}: choose among {", ".join(FORMATS)}')

    generator = os.environ.get('CORVANTA_LONG_RTF_GENERATOR') or os.path.join(SOURCE, '..', 'shared', 'bench', 'make-long-rtf.py')
    soffice = shutil.which('soffice')
    for needed, what in ((args.qel_convert, 'qel_convert (build the release target first)'), (generator, 'the generator')):
        if not os.path.exists(needed):
            sys.exit(f'missing {what}: {needed}')
    if not soffice:
        sys.exit('LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers')

    rows = []
    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory(prefix='corvanta-bench-') as folder:
        documents = make_documents(soffice, generator, args.paragraphs, folder, formats)
        for extension in formats:
            document = documents[extension]
            ours = [args.qel_convert, '--paginate', document, os.path.join(folder, 'ours.rtf')]
            peer = soffice_command(soffice, folder, '--convert-to', 'rtf', '--outdir', os.path.join(folder, 'peer'), document)
            rows.append((extension, medians(args.runs, ours), medians(args.runs, peer)))

    def load(figures):
        return ' '.join(f'{x:.2f}' for x in figures)
    print(f'document: {args.paragraphs} paragraphs; medians of {args.runs} runs; {os.cpu_count()} cores; '
          f'load average {load(load_before)} before, {load(os.getloadavg())} after')
    print('ours: load, paginate, save as RTF; LibreOffice: convert to RTF. wall = elapsed seconds, cpu = user+system')
    print('seconds of the command and its children; speed = LibreOffice / ours; memory = ours / LibreOffice (peak)')
    print(f'{"format":6} {"ours wall":>10} {"cpu":>7} {"memory":>9}   {"LO wall":>8} {"cpu":>7} {"memory":>9}'
          f'   {"speed wall":>10} {"cpu":>6} {"memory":>7}')
    for extension, (our_wall, our_cpu, our_memory), (peer_wall, peer_cpu, peer_memory) in rows:
        print(f'{extension:6} {our_wall:8.3f} s {our_cpu:5.3f} s {our_memory / 2**20:6.1f} MB'
              f'   {peer_wall:6.2f} s {peer_cpu:5.2f} s {peer_memory / 2**20:6.1f} MB'
              f'   {peer_wall / our_wall:9.1f}x {peer_cpu / our_cpu:5.1f}x {our_memory / peer_memory:7.2f}')


if __name__ == '__main__':
    main()
