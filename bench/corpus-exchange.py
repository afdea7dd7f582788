#!/usr/bin/env python3
"""Checks that the corpus documents keep their text when we save them for exchange.

Every document of ../shared/corpus/{rtf,doc,docx,odt,wri} is converted by the release
qel_convert to .rtf, .doc and .docx; LibreOffice turns the original and each of our files into
plain text (its "Text (encoded)" filter, UTF-8). A line is compared with its whitespace
normalised (runs of white space, no-break spaces included, as one space; none at either end);
LibreOffice gives a character of a symbol font read from RTF as U+F020-U+F0FF and from a Word
file as its byte, so both fold to the byte (the same sign is shown). Every non-empty line of
LibreOffice's text of the original must appear in its text of our file,
as a multiset by default (each line at least as often, in any order: a text frame or a note may
move) or, with --in-order, as a subsequence. A file keeps every line when no line is missing;
a file our converter refuses, or whose output LibreOffice cannot read, loses all its lines.
Originals that LibreOffice itself cannot read (damaged, encrypted) are skipped.

For each output format it prints the share of files keeping every line and lists the files that
lose lines with a sample of the lost lines; --report FILE writes every lost line.

usage: bench/corpus-exchange.py [--qel-convert PATH] [--corpus DIR] [--work DIR]
                                [--formats rtf,doc,docx] [--only TEXT] [--in-order]
                                [--jobs N] [--soffice N] [--report FILE]

LibreOffice's texts are cached by the content of the file converted (originals and our outputs
alike) in WORK/texts (default build/corpus-exchange), so a rerun converts only what changed. At
most 3 LibreOffice processes run at once (--soffice, default 2), each with a profile of its own
below /tmp, converting many files per start (a file it gives no text for gets a second start
before it counts as unreadable); --jobs (default 3) qel_convert processes at once, each on a copy
of its document in WORK/sources with WORK/temp as its temporary folder, so other programs reading
the corpus or clearing the shared temporary folder do not disturb it. A full disk shows as
converter failures ("Error writing file", "damaged"): check the free space when figures drop.
"""
import argparse
import collections
import concurrent.futures
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CORPUS_FOLDERS = ('rtf', 'doc', 'docx', 'odt', 'wri')
CORPUS_EXTENSIONS = ('.rtf', '.doc', '.docx', '.odt', '.wri')
OUTPUT_FORMATS = ('rtf', 'doc', 'docx')
CONVERT_TIMEOUT = 120
# A batch that takes longer than this plus its share per file holds a file LibreOffice hangs on.
SOFFICE_BATCH = 40
SOFFICE_BATCH_TIMEOUT = 120
SOFFICE_PER_FILE_TIMEOUT = 20
SAMPLE_LINES = 3


def corpus_files(corpus, only):
    files = []
    for folder in CORPUS_FOLDERS:
        for root, _dirs, names in os.walk(os.path.join(corpus, folder)):
            for name in names:
                if os.path.splitext(name)[1].lower() in CORPUS_EXTENSIONS:
                    path = os.path.join(root, name)
                    if not only or only in os.path.relpath(path, corpus):
                        files.append(path)
    return sorted(files)


def stem_of(path, corpus):
    """A flat name for a corpus file's outputs: its path below the corpus, '/' as '__'."""
    return os.path.relpath(path, corpus).replace(os.sep, '__')


def content_key(path):
    """The cache key of LibreOffice's text of a file: its content and its extension (the filter)."""
    digest = hashlib.sha256()
    with open(path, 'rb') as file:
        for block in iter(lambda: file.read(1 << 20), b''):
            digest.update(block)
    extension = os.path.splitext(path)[1].lower().lstrip('.')
    return digest.hexdigest()[:32] + '_' + extension


