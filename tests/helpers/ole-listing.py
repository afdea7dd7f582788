# Lists the streams of compound files as python3-olefile reads them, for the compound-file tests:
# for each file "== path", then "unreadable" or one line per stream: path, size and SHA-1 of the
# bytes it reads (up to the break of a broken chain). A file with a name length outside 2 to 64
# bytes gives "odd-names": olefile then takes name bytes that the length does not cover.
import hashlib
import sys

import olefile

for path in sys.argv[1:]:
    print("== " + path)
    try:
        ole = olefile.OleFileIO(path)
    except Exception:
        print("unreadable")
        continue
    if any(d is not None and d.entry_type in (1, 2) and not 2 <= d.namelength <= 64 for d in ole.direntries):
        print("odd-names")
        continue
    for entry in ole.listdir(streams=True, storages=False):
        name = "/".join(entry)
        data = ole.openstream(entry).read()
        print("%s\t%d\t%s" % (name, len(data), hashlib.sha1(data).hexdigest()))
