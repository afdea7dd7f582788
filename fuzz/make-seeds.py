#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

Run from the project's root, with the shared document corpus beside it (or CORVANTA_CORPUS_DIR):
    fuzz/make-seeds.py
The seeds are kept in the repository; run this again only to change them, and review the result.
"""
import os
import re
import shutil
import struct
import zipfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent
CORPUS = ROOT / "corpus"
SHARED = Path(os.environ.get("CORVANTA_CORPUS_DIR", ROOT.parent.parent / "shared" / "corpus"))


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.encode("utf-8") if isinstance(data, str) else data)


# RTF: small documents of several writers, malformed ones among them, and a few of our own.
RTF_FILES = [
    "rtfpipe/minimal.rtf", "rtfpipe/RtfParserTest_fail_1.rtf", "rtfpipe/RtfParserTest_fail_3.rtf",
    "rtfpipe/RtfParserTest_fail_5.rtf", "rtfpipe/docu__Table01.rtf", "rtfpipe/List.rtf",
    "rtfpipe/phprtflite__nested_tables.rtf", "rtfpipe/phprtflite__formfields.rtf", "rtfpipe/phprtflite__lists.rtf",
    "rtfpipe/phprtflite__footnotes.rtf", "rtfpipe/phprtflite__merged_cells.rtf",
    "rtfpipe/phprtflite__table_in_header.rtf", "rtfpipe/phprtflite__utf8.rtf",
    "rtfpipe/rtf2xml__sections_next_page.rtf", "rtfpipe/tabs.rtf", "rtfjs/pile-of-poo.rtf", "rtfjs/hyperlink.rtf",
    "rtfjs/colors.rtf", "rtfjs/simplepng.rtf", "rtfjs/infer-double-width.rtf", "format-corpus/testRTF.rtf",
]
OWN_RTF = {
    "info-dates.rtf": r"{\rtf1{\info{\title T}{\author A}{\creatim\yr2024\mo2\dy29\hr10\min30}"
                      r"{\revtim\yr2001\mo1\dy1}{\printim\yr0}}x\par}",
    "dbcs.rtf": r"{\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0\'82\'a2\par}",
    "unicode.rtf": r"{\rtf1\uc1 a\u8364?b\u-10179?\u-8704?c{\*\ud{\u945?}}\par}",
    "deep.rtf": "{\\rtf1" + "{\\b" * 60 + " deep" + "}" * 60 + "\\par}",
    "table.rtf": r"{\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\pard after\par}",
    "merged-cells.rtf": r"{\rtf1\trowd\trftsWidth2\trwWidth5000\clmgf\cellx1000\clmrg\cellx2000\clvmgf\cellx3000"
                        r"\intbl a\cell\cell b\cell\row\trowd\cellx2000\clvmrg\cellx3000\intbl c\cell\cell\row"
                        r"\sect\sbkodd\cols2\colno0\linestarts0 d\par}",
    "lists.rtf": r"{\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}"
                 r"{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}}"
                 r"\listid5}}{\*\listoverridetable{\listoverride\listid5\listoverridecount0\ls1}"
                 r"{\listoverride\listid5\listoverridecount1{\lfolevel\listoverridestartat\levelstartat4}\ls2}}"
                 r"\pard\ls1 one\par\ls2\ilvl1 two\par{\pntext 3.\tab}{\*\pn\pnlvlblt{\pntxtb \'b7}}three\par}",
    "notes.rtf": r"{\rtf1\ftnbj a{\super\chftn}{\*\footnote\pard{\super\chftn} foot\par}b"
                 r"{\super\chftn}{\*\footnote\ftnalt\pard{\super\chftn} end\par}"
                 r"{\header\pard head {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}"
                 r"{\*\bkmkstart m}c{\*\bkmkend m}{\field{\*\fldinst PAGEREF m}{\fldrslt 1}}\par}",
    "pictures.rtf": r"{\rtf1{\pict\pngblip\picwgoal1440\pichgoal720 89504e470d0a1a0a0000000d49484452"
                    "\r\n"
                    r"000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201a5e2b0e70000000049454e44ae426082}"
                    r"{\pict\jpegblip\picscalex0\picscaley5000\bin4 }{\}x"
                    r"}{\shp{\*\shpinst\shptype202{\shptxt in a box\par}}}"
                    r"{\*\shppict{\pict{\*\svgdata 789c}\wmetafile8 0100}} after\par}",
}
for name in RTF_FILES:
    source = SHARED / "rtf" / name
    if source.exists():
        put("fuzz_rtf_load", source.name, source.read_bytes())

# Word: the Word documents of the corpus up to 64 KB, written by Word 6 to 2003 and other programs,
# damaged and fuzzed ones among them.
WORD_FILES = sorted(path for path in (SHARED / "doc").glob("*.doc") if path.stat().st_size <= 64 * 1024)
for source in WORD_FILES:
    put("fuzz_word_load", source.name, source.read_bytes())
for name, text in OWN_RTF.items():
    put("fuzz_rtf_load", name, text)
# Saving as Word: the Word documents up to 24 KB and our own RTF documents with tables, lists, notes
# and pictures.
for source in WORD_FILES:
    if source.stat().st_size <= 24 * 1024:
        put("fuzz_word_round_trip", source.name, source.read_bytes())
for name in ["table.rtf", "merged-cells.rtf", "lists.rtf", "notes.rtf", "pictures.rtf", "unicode.rtf", "deep.rtf"]:
    put("fuzz_word_round_trip", name, OWN_RTF[name])


# Pictures kept in corpus RTFs: the smallest of each kind.
def pictures_of_rtf():
    found = {}
    for path in sorted((SHARED / "rtf").rglob("*.rtf")):
        text = path.read_bytes().decode("latin-1")
        for match in re.finditer(r"\{\\pict", text):
            # The group's own text, without the groups nested in it.
            depth, own, i = 0, [], match.start()
            while i < len(text):
                c = text[i]
                depth += 1 if c == "{" else -1 if c == "}" else 0
                if depth == 0:
                    break
                if depth == 1 and c not in "{}":
                    own.append(c)
                i += 1
            body = "".join(own)
            kind = next((k for k in ("pngblip", "jpegblip", "wmetafile", "emfblip", "dibitmap") if "\\" + k in body),
                        None)
            if not kind:
                continue
            hexdigits = re.sub(r"[^0-9a-fA-F]", "", re.sub(r"\\[a-z]+-?\d* ?", "", body))
            if len(hexdigits) < 64 or len(hexdigits) % 2:
                continue
            data = bytes.fromhex(hexdigits)
            if len(data) <= 65536 and (kind not in found or len(data) < len(found[kind])):
                found[kind] = data
    return found


PICTURES = pictures_of_rtf()
EXTENSION_BYTE = {"bmp": b"\x00", "emf": b"\x01", "wmf": b"\x02", "jpg": b"\x03", "gif": b"\x04", "png": b"\x05"}
for kind, data in PICTURES.items():
    if kind in ("wmetafile", "emfblip"):
        put("fuzz_metafile", kind + ".bin", data)
    ext = {"pngblip": "png", "jpegblip": "jpg", "wmetafile": "wmf", "emfblip": "emf", "dibitmap": "bmp"}[kind]
    put("fuzz_picture_detection", kind + ".bin", EXTENSION_BYTE[ext] + data)
    if kind == "jpegblip":
        put("fuzz_jpeg", "from-rtf.jpg", data)


# BMP files and packed DIBs.
def bmp(width, height, bits, pixels, palette=b"", compression=0, header_size=40, masks=b""):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    info += masks
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


BMPS = {
    "rgb24.bmp": bmp(2, 2, 24, b"\x00\x00\xff\x00\xff\x00\x00\x00" + b"\xff\x00\x00\xff\xff\xff\x00\x00"),
    "palette8.bmp": bmp(2, 2, 8, b"\x00\x01\x00\x00\x01\x00\x00\x00", b"\x00\x00\x00\x00\xff\xff\xff\x00"),
    "mono1.bmp": bmp(8, 1, 1, b"\xa5\x00\x00\x00", b"\x00\x00\x00\x00\xff\xff\xff\x00"),
    "rle8.bmp": bmp(4, 2, 8, b"\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", b"\x00\x00\x00\x00\x00\x00\xff\x00", 1),
    "bitfields32.bmp": bmp(1, -2, 32, b"\x11\x22\x33\x00\x44\x55\x66\x00", compression=3,
                           masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)),
}
for name, data in BMPS.items():
    put("fuzz_bmp", name, data)
put("fuzz_picture_detection", "rgb24.bin", EXTENSION_BYTE["bmp"] + BMPS["rgb24.bmp"])


# GIF pictures: LZW-coded frames.
def lzw(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    width, next_code, bits, nbits, out = min_code_size + 1, end + 1, 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = b""
    for index in indices:
        candidate = current + bytes([index])
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        current = bytes([index])
    emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([min_code_size]) + blocks + b"\x00"


def gif(width, height, frames, interlaced=False, loop=False):
    palette = b"\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff"
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0) + palette
    if loop:
        data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for indices in frames:
        data += b"\x21\xf9\x04\x05\x0a\x00\x03\x00"  # delay 10, colour 3 transparent
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0x40 if interlaced else 0)
        data += lzw(indices, 2)
    return data + b"\x3b"


GIFS = {
    "still.gif": gif(4, 4, [[0, 1, 2, 3] * 4]),
    "interlaced.gif": gif(4, 8, [[i % 4 for i in range(32)]], interlaced=True),
    "animated.gif": gif(3, 2, [[0] * 6, [1, 2, 3, 1, 2, 3]], loop=True),
}
for name, data in GIFS.items():
    put("fuzz_gif", name, data)
put("fuzz_picture_detection", "still.bin", EXTENSION_BYTE["gif"] + GIFS["still.gif"])


# Zip archives as DOCX, ODT and EPUB files make them.
def zip_bytes(entries, compression=zipfile.ZIP_DEFLATED):
    path = ROOT / "seed.zip"
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, stored in entries:
            archive.writestr(zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6)), data,
                             zipfile.ZIP_STORED if stored else compression)
    data = path.read_bytes()
    path.unlink()
    return data


DOCUMENT_XML = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                '<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Hello </w:t></w:r></w:p></w:body></w:document>')
put("fuzz_zip", "docx.zip", zip_bytes([
    ("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
     'content-types"><Default Extension="xml" ContentType="application/xml"/></Types>', False),
    ("_rels/.rels", "<Relationships/>", False), ("word/document.xml", DOCUMENT_XML, False)]))
put("fuzz_zip", "odt.zip", zip_bytes([
    ("mimetype", "application/vnd.oasis.opendocument.text", True), ("META-INF/", "", True),
    ("META-INF/manifest.xml", "<manifest:manifest/>", False), ("content.xml", "<office:document-content/>" * 20, False)]))
put("fuzz_zip", "stored.zip", zip_bytes([("a.txt", "abc", True), ("dir/b.bin", bytes(range(256)), True)]))

# ODT: a package with styles, a list, a table, a note, a frame and a section; and the small
# documents of the shared corpus.
ODT_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')
ODT_CONTENT = (f'<office:document-content {ODT_NS}><office:automatic-styles>'
               '<style:style style:name="P1" style:family="paragraph" style:master-page-name="Standard">'
               '<style:text-properties fo:font-size="120%" fo:font-weight="bold"/></style:style>'
               '<text:list-style style:name="L1"><text:list-level-style-number text:level="1" style:num-format="i"/>'
               '</text:list-style></office:automatic-styles><office:body><office:text>'
               '<text:h text:outline-level="1">Head</text:h><text:p text:style-name="P1">a<text:s text:c="2"/>'
               '<text:span>b</text:span><text:a xlink:href="#m">link</text:a><text:bookmark text:name="m"/>'
               '<draw:frame svg:width="1cm" svg:height="1cm"><draw:image xlink:href="Pictures/p.png"/></draw:frame>'
               '<text:note text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body>'
               '<text:p>note</text:p></text:note-body></text:note><text:page-number>1</text:page-number></text:p>'
               '<text:list text:style-name="L1"><text:list-item><text:p>item</text:p></text:list-item></text:list>'
               '<table:table><table:table-row><table:table-cell><text:p>cell</text:p></table:table-cell>'
               '</table:table-row></table:table><text:section text:name="S"><text:p>in</text:p></text:section>'
               '</office:text></office:body></office:document-content>')
ODT_STYLES = (f'<office:document-styles {ODT_NS}><office:styles><style:style style:name="Standard" '
              'style:family="paragraph"/></office:styles><office:automatic-styles><style:page-layout style:name="pm1">'
              '<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/></style:page-layout>'
              '</office:automatic-styles><office:master-styles><style:master-page style:name="Standard" '
              'style:page-layout-name="pm1"><style:header><text:p>head</text:p></style:header></style:master-page>'
              '</office:master-styles></office:document-styles>')
put("fuzz_odt_load", "document.odt", zip_bytes([
    ("mimetype", "application/vnd.oasis.opendocument.text", True), ("content.xml", ODT_CONTENT, False),
    ("styles.xml", ODT_STYLES, False), ("Pictures/p.png", b"\x89PNG\r\n\x1a\n", True)]))


def put_corpus_folder(target, folder, extension):
    """Every document of the shared corpus folder, each content once."""
    seen = set()
    for source in sorted((SHARED / folder).glob("*" + extension)):
        data = source.read_bytes()
        if data not in seen:
            seen.add(data)
            put(target, source.name, data)


put_corpus_folder("fuzz_odt_load", "odt", ".odt")


# DOCX packages: the parts the reader looks up by content type and relationship, with styles,
# numbering, settings and properties, and one whose targets leave the package.
W_NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
OFFICE_TYPE = "application/vnd.openxmlformats-officedocument."


def docx_bytes(body, parts, rels=""):
    overrides = "".join(f'<Override PartName="/{name}" ContentType="{OFFICE_TYPE if not kind.startswith("application") else ""}'
                        f'{kind}"/>' for name, (kind, _) in parts.items())
    types = ('<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             f'<Override PartName="/word/document.xml" ContentType="{OFFICE_TYPE}wordprocessingml.document.main+xml"/>'
             f'{overrides}</Types>')
    document = f'<?xml version="1.0"?><w:document {W_NS}><w:body>{body}</w:body></w:document>'
    entries = [("[Content_Types].xml", types, False), ("word/document.xml", document, False)]
    entries += [(name, xml, False) for name, (_, xml) in parts.items()]
    if rels:
        entries.append(("word/_rels/document.xml.rels", rels, False))
    return zip_bytes(entries)


DOCX_STYLES = (f'<w:styles {W_NS}><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault>'
               '</w:docDefaults><w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
               '<w:style w:type="paragraph" w:styleId="H1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>'
               '<w:pPr><w:tabs><w:tab w:val="left" w:pos="1440"/></w:tabs><w:outlineLvl w:val="0"/></w:pPr>'
               '<w:rPr><w:b/><w:color w:val="1F3864"/></w:rPr></w:style></w:styles>')
DOCX_NUMBERING = (f'<w:numbering {W_NS}><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
                  '<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/><w:pPr><w:ind w:left="720" w:hanging="360"/>'
                  '</w:pPr></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>')
DOCX_SETTINGS = (f'<w:settings {W_NS}><w:defaultTabStop w:val="708"/><w:autoHyphenation/>'
                 '<w:footnotePr><w:numFmt w:val="lowerRoman"/></w:footnotePr><w:zoom w:percent="120"/></w:settings>')
DOCX_CORE = ('<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
             'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/">'
             '<dc:title>Seed</dc:title><dcterms:created>2024-01-02T03:04:05Z</dcterms:created>'
             '<!-- qel:caretPosPar=1 --></cp:coreProperties>')
DOCX_BODY = ('<w:p><w:pPr><w:pStyle w:val="H1"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>'
             '<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
             '<w:r><w:rPr><w:u w:val="wavyDouble"/><w:lang w:val="de-DE"/></w:rPr><w:t>Item</w:t></w:r></w:p>')
put("fuzz_docx_load", "formatted.docx", docx_bytes(DOCX_BODY, {
    "word/styles.xml": ("wordprocessingml.styles+xml", DOCX_STYLES),
    "word/numbering.xml": ("wordprocessingml.numbering+xml", DOCX_NUMBERING),
    "word/settings.xml": ("wordprocessingml.settings+xml", DOCX_SETTINGS),
    "docProps/core.xml": ("application/vnd.openxmlformats-package.core-properties+xml", DOCX_CORE)}))
put("fuzz_docx_load", "targets.docx", docx_bytes(
    '<w:p><w:hyperlink r:id="rId1"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>'
    '<w:sectPr><w:headerReference w:type="default" r:id="rId2"/></w:sectPr>', {},
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="t" Target="http://example.com/" TargetMode="External"/>'
    '<Relationship Id="rId2" Type="t" Target="../../header1.xml"/></Relationships>'))

put_corpus_folder("fuzz_docx_load", "docx", ".docx")

# XML: the first byte chooses the parser's options.
XMLS = {
    "document.xml": "0" + DOCUMENT_XML,
    "odf.xml": "3<?xml version=\"1.0\"?><office:text xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><text:p>a <text:s text:c=\"3\"/>b"
               "<text:span>c</text:span>  d</text:p></office:text>",
    "entities.xml": "4<!DOCTYPE a><a x='1' y=\"&amp;&lt;&#65;&#x42;\">t&gt;<![CDATA[<raw>]]><!-- c --><?pi x?>"
                    "<b/></a>",
    "pretty.xml": "8<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <item id=\"1\">\u00e9\u4e2d</item>\n</root>",
}
for name, text in XMLS.items():
    put("fuzz_xml", name, text)


# Font files: a small TrueType font with the tables the program reads.
def sfnt(tables):
    tags = sorted(tables)
    count = len(tags)
    entry_selector = max(i for i in range(8) if (1 << i) <= count)
    header = struct.pack(">IHHHH", 0x00010000, count, 16 << entry_selector, entry_selector,
                         count * 16 - (16 << entry_selector))
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag.encode(), 0, offset + len(body), len(data))
        body += data + b"\x00" * (-len(data) % 4)
    return header + directory + body


def name_table(family):
    encoded = family.encode("utf-16-be")
    return struct.pack(">HHH", 0, 2, 30) + struct.pack(">HHHHHH", 3, 1, 0x409, 1, len(encoded), 0) + \
        struct.pack(">HHHHHH", 3, 1, 0x409, 4, len(encoded), 0) + encoded


def cmap_table(first, last):
    segments = [(first, last, 1 - first), (0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    subtable = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 4, 1, 0)
    subtable += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\x00\x00"
    subtable += b"".join(struct.pack(">H", s[0]) for s in segments)
    subtable += b"".join(struct.pack(">h", s[2]) for s in segments)
    subtable += b"\x00\x00" * n
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + subtable


HEAD = struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, -200, 1000, 800, 0, 8,
                   2, 0, 0)
HHEA = struct.pack(">I16h", 0x10000, 800, -200, 90, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 27)
OS2 = struct.pack(">HhHHH", 4, 500, 400, 5, 0) + b"\x00" * 20 + struct.pack(">hh", 0, 0) + b"\x00" * 10 + \
    b"\x00" * 16 + b"CRVT" + struct.pack(">HHHhhhHH", 0x40, 32, 126, 800, -200, 90, 1000, 200) + b"\x00" * 8 + \
    struct.pack(">hhHHH", 500, 700, 0, 32, 0)
KERN = struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 14 + 12, 1) + struct.pack(">HHHH", 2, 12, 1, 0) + \
    struct.pack(">HHh", 1, 2, -50) + struct.pack(">HHh", 2, 3, 20)
GPOS = struct.pack(">IHHH", 0x10000, 10, 10, 10) + b"\x00\x00" * 3
FONT = sfnt({"head": HEAD, "hhea": HHEA, "name": name_table("Seed Sans"), "OS/2": OS2, "cmap": cmap_table(32, 126),
             "kern": KERN})
put("fuzz_font_tables", "font.ttf", FONT)
put("fuzz_font_tables", "collection.ttc", b"ttcf" + struct.pack(">IIII", 0x10000, 2, 20, 20) + FONT[:0] +
    sfnt({"name": name_table("Seed Mono"), "head": HEAD}))
put("fuzz_font_tables", "kern.bin", KERN)
put("fuzz_font_tables", "cmap.bin", cmap_table(0x410, 0x44F))
put("fuzz_font_tables", "gpos.bin", GPOS)


# Content of paragraphs: UTF-16 text and 9-byte tokens (0, tag, 32-bit value, 1).
def token(tag, value):
    return struct.pack("<HBiH", 0, tag, value, 1)


def text(units):
    return units.encode("utf-16-le")


MARK = token(23, 2)
CONTENTS = {
    "plain.bin": text("Hello") + MARK,
    "formatted.bin": token(1, 1) + text("bold") + token(1, 0) + token(23, 9) + text("tab") + MARK,
    "objects.bin": token(28, 1) + text("field") + token(29, 1) + token(27, 2) + token(0, 1) + text("x") + MARK,
    "breaks.bin": text("a") + token(23, 7) + text("b") + token(24, 1) + token(25, 0) + token(26, 1) + MARK,
}
for name, content in CONTENTS.items():
    put("fuzz_par_content", name, b"\x00" + content)
    put("fuzz_par_content", "handles-" + name, b"\x01" + content)
PAR_FORMAT = bytes(range(40))
put("fuzz_formatted_text", "one.bin", CONTENTS["plain.bin"] + text("\x1d"))
put("fuzz_formatted_text", "formats.bin", CONTENTS["formatted.bin"] + text("\x1d\x1e") + PAR_FORMAT +
    CONTENTS["plain.bin"] + text("\x1d") + text("tail"))
put("fuzz_formatted_text", "tail.bin", text("only a tail") + token(2, 24))


# Texts that decoders of hex, Base64, Roman numerals, versions and Mac Roman bytes meet.
for name, value in {"hex.txt": "00410042FFFE", "base64.txt": "SGVsbG8sIHdvcmxkIQ==", "roman.txt": "MCMXCIV",
                    "version.txt": "4.4.12.7", "bars.txt": "one|two||three", "macroman.bin": bytes(range(128, 256))}.items():
    put("fuzz_text_decoding", name, value)


# Data plug-ins: signature, then elements of size, kind, name length, name and data.
def element(kind, name, data):
    return struct.pack("<IBB", 2 + len(name) + len(data), kind, len(name)) + name + data


SIGNATURE = struct.pack("<I", 0xAFE54C04)
put("fuzz_data_plugin", "sounds.csn", SIGNATURE + element(1, b"SOUND", b"RIFF\x04\x00\x00\x00WAVE") +
    element(2, b"NAME", "Scheme".encode("utf-16-le")) + element(0, b"", b""))
put("fuzz_data_plugin", "empty.csn", SIGNATURE)


# Protected documents: the plain header (signature and two enciphered keys) and the body.
put("fuzz_document_header", "document.bin", b"987D Ttcad" + bytes(range(32)) + bytes(range(200, 256)) * 3)


# Ini files: the first byte chooses how bytes without a byte-order mark are taken.
INIS = {
    "settings.ini": "\x00[Settings]\r\nVersion=5\r\nURL=http://example.org/\r\n\r\n[a]\r\na=1\r\n=empty\r\n",
    "bom.ini": "\x01\ufeff[InternetShortcut]\nURL=file:///home/u/d.rtf\nVersion=-3\n[Settings]\nVersion=yes\n",
    "ansi.ini": b"\x00[Settings]\nURL=caf\xe9\n\n[Settings]\nURL=second\n\r[broken\nno equals\n",
}
for name, value in INIS.items():
    put("fuzz_ini_file", name, value)


# Registry files as the registry store writes them, and edited by hand.
REGS = {
    "hive.reg": '[Software]\n\n[Software\\Corvanta]\n\n[Software\\Corvanta\\Edit]\n@="default"\n'
                '"Tabs"=dword:00000004\n"Text"="a \\"quoted\\" \\\\ line\\nbreak"\n\n',
    "edited.reg": '; comment\r\n[\\\\Software\\\\Mixed\\\\]\r\n"Name"=dword:zz\r\n"name"="again"\r\n"broken\r\n[]\r\n@=x\r\n',
}
for name, value in REGS.items():
    put("fuzz_registry_file", name, value)


# SVG pictures.
SVGS = {
    "shapes.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect x="2" y="2" width="20" '
                  'height="10" fill="red" stroke="blue"/><circle cx="30" cy="20" r="8" fill-opacity="0.5"/>'
                  '<path d="M0 0 L40 30 Q 20 0 0 30 Z"/></svg>',
    "text.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50"><text x="5" y="30" '
                'font-family="DejaVu Sans" font-size="20">Seed</text></svg>',
    "gradient.svg": '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="20" '
                    'height="20"><defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1"/>'
                    '</linearGradient></defs><use xlink:href="#r"/><rect id="r" width="20" height="20" '
                    'fill="url(#g)" transform="rotate(10)"/></svg>',
}
for name, value in SVGS.items():
    put("fuzz_svg", name, value)


# Requests between running copies: the first byte sets the size of the pieces they arrive in.
def request(code, payload):
    return struct.pack("<II", code, len(payload)) + payload


put("fuzz_instance_request", "open.bin", b"\x03" + request(1, "/home/u/d\u00e9.rtf".encode()))
put("fuzz_instance_request", "empty.bin", b"\x00" + request(7, b""))
put("fuzz_instance_request", "too-long.bin", b"\x0f" + struct.pack("<II", 1, 0x7FFFFFFF))


# The installer's payload: one zlib stream of entries (name length, name, time as a double, size,
# bytes), and its palette PNG logo.
def payload_entry(name, data, time=45000.5):
    raw = name.encode("latin-1")
    return bytes([len(raw)]) + raw + struct.pack("<dI", time, len(data)) + data


put("fuzz_setup_payload", "two-files.bin", zlib.compress(
    payload_entry("qel", b"\x7fELF" + bytes(60)) + payload_entry("Templates\\Normal.rtf", b"{\\rtf1 x\\par}")))
put("fuzz_setup_payload", "cut-short.bin", zlib.compress(payload_entry("License.txt", b"terms")[:-3]))
put("fuzz_setup_payload", "leaving.bin", zlib.compress(payload_entry("..\\outside", b"x")))


def png(width, height, palette, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", bytes(palette)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))




# The program's PNG decoder: every colour type, 16-bit samples, transparency, gamma, all five
# filters, interlacing and split image data; then the small pictures of the shared DOCX files.
def png_seed(width, height, depth, colour, rows, chunks=(), interlace=0, split=1):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    stream = zlib.compress(b"".join(bytes(row) for row in rows))
    step = -(-len(stream) // split)
    data = b"".join(chunk(b"IDAT", stream[i:i + step]) for i in range(0, len(stream), step))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)) +
            b"".join(chunk(kind, bytes(body)) for kind, body in chunks) + data + chunk(b"IEND", b""))


PNG_SEEDS = {
    "rgb-filters.png": png_seed(2, 5, 8, 2, [[0, 255, 0, 0, 0, 0, 255], [1, 10, 20, 30, 1, 1, 1], [2, 1, 1, 1, 2, 2, 2],
                                             [3, 4, 4, 4, 4, 4, 4], [4, 1, 2, 3, 4, 5, 6]], split=3),
    "rgba16.png": png_seed(1, 1, 16, 6, [[0, 0, 1, 0, 2, 0, 3, 0x80, 4]]),
    "grey-alpha.png": png_seed(3, 1, 8, 4, [[0, 0, 255, 0, 0, 200, 255]]),
    "grey-2bit-gamma.png": png_seed(4, 1, 2, 0, [[0, 0x1B]], [(b"gAMA", struct.pack(">I", 45455))]),
    "palette-2bit-trns.png": png_seed(4, 1, 2, 3, [[0, 0x1B]], [(b"PLTE", [255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9]),
                                                               (b"tRNS", [0, 128])]),
    "interlaced.png": png_seed(3, 3, 8, 0, [[0, 1], [0, 3], [0, 21, 23], [0, 2], [0, 22], [0, 11, 12, 13]], interlace=1),
    "interlaced-bits.png": png_seed(9, 2, 1, 3, [[0, 0xC0], [0, 0x80], [0, 0xC0], [0, 0], [0, 0x55, 0]],
                                    [(b"PLTE", [0, 0, 0, 255, 255, 255])], interlace=1),
}
for name, data in PNG_SEEDS.items():
    put("fuzz_png", name, data)
# The installer's logo goes through the same decoder.
put("fuzz_png", "setup-logo.png", (ROOT.parent / "resources" / "setup" / "Logo.png").read_bytes())
for docx in sorted((SHARED / "docx").glob("*.docx")):
    try:  # some of the shared files are damaged on purpose
        with zipfile.ZipFile(docx) as package:
            pictures = {entry.filename: package.read(entry) for entry in package.infolist()
                        if entry.filename.lower().endswith(".png") and entry.file_size <= 4096}
    except (zipfile.BadZipFile, zlib.error, EOFError):
        continue
    for name, data in pictures.items():
        put("fuzz_png", docx.stem + "-" + Path(name).name, data)


# Compound files: streams in the mini stream and in sectors of their own, a storage, and a
# summary property set; then the same file with damaged tables.
def compound_file(streams):
    sector, end, free = 512, 0xFFFFFFFE, 0xFFFFFFFF
    entries = [("Root Entry", 5, b"")] + streams
    mini, mini_fat, big, fat = b"", [], [], []
    starts = []
    for name, kind, data in entries:
        if kind != 2 or not data:
            starts.append(end)
        elif len(data) < 4096:
            first = len(mini) // 64
            count = (len(data) + 63) // 64
            starts.append(first)
            mini += data.ljust(count * 64, b"\0")
            mini_fat += [first + i + 1 for i in range(count - 1)] + [end]
        else:
            starts.append(len(fat))
            count = (len(data) + sector - 1) // sector
            fat += [len(fat) + i + 1 for i in range(count - 1)] + [end]
            big.append(data.ljust(count * sector, b"\0"))

    def chain(data):
        count = (len(data) + sector - 1) // sector
        first = len(fat)
        fat.extend([first + i + 1 for i in range(count - 1)] + [end])
        big.append(data.ljust(count * sector, b"\0"))
        return first

    mini_start = chain(mini) if mini else end
    mini_fat_start = chain(b"".join(struct.pack("<I", v) for v in mini_fat)) if mini_fat else end
    directory = b""
    for index, (name, kind, data) in enumerate(entries):
        raw = name.encode("utf-16-le")
        child = 1 if index == 0 else free
        right = index + 1 if 0 < index < len(entries) - 1 else free
        size = len(mini) if kind == 5 else len(data)
        start = mini_start if kind == 5 else starts[index]
        directory += (raw.ljust(64, b"\0") + struct.pack("<HBBIII", len(raw) + 2, kind, 1, free, right, child) +
                      bytes(36) + struct.pack("<IQ", start, size))
    directory_start = chain(directory)
    fat_start = len(fat)
    fat.append(0xFFFFFFFD)
    fat_sector = b"".join(struct.pack("<I", v) for v in fat).ljust(sector, b"\xff")
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + bytes(10) +
              struct.pack("<IIIIIIII", 1, directory_start, 0, 4096, mini_fat_start, 1 if mini_fat else 0, end, 0) +
              struct.pack("<I", fat_start) + b"\xff" * 432)
    return header + b"".join(big) + fat_sector


def summary_information(title):
    values = struct.pack("<IHxx", 2, 1252) + struct.pack("<II", 30, len(title) + 1) + title + b"\0"
    values = values.ljust((len(values) + 3) // 4 * 4, b"\0")
    offsets = struct.pack("<IIII", 1, 24, 2, 32)
    body = struct.pack("<II", 8 + len(offsets) + len(values), 2) + offsets + values
    return (struct.pack("<HHI", 0xFFFE, 0, 0x00020105) + bytes(16) + struct.pack("<I", 1) +
            bytes.fromhex("E0859FF2F94F6810AB9108002B27B3D9") + struct.pack("<I", 48) + body)


SEED_CFB = compound_file([("WordDocument", 2, bytes(range(256)) * 20), ("1Table", 2, b"table" * 30),
                          ("\x05SummaryInformation", 2, summary_information(b"Caf\xe9")), ("ObjectPool", 1, b"")])
put("fuzz_compound_file", "small.cfb", SEED_CFB)
put("fuzz_compound_file", "fat-loop.cfb", SEED_CFB[:512] + SEED_CFB[512:].replace(struct.pack("<I", 2), struct.pack("<I", 1), 1))
put("fuzz_compound_file", "cut.cfb", SEED_CFB[:1500])
# Office Drawing records as the Word reader meets them: a 32-bit length and shape anchors, then
# the drawing data (a blip store with a PNG, a drawing with a picture frame and a text box) that
# also serves as the data stream with a picture header at its start.
def drawing_record(instance, version, kind, body):
    return struct.pack("<HHI", instance << 4 | version, kind, len(body)) + body


def drawing_container(kind, children):
    return drawing_record(0, 15, kind, b"".join(children))


def drawing_properties(properties, complex_data=b""):
    body = b"".join(struct.pack("<HI", pid, value) for pid, value in properties) + complex_data
    return drawing_record(len(properties), 3, 0xF00B, body)


def drawing_shape(shape_type, shape_id, properties, complex_data=b""):
    return drawing_container(0xF004, [drawing_record(shape_type, 2, 0xF00A, struct.pack("<II", shape_id, 0)),
                                      drawing_properties(properties, complex_data)])


def shape_anchors(cp, shape_id, flags):
    return struct.pack("<II", cp, cp + 1) + struct.pack("<IiiiiHI", shape_id, 0, 0, 1440, 720, flags, 0)


SEED_BLIP = drawing_record(0x6E0, 0, 0xF01E, bytes(16) + b"\xff" + png(2, 2, [255, 0, 0, 0, 0, 255], [[0, 1], [1, 0]]))
SEED_BLIP_ENTRY = drawing_record(6, 2, 0xF007, bytes(20) + struct.pack("<IIIBBBB", len(SEED_BLIP), 1, 0, 0, 0, 0, 0)
                                 + SEED_BLIP)
SEED_POLYGON = struct.pack("<HHH", 3, 3, 8) + struct.pack("<6i", 0, 0, 21600, 0, 0, 21600)
SEED_DRAWING = (drawing_container(0xF000, [drawing_container(0xF001, [SEED_BLIP_ENTRY])]) + b"\0\0" +
                drawing_container(0xF002, [drawing_container(0xF003, [
                    drawing_shape(75, 1026, [(0x4104, 1), (900, 90), (0x8383, len(SEED_POLYGON))], SEED_POLYGON),
                    drawing_shape(202, 1027, [(128, 0x10000)])])]))
SEED_PICF = struct.pack("<IH", 68 + len(SEED_DRAWING), 68) + struct.pack("<h", 100) + bytes(20) + struct.pack(
    "<hhHH", 1440, 720, 500, 500) + bytes(32)
put("fuzz_drawing_records", "floating.bin", struct.pack("<I", 34) + shape_anchors(7, 1026 + 1024, 2 << 5 | 0x4000)
    + SEED_PICF + SEED_DRAWING)
put("fuzz_drawing_records", "text-box.bin", struct.pack("<I", 34) + shape_anchors(0, 1027, 0) + SEED_DRAWING)
put("fuzz_drawing_records", "hostile-length.bin", struct.pack("<I", 0) + drawing_record(0, 15, 0xF004, drawing_record(
    0, 3, 0xF00B, struct.pack("<HI", 0x8383, 0xFFFFFFF0))) + struct.pack("<HHI", 15, 0xF003, 0xFFFFFFFF))
SEED_DEEP = drawing_record(75, 2, 0xF00A, bytes(8))
for _ in range(40):
    SEED_DEEP = drawing_container(0xF003, [SEED_DEEP])
put("fuzz_drawing_records", "deep.bin", struct.pack("<I", 0) + SEED_DEEP)
# Find patterns: the mode byte (bit 0 wildcards, bit 1 whole words, then the option byte), then
# the text as UTF-16.
FIND_PATTERNS = {
    "literal.bin": (0, "john"),
    "carets.bin": (0, "^p^t^0169^u8212^x41^^"),
    "wildcards.bin": (1, "<([A-Z][a-z]@), ([A-Z][a-z]@>)"),
    "sets.bin": (1, "[!a-z^#]{2,}|[^w]@"),
    "nested.bin": (1, "(a@)@b"),
    "backward-exact.bin": (1 | (5 << 2), "^$*^#"),
    "whole-words.bin": (2, "caf\u00e9"),
}
for name, (mode, pattern) in FIND_PATTERNS.items():
    put("fuzz_find_pattern", name, bytes([mode]) + pattern.encode("utf-16-le"))
# Files of unknown format: plain text in several encodings and line-end styles, impostors of the
# other formats, and a zip package; detection and the text reader take them.
def zip_bytes(entries):
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return buffer.getvalue()


TEXTS = {
    "ascii-crlf.txt": b"Plain text\r\nsecond line\r\n\r\nlast",
    "utf8-bom.txt": b"\xef\xbb\xbfcaf\xc3\xa9 \xf0\x9f\x98\x80\nnext",
    "utf16le.txt": "\ufeffHi \u00e9\n\rthere".encode("utf-16-le"),
    "utf16be-odd.txt": "\ufeffHi".encode("utf-16-be") + b"x",
    "greek-1253.txt": "Καλημέρα κόσμε\rδεύτερη".encode("cp1253"),
    "bad-utf8.txt": b"a\xffb\xc3\x00c\xe2\x82\tend\x0c",
    "rtf-signature.txt": b"{\\rtf",
    "protected-signature.txt": b"987D Ttcad" + b"x" * 49,
    "write-header.txt": struct.pack("<HHH", 0xBE31, 0, 0xAB00) + bytes(90) + struct.pack("<H", 1) + bytes(30),
    "odt.zip": zip_bytes([("mimetype", b"application/vnd.oasis.opendocument.text")]),
}
for name, value in TEXTS.items():
    put("fuzz_text_load", name, value)
# Protected documents under the password the target types: the test fixture, and the same cut
# and flipped.
SAMPLE_COD = (ROOT.parent / "tests" / "data" / "protected" / "sample.cod").read_bytes()
put("fuzz_protected_load", "sample.cod", SAMPLE_COD)
put("fuzz_protected_load", "cut.cod", SAMPLE_COD[:100])
put("fuzz_protected_load", "flipped.cod", SAMPLE_COD[:50] + bytes([SAMPLE_COD[50] ^ 1]) + SAMPLE_COD[51:])
# Word formatting tables: the first byte chooses the variant (bit 0 Word 6) and the table (bits
# 1-3), the next two split the rest into two parts where a table has two.
def word_seed(version6, table, first, second=b""):
    return bytes([(1 if version6 else 0) | table << 1]) + struct.pack("<H", len(first)) + first + second


def sprm(opcode, operand):
    return struct.pack("<H", opcode) + operand


def sprm_var(opcode, operand):
    return struct.pack("<H", opcode) + bytes([len(operand)]) + operand


WORD_TABLE_DEF = bytes([2]) + struct.pack("<hhh", -108, 1440, 2880) + (struct.pack("<HH", 0x60, 0) + struct.pack("<I", 0x10108) + bytes(12)) * 2
WORD_PAPX = (struct.pack("<H", 0) + sprm(0x2403, b"\x01") + sprm(0x840F, struct.pack("<h", 720)) +
             sprm(0x8411, struct.pack("<h", -360)) + sprm_var(0xC60D, b"\x00\x02" + struct.pack("<hh", 720, 1440) + b"\x2a\x06") +
             sprm(0x6424, struct.pack("<I", 0x00060108)) + sprm(0x2416, b"\x01") + sprm(0x2417, b"\x01") +
             struct.pack("<HH", 0xD608, len(WORD_TABLE_DEF) + 1) + WORD_TABLE_DEF + sprm(0x7621, b"\x01\x02" + struct.pack("<h", 1440)) +
             sprm_var(0xD62C, b"\x00\x02\x01") + sprm(0x460B, b"\x01\x00") + sprm(0x6645, struct.pack("<I", 0)))
put("fuzz_word_modifiers", "paragraph97.bin", word_seed(False, 0, WORD_PAPX))
put("fuzz_word_modifiers", "paragraph6.bin", word_seed(True, 0, b"\x00\x00" + b"\x05\x01" + b"\x11" + struct.pack("<h", 720) +
                                                       b"\x26\x16\x00" + b"\x0d\x02" + b"\x0c\x18\x00\x01\x01\x11\x08\x30" + bytes(16) + b"(\x00" +
                                                       b"\xbe" + struct.pack("<H", 11) + bytes([1]) + struct.pack("<hh", 0, 1440) + bytes(10)[:6]))
WORD_CHPX = (sprm(0x0835, b"\x81") + sprm(0x4A43, struct.pack("<H", 24)) + sprm(0x4A4F, struct.pack("<H", 1)) + sprm(0x2A3E, b"\x05") +
             sprm(0x6870, struct.pack("<I", 0xFF)) + sprm(0x4A30, struct.pack("<H", 10)) + sprm(0x6A09, struct.pack("<HH", 1, 0xF0B7)) +
             sprm(0x286F, b"\x01") + sprm_var(0xCA71, struct.pack("<IIH", 0xFF000000, 0xFFFF, 0)))
put("fuzz_word_modifiers", "character97.bin", word_seed(False, 1, WORD_CHPX))
put("fuzz_word_modifiers", "character6.bin", word_seed(True, 1, b"\x55\x01\x63\x18\x00\x5d\x01\x00\x4a\x03\x01\x00\xb7\x41\x01"))
FFN97 = bytes([39 + 2 * 12 - 1]) + b"\x00\x00\x00" + b"\x00\x07" + bytes(34) + "Arial\0Helv\0".encode("utf-16-le")
put("fuzz_word_modifiers", "fonts97.bin", word_seed(False, 2, struct.pack("<I", 2) + FFN97 + FFN97))
FFN6 = bytes([5 + 11 - 1]) + b"\x00\x00\x00\xcc\x06" + b"Arial\0Helv\0"
put("fuzz_word_modifiers", "fonts6.bin", word_seed(True, 2, struct.pack("<H", 2 + 2 * len(FFN6)) + FFN6 + FFN6))


def word_style(sti, kind, base, name, papx, chpx):
    record = struct.pack("<HHHHH", sti, kind | base << 4, 2, 0, 0) + struct.pack("<H", len(name)) + name.encode("utf-16-le") + b"\0\0"
    if kind == 1:
        record += struct.pack("<HH", len(papx) + 2, 0) + papx + (b"\0" if len(papx) % 2 else b"")
    record += struct.pack("<H", len(chpx)) + chpx + (b"\0" if len(chpx) % 2 else b"")
    return struct.pack("<H", len(record)) + record


WORD_STSH = (struct.pack("<HHH", 18, 4, 10) + bytes(8) + struct.pack("<H", 0) + bytes(4) +
             word_style(0, 1, 4095, "Normal", sprm(0x2431, b"\x01"), sprm(0x4A43, struct.pack("<H", 24))) +
             word_style(0xFFE, 1, 0, "Heading,H1", sprm_var(0xC60D, b"\x00\x01\xa0\x05\x00"), sprm(0x0835, b"\x81")) +
             struct.pack("<H", 0) + word_style(65, 2, 4095, "Default Paragraph Font", b"", b""))
put("fuzz_word_modifiers", "stylesheet97.bin", word_seed(False, 3, WORD_STSH))


def word_level(start, nfc, text, papx=b"", chpx=b""):
    return (struct.pack("<IBB", start, nfc, 1) + bytes(9) + b"\x00" + bytes(8) + bytes([len(chpx), len(papx), 0, 0]) + papx + chpx +
            struct.pack("<H", len(text)) + text.encode("utf-16-le"))


WORD_LISTS = (struct.pack("<H", 2) + struct.pack("<II", 7, 0) + bytes(18) + b"\x00\x00" + struct.pack("<II", 8, 0) + bytes(18) + b"\x01\x00" +
              b"".join(word_level(1, 0, "\x00.", sprm(0x840F, struct.pack("<h", 360)), sprm(0x0835, b"\x01")) for _ in range(9)) +
              word_level(1, 23, "\uf0b7", b"", sprm(0x4888, b"\x01\x00") + sprm(0x6887, struct.pack("<I", 0))))
WORD_LFO = (struct.pack("<I", 3) + struct.pack("<IIIBBBB", 7, 0, 0, 0, 0, 0, 0) + struct.pack("<IIIBBBB", 7, 0, 0, 1, 0, 0, 0) +
            struct.pack("<IIIBBBB", 8, 0, 0, 1, 0, 0, 0) + b"\xff\xff\xff\xff" + b"\xff\xff\xff\xff" + struct.pack("<IB3x", 5, 0x11) +
            b"\xff\xff\xff\xff" + struct.pack("<IB3x", 0, 0x30) + word_level(3, 4, "(\x00)"))
put("fuzz_word_modifiers", "lists97.bin", word_seed(False, 4, WORD_LISTS, WORD_LFO))


def word_page(positions, lists, entry_size):
    page = bytearray(512)
    for i, position in enumerate(positions):
        page[i * 4:i * 4 + 4] = struct.pack("<I", position)
    at = 510
    for i, data in enumerate(lists):
        at = (at - len(data) - 1) & ~1
        page[at] = len(data) if entry_size == 1 else (len(data) + 1) // 2
        page[at + 1:at + 1 + len(data)] = data
        page[4 * len(positions) + i * entry_size] = at // 2
    page[511] = len(lists)
    return bytes(page)


put("fuzz_word_modifiers", "characterpages97.bin",
    word_seed(False, 6, struct.pack("<III", 1024, 1600, 1), word_page([1024, 1100, 1600], [WORD_CHPX, b""], 1) * 2))
put("fuzz_word_modifiers", "paragraphpages97.bin",
    word_seed(False, 5, struct.pack("<III", 1024, 1600, 0), word_page([1024, 1100, 1600], [WORD_PAPX[:40], struct.pack("<H", 0)], 13)))
put("fuzz_word_modifiers", "table97.bin",
    word_seed(False, 7, struct.pack("<HH", 0xD608, len(WORD_TABLE_DEF) + 1) + WORD_TABLE_DEF + sprm(0x5622, b"\x00\x01") +
              sprm(0x7623, b"\x00\x02" + struct.pack("<h", 500)) + sprm_var(0xD632, b"\x00\x02\x0f\x03" + struct.pack("<h", 108)) +
              sprm(0xF614, b"\x02" + struct.pack("<H", 5000)) + sprm_var(0xD612, struct.pack("<IIH", 0xFF, 0xFF00, 1))))


# Windows Write: the corpus files and one of our own with a font table, runs of two fonts, tab
# stops and a metafile picture.
def write_file(fonts, paragraphs):
    """paragraphs: (text bytes, font number or None, paragraph property bytes or None)."""
    text, char_runs, para_runs = b"", [], []
    for data, font, props in paragraphs:
        text += data
        char_runs.append((128 + len(text), None if font is None else bytes([1, font << 2, 24])))
        para_runs.append((128 + len(text), props))

    def run_page(runs):
        page, props_at, entries = bytearray(128), 127, b""
        page[0:4] = struct.pack("<I", 128)
        for end, props in runs:
            offset = 0xFFFF
            if props:
                props_at -= len(props) + 1
                page[props_at] = len(props)
                page[props_at + 1:props_at + 1 + len(props)] = props
                offset = props_at - 4
            entries += struct.pack("<IH", end, offset)
        page[4:4 + len(entries)] = entries
        page[127] = len(runs)
        return bytes(page)

    body = text.ljust((len(text) + 127) // 128 * 128, b"\0")
    char_page = 1 + len(body) // 128
    font_table = struct.pack("<H", len(fonts)) + b"".join(
        struct.pack("<HB", len(name) + 2, 0x20) + name + b"\0" for name in fonts) + b"\0\0"
    pages = run_page(char_runs) + run_page(para_runs) + font_table.ljust(128, b"\0")
    page_count = char_page + len(pages) // 128
    header = bytearray(128)
    struct.pack_into("<HHH", header, 0, 0xBE31, 0, 0xAB00)
    struct.pack_into("<IH", header, 14, 128 + len(text), char_page + 1)
    struct.pack_into("<HHHHH", header, 20, char_page + 2, char_page + 2, char_page + 2, char_page + 2, char_page + 2)
    struct.pack_into("<H", header, 96, page_count)
    return bytes(header) + body + pages


for source in sorted((SHARED / "wri").glob("*.wri")):
    put("fuzz_wri_load", source.name, source.read_bytes())
TABS = bytes([0x3D, 0, 0x1E, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0] + [0] * 10) + struct.pack("<HBBHBB", 720, 0, 0, 2160, 3, 0)
WMF = PICTURES.get("wmetafile", b"")
PICTURE = (struct.pack("<HHHH", 8, 2540, 1270, 0) + struct.pack("<HHH", 0, 1440, 720) + bytes(16) +
           struct.pack("<HIHH", 40, len(WMF), 1000, 1000) + WMF)
put("fuzz_wri_load", "fonts-tabs-picture.wri", write_file(
    [b"Times New Roman", b"Arial CE"],
    [(b"caf\xe9\r\n", 0, None), (b"Name\tValue\r\n", 1, TABS), (PICTURE, None, bytes([0x3D] + [0] * 15 + [0x10])),
     (b"\xb9\x9a end\r\n", 1, None)]))


# Lexicons: the first byte picks the entry (bit 0: editable) and the language (the rest).
def zlx(stream, words, block, tabs=0, language=1033):
    return struct.pack("<IIIII", 0xBFE54C02, words, len(stream), block, language) + bytes([tabs, 0, 0, 0]) + \
        zlib.compress(stream)


put("fuzz_lexicon", "words.bin", b"\x00" + zlx(b"Apple\x7f\x04e\x00\x7f\x02ricot\x7f\x00" + b"2nd\x7f", 4, 24))
put("fuzz_lexicon", "replacements.bin", b"\x00" + zlx(b"teh\tthe\x7fthe\x7f\x02n\x7f", 3, 17, tabs=1))
put("fuzz_lexicon", "swiss.bin", b"\x02" + zlx(b"gro\xdf\x7fStra\xdfe\x7f", 2, 12, language=2055))
put("fuzz_lexicon", "prefix-too-long.bin", b"\x00" + zlx(b"abc\x7f\x09d\x7f", 2, 9))
put("fuzz_lexicon", "user.bin", b"\x01" + "\ufeffcaf\u00e9\r\n# comment\r\n-colour\r\nZozavadiz\r\n".encode())
put("fuzz_lexicon", "user-1251.bin", b"\x07" + b"\xe4\xee\xec\r\n\xe0\xe1\r\n")

# AutoCorrect language sections: current, 8-bit with hex-coded replacements, split into parts.
put("fuzz_autocorrect_settings", "english.bin", b"\x00\x09" + "\ufeff[Autocorrect\\9]\nFlags2=3\nSL=##$\nSR=%\n"
    "RplcTxt=teh\tthe||^s^x\ty\nRplcTxt_Rmv=(c)\t\u00a9\nOtherEx=GHz\n".encode())
put("fuzz_autocorrect_settings", "old-french.bin", b"\x03\x0c" + b"[Autocorrect\\12]\nFlags=-1\nQuotes=9\n"
    b"RplcTxt=oe\t^_#U0153||x\t^_#U01\nCapSentEx=\xe9d.\nOrdinals=1er||\n")
put("fuzz_autocorrect_settings", "parts.bin", b"\x05\x10" + b"[Autocorrect\\16]\n[Autocorrect\\16\\RplcTxt]\n"
    b"Count=2\n0=ab\tc||\n1=d\te\nOrdinals=\n")

# Word-completion caches: a good one, one whose counts do not match its lines, a foreign one.
def completion_cache(dictionary, typed, magic=0xBFE54B04, counts_extra=b""):
    def part(entries):
        text = b"\r\n".join(word for word, _ in entries) + b"\0"
        return text, b"".join(struct.pack("<I", count) for _, count in entries)
    t1, v1 = part(dictionary)
    t2, v2 = part(typed)
    v1 += counts_extra
    return struct.pack("<5I", magic, len(t1), len(v1), len(t2), len(v2)) + zlib.compress(t1 + v1 + t2 + v2)


put("fuzz_word_completion_cache", "good.cache", completion_cache([(b"apple", 3), (b"caf\xe9", 1)], [(b"an apple", 2)]))
put("fuzz_word_completion_cache", "counts-mismatch.cache", completion_cache([(b"apple", 3)], [(b"x y", 1)],
                                                                             counts_extra=b"\1\0\0\0"))
put("fuzz_word_completion_cache", "foreign.cache", completion_cache([(b"apple", 3)], [(b"x y", 1)], magic=0x12345678))
# Custom hyphenation lists in the three settings layouts (the first byte picks the layout).
put("fuzz_hyphenation_lists", "subsections.bin", b"\x00[Hyphenation\\9]\nCount=2\n0=com-bi-na-tion\n1=draught\n")
put("fuzz_hyphenation_lists", "primary-keys.bin", b"\x01[Hyphenation]\n9=com-bi-na-tion||draught\n12=d\xe9-j\xe0\n")
put("fuzz_hyphenation_lists", "language-keys.bin", b"\x02\xef\xbb\xbf[Hyphenation]\n1033=hy-phen-ation||--||-\n")

# Saving in every format: a few seeds of each reader's own target, read through detection.
EVERY_WRITER = {
    "fuzz_word_round_trip": ["lists.rtf", "table.rtf", "notes.rtf", "pictures.rtf", "unicode.rtf", "Word6.doc",
                             "footnote.doc"],
    "fuzz_rtf_load": ["List.rtf", "merged-cells.rtf"],
    "fuzz_docx_load": ["formatted.docx", "targets.docx"],
    "fuzz_odt_load": ["document.odt", "testList.odt"],
    "fuzz_wri_load": ["fonts-tabs-picture.wri", "testWindowsWrite.wri"],
    "fuzz_text_load": ["greek-1253.txt", "utf16le.txt", "bad-utf8.txt"],
    "fuzz_protected_load": ["sample.cod"],
}
for target, names in EVERY_WRITER.items():
    for name in names:
        seed = CORPUS / target / name
        if seed.exists():
            put("fuzz_every_writer", name, seed.read_bytes())

# Thesaurus files: a good one, one with a count past the end, one without its byte order mark.
BOM = b"\xef\xbb\xbf"
put("fuzz_thesaurus", "good.thes", BOM + "happy|2\n(adj)|glad|content\n(adj)|lucky\nHappy-go-lucky|1\n(adj)|carefree\n"
    "\u00e9t\u00e9|1\n(noun)|summer\r\n".encode("utf-8"))
put("fuzz_thesaurus", "short-count.thes", BOM + b"word|3\n(noun)|term\n")
put("fuzz_thesaurus", "no-mark.thes", b"word|1\n(noun)|term\n")
# Toolbar layouts (the first byte picks the kind): records of a tag, a length and 32-bit values.
def toolbar_record(tag, *values):
    return struct.pack("<HH", tag, 4 * len(values)) + b"".join(struct.pack("<i", v) for v in values)
put("fuzz_toolbar_settings", "bands.bin", b"\x00" + toolbar_record(1, 1) + toolbar_record(2, 3) + toolbar_record(3, 0)
    + toolbar_record(7, 2, 5, 9, 11))
put("fuzz_toolbar_settings", "classic-cut.bin", b"\x01" + toolbar_record(4, 2) + b"\x05\x00\x08\x00\x01")
# Document projects: UTF-8 with a mark and a starred active document, and code-page text.
put("fuzz_document_project", "utf8.cdpr", BOM + "/home/u/letter.rtf\r\n*/home/u/r\u00e9sum\u00e9.doc\r\n".encode("utf-8"))
put("fuzz_document_project", "ansi.cdpr", b"/media/usb/a.rtf\r\n\r\n*relative/b.docx\n\xe9t\xe9.txt")