class TextCache:
    """LibreOffice's texts by content key: KEY.txt, or KEY.unreadable where it could not read it."""

    def __init__(self, folder, soffice_processes):
        self.folder = folder
        self.processes = soffice_processes
        os.makedirs(folder, exist_ok=True)

    def text_path(self, key):
        return os.path.join(self.folder, key + '.txt')

    def unreadable_path(self, key):
        return os.path.join(self.folder, key + '.unreadable')

    def known(self, key):
        return os.path.exists(self.text_path(key)) or os.path.exists(self.unreadable_path(key))

    def text(self, key):
        """The text's lines, or None where LibreOffice could not read the file."""
        if not os.path.exists(self.text_path(key)):
            return None
        with open(self.text_path(key), 'rb') as file:
            return file.read().decode('utf-8', errors='replace').lstrip('\ufeff').splitlines()

    def fill(self, paths):
        """Converts the files whose text is not cached yet."""
        wanted = {}
        for path in paths:
            key = content_key(path)
            if not self.known(key):
                wanted[key] = path
        if not wanted:
            return
        print(f'LibreOffice: converting {len(wanted)} files to text', file=sys.stderr, flush=True)
        with tempfile.TemporaryDirectory(prefix='corpus-exchange-') as staging:
            # Staged under their keys so that the text LibreOffice writes is named by the key.
            staged = []
            for key, path in wanted.items():
                link = os.path.join(staging, key + os.path.splitext(path)[1].lower())
                os.symlink(os.path.abspath(path), link)
                staged.append((key, link))
            batches = [staged[i:i + SOFFICE_BATCH] for i in range(0, len(staged), SOFFICE_BATCH)]
            queue = collections.deque(batches)

            def worker(index):
                profile = f'/tmp/lo-exch2-{os.getpid()}-{index}'
                try:
                    while True:
                        try:
                            batch = queue.popleft()
                        except IndexError:
                            return
                        self.convert_batch(batch, profile)
                finally:
                    shutil.rmtree(profile, ignore_errors=True)

            with concurrent.futures.ThreadPoolExecutor(self.processes) as pool:
                for future in [pool.submit(worker, i) for i in range(self.processes)]:
                    future.result()

    def convert_batch(self, batch, profile, second_try=False):
        timeout = SOFFICE_BATCH_TIMEOUT + SOFFICE_PER_FILE_TIMEOUT * len(batch)
        finished = run_soffice([link for _key, link in batch], self.folder, profile, timeout)
        missing = [item for item in batch if not os.path.exists(self.text_path(item[0]))]
        if not finished and len(batch) > 1:
            # One file hangs LibreOffice: the rest get a start each.
            for item in missing:
                self.convert_batch([item], profile)
            return
        if missing and not second_try:
            # The first start on a new profile sometimes converts nothing: a file is unreadable
            # only when a second start cannot read it either.
            self.convert_batch(missing, profile, second_try=True)
            return
        for key, _link in missing:
            open(self.unreadable_path(key), 'w').close()


def run_soffice(files, outdir, profile, timeout):
    """Converts the files to UTF-8 text in outdir; False when LibreOffice did not finish in time."""
    command = ['soffice', '--headless', '--norestore', f'-env:UserInstallation=file://{profile}',
               '--convert-to', 'txt:Text (encoded):UTF8', '--outdir', outdir] + files
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        process.wait(timeout=timeout)
        return True
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        return False


def convert_with_qel(qel_convert, source, target, temp_folder):
    """Our conversion; the converter's message when it fails, else None."""
    if os.path.exists(target):
        os.remove(target)
    # A temporary folder of our own: the program clears its shared one when it closes, also
    # while converters of this check still use their files there.
    environment = dict(os.environ, TMPDIR=temp_folder)
    try:
        result = subprocess.run([qel_convert, source, target], capture_output=True, timeout=CONVERT_TIMEOUT,
                                env=environment)
    except subprocess.TimeoutExpired:
        return f'qel_convert took more than {CONVERT_TIMEOUT} s'
    if result.returncode != 0 or not os.path.exists(target):
        message = [line for line in result.stderr.decode('utf-8', errors='replace').splitlines()
                   if line.strip() and not line.startswith('QStandardPaths:')]
        return f'qel_convert failed ({result.returncode}): ' + (message[0] if message else 'no message')
    return None


SYMBOL_AREA = {code: code - 0xF000 for code in range(0xF020, 0xF100)}


def normalised_lines(lines):
    out = []
    for line in lines:
        line = ' '.join(line.translate(SYMBOL_AREA).split())
        if line:
            out.append(line)
    return out


def lost_lines(original, ours, in_order):
    """The lines of the original missing from ours."""
    if in_order:
        lost = []
        position = 0
        for line in original:
            try:
                position = ours.index(line, position) + 1
            except ValueError:
                lost.append(line)
        return lost
    available = collections.Counter(ours)
    lost = []
    for line in original:
        if available[line] > 0:
            available[line] -= 1
        else:
            lost.append(line)
    return lost


