#!/usr/bin/env python3
"""Makes resources/wordlists/INFLECTEDFORMS_9.txt, the English inflection groups of the
overused-words analysis: one group of forms of a word a line, comma-separated, base form first.

Run once by hand; the list it writes is committed and the build never runs this.
Needs Debian's hunspell-en-us (the en_US affix groups), hunspell-tools (unmunch) and
wordnet-base (irregular forms, and the sense counts that pick the common words).

  tools/make-english-word-groups.py [output]
"""

import os
import re
import subprocess
import sys
import tempfile

DIC = "/usr/share/hunspell/en_US.dic"
AFF = "/usr/share/hunspell/en_US.aff"
WORDNET = "/usr/share/wordnet"
# Inflections only: plural and third person -s, -ed, -ing, and -er/-est of adjectives.
INFLECTION_FLAGS = set("SDGT")
COMPARATIVE_FLAG = "R"  # also agent nouns of verbs: kept only beside the superlative
SENTINEL = "qqqgroupend"
WORD = re.compile(r"^[a-z]{2,}$")


def common_words():
    """The lemmas WordNet's tagged corpus uses: a frequency filter that keeps the list modest."""
    words = set()
    with open(os.path.join(WORDNET, "cntlist.rev"), encoding="latin-1") as f:
        for line in f:
            lemma = line.split("%", 1)[0]
            if WORD.match(lemma):
                words.add(lemma)
    return words


def hunspell_groups(common):
    entries = []
    with open(DIC, encoding="latin-1") as f:
        next(f)
        for line in f:
            word, _, flags = line.strip().partition("/")
            if not WORD.match(word) or word not in common:
                continue
            kept = set(flags) & INFLECTION_FLAGS
            if COMPARATIVE_FLAG in flags and "T" in flags:
                kept.add(COMPARATIVE_FLAG)
            if kept:
                entries.append((word, "".join(sorted(kept))))
    with tempfile.TemporaryDirectory() as folder:
        dic = os.path.join(folder, "groups.dic")
        with open(dic, "w", encoding="latin-1") as f:
            f.write(f"{2 * len(entries)}\n")
            for word, flags in entries:
                f.write(f"{word}/{flags}\n{SENTINEL}\n")
        out = subprocess.run(["unmunch", dic, AFF], check=True, capture_output=True, text=True, encoding="latin-1").stdout
    groups, current = [], []
    for form in out.split():
        if form == SENTINEL:
            if current:
                groups.append(current)
            current = []
        elif WORD.match(form) and form not in current:
            current.append(form)
    return [g for g in groups if len(g) > 1]


def wordnet_exceptions():
    """(part of speech, irregular form, base) of WordNet's exception lists."""
    for part in ("verb", "noun", "adj"):
        with open(os.path.join(WORDNET, f"{part}.exc"), encoding="latin-1") as f:
            for line in f:
                fields = line.split()
                for base in fields[1:]:
                    if WORD.match(fields[0]) and WORD.match(base):
                        yield part, fields[0], base


def wordnet_irregular(groups, common):
    by_base = {g[0]: g for g in groups}
    irregular = {}
    for part, form, base in wordnet_exceptions():
        if base not in common:
            continue
        group = by_base.get(base)
        if group is None:
            group = by_base[base] = [base]
            groups.append(group)
        if form not in group:
            group.append(form)
        if part == "verb":
            irregular.setdefault(base, set()).add(form)
    # The affix rules give irregular verbs regular forms of other words ("be": "bed", "best").
    for base, forms in irregular.items():
        by_base[base][:] = [f for f in by_base[base] if f == base or f in forms or not f.endswith(("ed", "er", "est"))]
    return [g for g in groups if len(g) > 1]


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "wordlists", "INFLECTEDFORMS_9.txt")
    common = common_words()
    groups = wordnet_irregular(hunspell_groups(common), common)
    groups.sort(key=lambda g: g[0])
    with open(output, "w", encoding="ascii", newline="\n") as f:
        for group in groups:
            f.write(",".join(group) + "\n")
    print(f"{len(groups)} groups written to {output}")


if __name__ == "__main__":
    main()