def shorten(line, width=100):
    return line if len(line) <= width else line[:width - 3] + '...'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--qel-convert', default=os.path.join(SOURCE, 'build', 'release', 'tools', 'qel_convert'))
    parser.add_argument('--corpus', default=os.path.join(os.path.dirname(SOURCE), 'shared', 'corpus'))
    parser.add_argument('--work', default=os.path.join(SOURCE, 'build', 'corpus-exchange'))
    parser.add_argument('--formats', default=','.join(OUTPUT_FORMATS))
    parser.add_argument('--only', default='', help='only corpus files whose path below the corpus holds this text')
    parser.add_argument('--in-order', action='store_true', help='lines must come in the original order')
    parser.add_argument('--jobs', type=int, default=3)
    parser.add_argument('--soffice', type=int, default=2, help='LibreOffice processes at once (1-3)')
    parser.add_argument('--report', help='write every lost line of every file here')
    args = parser.parse_args()
    formats = [f for f in args.formats.split(',') if f]
    if any(f not in OUTPUT_FORMATS for f in formats):
        parser.error('--formats takes rtf, doc and docx')
    if not os.access(args.qel_convert, os.X_OK):
        sys.exit(f'no converter at {args.qel_convert}: build the release target qel_convert')
    if not shutil.which('soffice'):
        sys.exit('LibreOffice (soffice) is not installed')
    files = corpus_files(args.corpus, args.only)
    if not files:
        sys.exit(f'no corpus documents in {args.corpus}')
    cache = TextCache(os.path.join(args.work, 'texts'), max(1, min(3, args.soffice)))

    # LibreOffice's text of the originals first: those it cannot read are skipped.
    cache.fill(files)
    originals = {}
    skipped = []
    for path in files:
        lines = cache.text(content_key(path))
        if lines is None:
            skipped.append(path)
        else:
            originals[path] = normalised_lines(lines)

    outputs = {}  # (path, format) -> our file, or the converter's message
    out_folder = os.path.join(args.work, 'out')
    for fmt in formats:
        os.makedirs(os.path.join(out_folder, fmt), exist_ok=True)

    source_folder = os.path.join(args.work, 'sources')
    temp_folder = os.path.join(args.work, 'temp')
    os.makedirs(source_folder, exist_ok=True)
    os.makedirs(temp_folder, exist_ok=True)

    def convert_to_each_format(path):
        # From a copy of our own, one conversion after the other: the loader keeps every other
        # program from opening the file it reads ("used by another program"), and others may be
        # reading the shared corpus.
        source = os.path.join(source_folder, stem_of(path, args.corpus))
        shutil.copyfile(path, source)
        for fmt in formats:
            target = os.path.join(out_folder, fmt, stem_of(path, args.corpus) + '.' + fmt)
            failure = convert_with_qel(args.qel_convert, source, target, temp_folder)
            outputs[(path, fmt)] = (None, failure) if failure else (target, None)

    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for future in [pool.submit(convert_to_each_format, path) for path in originals]:
            future.result()
    cache.fill([target for target, failure in outputs.values() if target])

    results = {fmt: [] for fmt in formats}  # format -> [(path, lost lines, reason)]
    for (path, fmt), (target, failure) in outputs.items():
        original = originals[path]
        if failure is None:
            ours = cache.text(content_key(target))
            if ours is None:
                failure = 'LibreOffice cannot read our file'
        if failure is not None:
            results[fmt].append((path, list(original), failure))
        else:
            results[fmt].append((path, lost_lines(original, normalised_lines(ours), args.in_order), None))

    comparison = 'in order' if args.in_order else 'as a multiset'
    print(f'{len(originals)} documents compared ({comparison}); {len(skipped)} skipped that LibreOffice cannot read')
    for path in skipped:
        print(f'  skipped {os.path.relpath(path, args.corpus)}')
    report = []
    for fmt in formats:
        rows = sorted(results[fmt], key=lambda row: os.path.relpath(row[0], args.corpus))
        keeping = sum(1 for _path, lost, failure in rows if not lost and failure is None)
        share = 100.0 * keeping / len(rows) if rows else 0.0
        print(f'\n.{fmt}: {keeping} of {len(rows)} files keep every line ({share:.1f}%)')
        for path, lost, failure in rows:
            if not lost and failure is None:
                continue
            name = os.path.relpath(path, args.corpus)
            total = len(originals[path])
            what = failure if failure else f'{len(lost)} of {total} lines lost'
            print(f'  {name}: {what}')
            for line in lost[:SAMPLE_LINES]:
                print(f'      - {shorten(line)}')
            report.append(f'== .{fmt} {name}: {what}')
            report.extend(f'- {line}' for line in lost)
    if args.report:
        with open(args.report, 'w', encoding='utf-8') as file:
            file.write('\n'.join(report) + '\n')


if __name__ == '__main__':
    main()
