#!/usr/bin/env python3
"""Writes the toolbar image sources into resources/toolbar/: the slot list ToolbarImages.list
(cell, command id, picture layers), our own pictures as small SVG files in drawn/, and, when the
Tango icon theme is installed on this machine, copies of the Tango pictures the slots use into
tango/ (the build needs no icon package). Change a picture or a slot here and run it again."""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'toolbar')
TANGO = '/usr/share/icons/Tango/22x22'
CELLS = 466
GLYPHS = 36
FIRST_GLYPH = 1000000000

# ---------------------------------------------------------------------------------------------
# A 3 x 5 pixel font for the letters and signs that images spell.
FONT = {
    'A': ['010', '101', '111', '101', '101'], 'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'], 'D': ['110', '101', '101', '101', '110'],
    'E': ['111', '100', '110', '100', '111'], 'F': ['111', '100', '110', '100', '100'],
    'G': ['011', '100', '101', '101', '011'], 'H': ['101', '101', '111', '101', '101'],
    'I': ['111', '010', '010', '010', '111'], 'J': ['001', '001', '001', '101', '010'],
    'K': ['101', '101', '110', '101', '101'], 'L': ['100', '100', '100', '100', '111'],
    'M': ['101', '111', '111', '101', '101'], 'N': ['110', '101', '101', '101', '101'],
    'O': ['010', '101', '101', '101', '010'], 'P': ['110', '101', '110', '100', '100'],
    'Q': ['010', '101', '101', '110', '011'], 'R': ['110', '101', '110', '101', '101'],
    'S': ['011', '100', '010', '001', '110'], 'T': ['111', '010', '010', '010', '010'],
    'U': ['101', '101', '101', '101', '111'], 'V': ['101', '101', '101', '101', '010'],
    'W': ['101', '101', '111', '111', '101'], 'X': ['101', '101', '010', '101', '101'],
    'Y': ['101', '101', '010', '010', '010'], 'Z': ['111', '001', '010', '100', '111'],
    'a': ['000', '011', '101', '101', '011'], 'b': ['100', '110', '101', '101', '110'],
    'c': ['000', '011', '100', '100', '011'], 'd': ['001', '011', '101', '101', '011'],
    'x': ['000', '101', '010', '010', '101'],
    '0': ['111', '101', '101', '101', '111'], '1': ['010', '110', '010', '010', '111'],
    '2': ['110', '001', '010', '100', '111'], '3': ['110', '001', '010', '001', '110'],
    '4': ['101', '101', '111', '001', '001'], '5': ['111', '100', '110', '001', '110'],
    '6': ['011', '100', '111', '101', '111'], '7': ['111', '001', '010', '010', '010'],
    '8': ['111', '101', '111', '101', '111'], '9': ['111', '101', '111', '001', '110'],
    '+': ['000', '010', '111', '010', '000'], '-': ['000', '000', '111', '000', '000'],
    '.': ['000', '000', '000', '000', '010'], '%': ['101', '001', '010', '100', '101'],
    '?': ['110', '001', '010', '000', '010'], '#': ['101', '111', '101', '111', '101'],
    '@': ['111', '101', '111', '100', '011'], '/': ['001', '001', '010', '100', '100'],
    ' ': ['000', '000', '000', '000', '000'],
}

BLACK, GREY, BLUE, RED, GREEN, ORANGE = '#2e3436', '#888a85', '#3465a4', '#cc0000', '#4e9a06', '#f57900'
YELLOW, PURPLE, BROWN, LIGHT = '#edd400', '#75507b', '#8f5902', '#eeeeec'


def text(s, x, y, color=BLACK, scale=1):
    """The characters as pixel rectangles from (x, y), 4 pixels apart at scale 1."""
    out = []
    for i, ch in enumerate(s):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                               % (x + (4 * i + col) * scale, y + row * scale, scale, scale, color))
    return ''.join(out)


def rect(x, y, w, h, fill='none', stroke=None, width=1):
    s = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"' % (x, y, w, h, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, width)
    return s + '/>'


def line(x0, y0, x1, y1, color=BLACK, width=1, cap='butt'):
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="%s"/>'
            % (x0, y0, x1, y1, color, width, cap))


def poly(points, fill, stroke=None):
    s = '<polygon points="%s" fill="%s"' % (' '.join('%s,%s' % p for p in points), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="1" stroke-linejoin="round"' % stroke
    return s + '/>'


def circle(cx, cy, r, fill='none', stroke=None, width=1):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (cx, cy, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, width)
    return s + '/>'


# ---------------------------------------------------------------------------------------------
# Drawn pictures, each a function of its parameters giving SVG shapes in a 24 x 24 box.

def page(x=4.5, y=1.5, w=15, h=21):
    return (poly([(x, y), (x + w - 5, y), (x + w, y + 5), (x + w, y + h), (x, y + h)], '#ffffff', GREY) +
            poly([(x + w - 5, y), (x + w - 5, y + 5), (x + w, y + 5)], LIGHT, GREY))


def text_lines(x0, x1, ys, color=GREY):
    return ''.join(line(x0, y + .5, x1, y + .5, color) for y in ys)


def doc_lines():
    return page() + text_lines(7, 17, [7, 9, 11, 13, 15, 17, 19])


def align(kind):
    """Paragraph alignment: lines of varying length set left, centred, right or justified."""
    lengths = [18, 12, 16, 10, 18, 14]
    out = []
    for i, n in enumerate(lengths):
        n = 18 if kind == 'justify' and i != len(lengths) - 1 else n
        x = {'left': 3, 'center': 3 + (18 - n) / 2, 'right': 21 - n, 'justify': 3}[kind]
        out.append(line(x, 4.5 + 3 * i, x + n, 4.5 + 3 * i, BLACK, 2))
    return ''.join(out)


def bullets(kind):
    out = []
    for i in range(3):
        y = 5 + 6 * i
        if kind == 'bullet':
            out.append(circle(5, y, 2, BLUE))
        elif kind == 'number':
            out.append(text(str(i + 1), 3, y - 2, BLUE))
        else:
            out.append(text(str(i + 1), 3 + 4 * i, y - 2, BLUE))
        x = 10 if kind != 'multi' else 8 + 4 * i
        out.append(line(x, y, 21, y, BLACK, 2))
    return ''.join(out)


def indent(direction):
    out = [line(10, 4 + 4 * i, 21, 4 + 4 * i, BLACK, 2) for i in range(5)]
    if direction == 'more':
        out.append(poly([(2, 8), (7, 12), (2, 16)], BLUE))
    else:
        out.append(poly([(7, 8), (2, 12), (7, 16)], BLUE))
    return ''.join(out)


def spacing(gap):
    """Lines set single, one and a half or double."""
    out = []
    y = 3
    for _ in range(4 if gap > 4 else 6):
        out.append(line(8, y, 21, y, BLACK, 2))
        y += gap
    out.append(line(4, 3, 4, 21, BLUE) + poly([(1.5, 6), (4, 2), (6.5, 6)], BLUE) + poly([(1.5, 18), (4, 22), (6.5, 18)], BLUE))
    return ''.join(out)


def letter(s, color=BLACK, x=None, y=4, scale=3):
    width = (4 * len(s) - 1) * scale
    return text(s, (24 - width) // 2 if x is None else x, y, color, scale)


def pilcrow(color=BLACK):
    return (circle(9, 8, 4.5, color) + rect(10, 3, 2, 18, color) + rect(14, 3, 2, 18, color) +
            rect(10, 3, 8, 2, color))


def table(rows=3, cols=3, x=2.5, y=3.5, w=19, h=17, head=BLUE):
    out = [rect(x, y, w, h, '#ffffff', BLACK)]
    out.append(rect(x, y, w, h / rows, head))
    out += [line(x, y + h * r / rows, x + w, y + h * r / rows, BLACK) for r in range(1, rows)]
    out += [line(x + w * c / cols, y, x + w * c / cols, y + h, BLACK) for c in range(1, cols)]
    return ''.join(out)


def window(x, y, w, h, title=BLUE):
    return rect(x, y, w, h, '#ffffff', BLACK) + rect(x + .5, y + .5, w - 1, 3, title)


def picture():
    return (rect(2.5, 4.5, 19, 15, '#bde0ff', BLACK) + poly([(3, 19), (9, 11), (14, 17), (17, 14), (21, 19)], GREEN) +
            circle(16, 9, 2, YELLOW))


def chain():
    return (rect(2, 9, 11, 6, 'none', BLUE, 2).replace('/>', ' rx="3"/>') +
            rect(11, 9, 11, 6, 'none', GREY, 2).replace('/>', ' rx="3"/>'))


def flag(color=BLUE):
    return line(6, 2, 6, 22, BLACK, 1.5) + poly([(6.5, 3), (19, 3), (15, 7.5), (19, 12), (6.5, 12)], color)


def ruler(vertical=False):
    if vertical:
        return rect(8.5, 1.5, 7, 21, YELLOW, BROWN) + ''.join(line(8.5, y + .5, 12 + (y % 4 == 1) * 2, y + .5, BROWN) for y in range(3, 22, 2))
    return rect(1.5, 8.5, 21, 7, YELLOW, BROWN) + ''.join(line(x + .5, 8.5, x + .5, 12 + (x % 4 == 1) * 2, BROWN) for x in range(3, 22, 2))


def header_footer(which):
    out = page(3.5, 1.5, 17, 21) + text_lines(6, 18, [9, 11, 13, 15])
    if which in ('header', 'both'):
        out += rect(5, 3, 13, 3, '#fce94f')
    if which in ('footer', 'both'):
        out += rect(5, 18, 13, 3, '#fce94f')
    return out


def note(which):
    mark = '1' if which == 'foot' else 'I'
    out = page() + text_lines(7, 17, [5, 7, 9, 11]) + text('1', 14, 6, RED)
    out += line(7, 15.5, 12, 15.5, BLACK) if which == 'foot' else ''
    return out + text(mark, 7, 17, RED) + line(10, 19.5, 17, 19.5, GREY)


def columns(n):
    w = 18 / n
    out = []
    for c in range(n):
        x0 = 3 + c * w
        out += [line(x0, 4 + 3 * i, x0 + w - 2, 4 + 3 * i, BLACK, 2) for i in range(6)]
    return ''.join(out)


def section_break():
    return (page(4.5, 1.5, 15, 9) + page(4.5, 13.5, 15, 9) +
            line(1, 12, 23, 12, BLUE, 1).replace('/>', ' stroke-dasharray="2,1"/>'))


def windows(kind):
    if kind == 'cascade':
        return window(2.5, 2.5, 13, 11) + window(5.5, 6.5, 13, 11) + window(8.5, 10.5, 13, 11)
    if kind == 'horizontal':
        return window(2.5, 2.5, 19, 9) + window(2.5, 12.5, 19, 9)
    if kind == 'vertical':
        return window(2.5, 2.5, 9, 19) + window(12.5, 2.5, 9, 19)
    return window(1.5, 3.5, 10, 16) + window(12.5, 3.5, 10, 16, GREEN)


def split(horizontal=True):
    if horizontal:
        return window(2.5, 2.5, 19, 19) + line(2, 12, 22, 12, BLUE, 2)
    return window(2.5, 2.5, 19, 19) + line(12, 3, 12, 22, BLUE, 2)


def spotlight():
    return (rect(2.5, 2.5, 19, 19, '#555753', BLACK) + rect(3, 9, 18, 6, '#fce94f') +
            text_lines(5, 19, [11, 13], BLACK))


def drop_cap():
    return text('A', 2, 3, BLUE, 2) + text_lines(11, 21, [4, 7, 10], BLACK) + text_lines(3, 21, [15, 18, 21], BLACK)


def hline():
    return text_lines(3, 21, [4, 7], GREY) + line(2, 12, 22, 12, BLACK, 3) + text_lines(3, 21, [17, 20], GREY)


def brush():
    return (rect(12, 2, 8, 8, YELLOW, BROWN) + rect(14, 10, 4, 4, GREY) + line(16, 14, 16, 21, BROWN, 3, 'round') +
            poly([(2, 13), (9, 13), (9, 16), (2, 16)], BLUE))


def highlighter():
    return (poly([(6, 14), (15, 3), (20, 7), (11, 18)], YELLOW, BROWN) + poly([(6, 14), (11, 18), (7, 19), (4, 17)], BLACK) +
            line(2, 19.5, 4, 19.5, BLACK))


def font_color():
    return text('A', 6, 1, BLACK, 3)


def envelope():
    return rect(2.5, 5.5, 19, 13, '#ffffff', BLACK) + '<polyline points="2.5,5.5 12,13 21.5,5.5" fill="none" stroke="%s"/>' % BLACK


def magnifier():
    return circle(10, 10, 6, '#dbeafc', BLACK, 2) + line(14.5, 14.5, 21, 21, BROWN, 3, 'round')


def clock():
    return circle(12, 12, 9.5, '#ffffff', BLACK) + line(12, 12, 12, 6, BLACK, 1.5) + line(12, 12, 16, 13, BLACK, 1.5)


def calendar():
    return (rect(3.5, 4.5, 17, 16, '#ffffff', BLACK) + rect(3.5, 4.5, 17, 4, RED) +
            ''.join(rect(6 + 4 * c, 11 + 3 * r, 2, 2, GREY) for r in range(3) for c in range(3)))


def arrows_sort(descending):
    letters = 'ZA' if descending else 'AZ'
    return (text(letters[0], 3, 2, BLACK, 2) + text(letters[1], 3, 13, BLACK, 2) + line(17, 3, 17, 21, BLUE, 2) +
            (poly([(13, 17), (17, 22), (21, 17)], BLUE)))


def case_change():
    return text('A', 1, 6, BLACK, 3) + text('a', 12, 9, BLUE, 2)


def join_split(join):
    out = text_lines(3, 21, [4, 7], BLACK) + text_lines(3, 21, [17, 20], BLACK)
    if join:
        return out + poly([(8, 9), (16, 9), (12, 14)], BLUE)
    return out + line(3, 12, 21, 12, BLUE).replace('/>', ' stroke-dasharray="2,2"/>')


def duplicate():
    return rect(2.5, 2.5, 12, 12, '#dbeafc', BLUE) + rect(9.5, 9.5, 12, 12, '#dbeafc', BLUE)


def selection(inverted=False):
    frame = rect(2.5, 4.5, 19, 15, '#c4dcf5' if not inverted else '#ffffff', BLUE).replace('/>', ' stroke-dasharray="2,1"/>')
    inner = rect(7, 9, 10, 6, '#ffffff' if not inverted else '#c4dcf5')
    return frame + inner


def more_selections():
    return (rect(2, 4, 12, 3, '#c4dcf5') + rect(8, 10, 14, 3, '#c4dcf5') + rect(4, 16, 10, 3, '#c4dcf5') +
            text_lines(2, 22, [5, 11, 17], BLACK))


def clipboard(color=BROWN):
    return (rect(4.5, 3.5, 15, 19, '#e9b96e', color) + rect(8.5, 1.5, 7, 4, GREY, BLACK) +
            rect(7, 7, 10, 13, '#ffffff') + text_lines(8, 16, [9, 11, 13, 15], GREY))


def sheet_stack():
    return page(7.5, 1.5, 13, 17) + page(3.5, 5.5, 13, 17)


def orientation():
    return page(2.5, 6.5, 19, 13) + line(6, 3, 18, 3, BLUE) + poly([(16, 1), (19, 3), (16, 5)], BLUE)


def backup():
    return page() + circle(12, 14, 5, '#ffffff', GREEN, 2) + poly([(13, 7), (17, 9), (13, 11)], GREEN)


def book():
    return (poly([(12, 5), (3, 3), (3, 19), (12, 21)], '#dbeafc', BLUE) +
            poly([(12, 5), (21, 3), (21, 19), (12, 21)], '#ffffff', BLUE))


def globe():
    return (circle(12, 12, 9.5, '#729fcf', BLUE) + '<ellipse cx="12" cy="12" rx="4" ry="9.5" fill="none" stroke="%s"/>' % LIGHT +
            line(2.5, 12, 21.5, 12, LIGHT))


def gridlines():
    return table(3, 3, 2.5, 3.5, 19, 17, 'none').replace('stroke="%s"' % BLACK, 'stroke="%s" stroke-dasharray="1,1"' % BLUE)


def cells_merge(merge):
    out = rect(2.5, 6.5, 19, 11, '#ffffff', BLACK)
    if merge:
        return out + poly([(4, 12), (8, 9), (8, 15)], BLUE) + poly([(20, 12), (16, 9), (16, 15)], BLUE)
    return out + line(12, 6.5, 12, 17.5, BLACK) + poly([(3, 12), (7, 9), (7, 15)], BLUE) + poly([(21, 12), (17, 9), (17, 15)], BLUE)


def distribute(columns_):
    if columns_:
        return table(1, 4, 2.5, 6.5, 19, 11, 'none') + line(3, 20.5, 21, 20.5, BLUE) + poly([(3, 20.5), (6, 18.5), (6, 22.5)], BLUE) + poly([(21, 20.5), (18, 18.5), (18, 22.5)], BLUE)
    return table(4, 1, 6.5, 2.5, 11, 19, 'none') + line(20.5, 3, 20.5, 21, BLUE) + poly([(20.5, 3), (18.5, 6), (22.5, 6)], BLUE) + poly([(20.5, 21), (18.5, 18), (22.5, 18)], BLUE)


def shading():
    return table(3, 3, 2.5, 3.5, 19, 17, 'none') + rect(9, 9.5, 6, 5, ORANGE)


def cell_align(row, col):
    out = rect(2.5, 2.5, 19, 19, '#ffffff', GREY)
    x, y = 5 + 5 * col, 5 + 5 * row
    return out + line(x, y + .5, x + 5, y + .5, BLACK, 2) + line(x, y + 3.5, x + 5, y + 3.5, BLACK, 2)


def layer_order(front):
    back = rect(2.5, 2.5, 12, 12, '#babdb6', BLACK)
    fore = rect(9.5, 9.5, 12, 12, '#729fcf', BLUE)
    return back + fore if front else fore + back


def quality():
    return picture() + ''.join(rect(3 + 4 * i, 15, 2, 2, '#ffffff') for i in range(5))


def drop_down_arrow():
    # Arrow parts show only the left 9 / 24 of their cell.
    return poly([(1.5, 10), (7.5, 10), (4.5, 13)], BLACK)


def scroll_arrow(direction):
    shapes = {'back': [(14, 6), (8, 12), (14, 18)], 'forward': [(10, 6), (16, 12), (10, 18)],
              'up': [(6, 14), (12, 8), (18, 14)], 'down': [(6, 10), (12, 16), (18, 10)]}
    return poly(shapes[direction], BLACK)


def separator():
    # Separators show only the left 9 / 24 of their cell.
    return line(4.5, 2, 4.5, 22, GREY)


def row_break():
    return '<polyline points="18,4 18,14 6,14" fill="none" stroke="%s" stroke-width="2"/>' % GREY + poly([(8, 10), (3, 14), (8, 18)], GREY)


def page_numbers(total=False):
    return page() + text('#' if not total else '##', 7 if not total else 6, 15, BLUE) + text_lines(7, 17, [5, 7, 9])


def field():
    return rect(2.5, 7.5, 19, 9, '#d3d7cf', GREY) + text('a', 5, 9, BLACK) + text_lines(9, 19, [12], BLACK)


def toc():
    return page() + ''.join(line(7, y + .5, 12, y + .5, BLACK) + line(13, y + .5, 15, y + .5, GREY).replace('/>', ' stroke-dasharray="1,1"/>') + rect(16, y, 1, 1, BLACK) for y in (5, 8, 11, 14, 17))


def index():
    return page() + text('A', 7, 4, BLUE) + text_lines(7, 16, [11, 13]) + text('B', 7, 15, BLUE)


def address():
    return (rect(3.5, 3.5, 17, 17, '#ffffff', BLACK) + circle(9, 10, 3, '#babdb6') +
            poly([(5, 17), (7, 14), (11, 14), (13, 17)], '#babdb6') + text_lines(14, 18, [9, 12, 15]))


def project():
    return rect(2.5, 6.5, 19, 14, '#e9b96e', BROWN) + poly([(2.5, 6.5), (9, 6.5), (11, 4.5), (2.5, 4.5)], '#e9b96e', BROWN) + page(9.5, 9.5, 8, 10)


def favorite():
    pts = []
    import math
    for i in range(10):
        r = 9.5 if i % 2 == 0 else 4
        a = math.pi / 2 + i * math.pi / 5
        pts.append((round(12 + r * math.cos(a), 1), round(12.5 - r * math.sin(a), 1)))
    return poly(pts, YELLOW, BROWN)


def board():
    return window(2.5, 2.5, 19, 19) + rect(15, 6.5, 6, 15, '#dbeafc') + line(15, 6.5, 15, 21, BLUE)


def margins():
    return page(3.5, 1.5, 17, 21) + rect(6.5, 4.5, 11, 15, 'none', BLUE).replace('/>', ' stroke-dasharray="1,1"/>')


def white_space():
    return page(4.5, 1.5, 15, 8) + page(4.5, 14.5, 15, 8) + poly([(9, 11), (15, 11), (12, 13.5)], BLUE) + poly([(9, 13), (15, 13), (12, 10.5)], BLUE)


def sync_scroll():
    return window(1.5, 3.5, 10, 16) + window(12.5, 3.5, 10, 16, GREEN) + line(6.5, 10, 6.5, 17, BLUE, 2) + line(17.5, 10, 17.5, 17, BLUE, 2)


def language():
    return globe() + rect(11.5, 12.5, 11, 9, '#ffffff', BLACK) + text('ab', 13, 14, BLACK)


def hyphen():
    return text('ab', 1, 4, BLACK, 2) + text('-', 16, 4, RED, 2) + text('c', 6, 15, BLACK, 2)


def thesaurus():
    return book() + text('A', 5, 8, BLACK) + text('B', 15, 8, BLACK)


def word_count():
    return text('123', 1, 6, BLUE, 2) + text_lines(2, 22, [19], BLACK)


def show_hide():
    return text_lines(3, 21, [5, 9, 13, 17], '#babdb6') + '<ellipse cx="12" cy="12" rx="9" ry="5" fill="#ffffff" stroke="%s"/>' % BLACK + circle(12, 12, 2.5, BLACK)


def same_as_previous():
    return header_footer('header') + chain_small()


def chain_small():
    return (rect(11, 15, 6, 4, 'none', BLUE, 1.5).replace('/>', ' rx="2"/>') +
            rect(15, 15, 6, 4, 'none', BLUE, 1.5).replace('/>', ' rx="2"/>'))


def swap():
    return poly([(3, 8), (8, 4), (8, 6), (18, 6), (18, 10), (8, 10), (8, 12)], BLUE) + poly([(21, 16), (16, 12), (16, 14), (6, 14), (6, 18), (16, 18), (16, 20)], GREEN)


def ebook():
    return rect(4.5, 1.5, 15, 21, BLACK) + rect(6.5, 3.5, 11, 15, '#ffffff') + text_lines(8, 16, [6, 8, 10, 12, 14]) + circle(12, 20.5, 1, GREY)


def web_page():
    return window(2.5, 3.5, 19, 17) + globe_small()


def globe_small():
    return circle(16, 15, 5, '#729fcf', BLUE) + line(11, 15, 21, 15, LIGHT) + line(16, 10, 16, 20, LIGHT)


def batch():
    return sheet_stack() + poly([(14, 12), (21, 17), (14, 22)], GREEN)


def vavi():
    return rect(3.5, 4.5, 17, 15, '#ad7fa8', PURPLE).replace('/>', ' rx="2"/>') + page(7.5, 7.5, 9, 10)


def zorida(state=''):
    return clipboard(PURPLE if state != 'collect' else RED)


def options():
    return (circle(12, 12, 6, '#babdb6', BLACK, 2) + circle(12, 12, 2.5, '#ffffff', BLACK) +
            ''.join(rect(11, 1, 2, 4, BLACK).replace('/>', ' transform="rotate(%d 12 12)"/>' % a) for a in range(0, 360, 45)))


def password_eye():
    return '<ellipse cx="10" cy="8" rx="8" ry="5" fill="#ffffff" stroke="%s"/>' % BLACK + circle(10, 8, 2.5, BLACK)


def border_preset(layout, preset):
    """The table dialog's border buttons: a layout of 1, 2 rows, 2 columns or 2 x 2 cells with
    no, inside, outside or all borders, on a 15-pixel picture."""
    out = [rect(.5, .5, 14, 14, '#ffffff', '#babdb6').replace('/>', ' stroke-dasharray="1,1"/>')]
    inside_h = layout in ('rows', 'grid')
    inside_v = layout in ('cols', 'grid')
    if preset in ('outside', 'all'):
        out.append(rect(.5, .5, 14, 14, 'none', BLACK))
    inside = preset in ('inside', 'all')
    dotted = ' stroke-dasharray="1,1"/>'
    if inside_h:
        out.append(line(.5, 7.5, 14.5, 7.5, BLACK) if inside else line(.5, 7.5, 14.5, 7.5, '#babdb6').replace('/>', dotted))
    if inside_v:
        out.append(line(7.5, .5, 7.5, 14.5, BLACK) if inside else line(7.5, .5, 7.5, 14.5, '#babdb6').replace('/>', dotted))
    return ''.join(out)


def badge(kind, color=None):
    """A mark in the lower right corner over a white disc."""
    disc = circle(18, 18, 5.5, '#ffffff', GREY, .5)
    shapes = {
        'plus': rect(17, 14, 2, 8, GREEN) + rect(14, 17, 8, 2, GREEN),
        'minus': rect(14, 17, 8, 2, RED),
        'cross': line(15, 15, 21, 21, RED, 2) + line(21, 15, 15, 21, RED, 2),
        'check': '<polyline points="14.5,18 17,20.5 21.5,15" fill="none" stroke="%s" stroke-width="2"/>' % GREEN,
        'up': poly([(18, 14), (22, 19), (14, 19)], BLUE) + rect(17, 19, 2, 3, BLUE),
        'down': poly([(18, 22), (22, 17), (14, 17)], BLUE) + rect(17, 14, 2, 3, BLUE),
        'left': poly([(14, 18), (19, 14), (19, 22)], BLUE) + rect(19, 17, 3, 2, BLUE),
        'right': poly([(22, 18), (17, 14), (17, 22)], BLUE) + rect(14, 17, 3, 2, BLUE),
        'refresh': circle(18, 18, 3.5, 'none', GREEN, 1.5) + poly([(20, 13), (23, 16), (19, 17)], GREEN),
        'select': rect(14.5, 14.5, 7, 7, '#c4dcf5', BLUE).replace('/>', ' stroke-dasharray="1,1"/>'),
        'copy': rect(13.5, 13.5, 5, 5, '#ffffff', BLUE) + rect(16.5, 16.5, 5, 5, '#ffffff', BLUE),
        'pencil': poly([(14, 22), (15, 19), (20, 14), (22, 16), (17, 21)], ORANGE, BROWN),
        'gear': circle(18, 18, 3.5, '#babdb6', BLACK, 1.5) + circle(18, 18, 1, '#ffffff'),
        'off': circle(18, 18, 4, 'none', RED, 1.5) + line(15, 21, 21, 15, RED, 1.5),
        'star': poly([(18, 13.5), (19.3, 16.5), (22.5, 16.8), (20, 19), (20.8, 22.3), (18, 20.5), (15.2, 22.3), (16, 19), (13.5, 16.8), (16.7, 16.5)], YELLOW, BROWN),
        'lock': rect(14.5, 17.5, 7, 5, YELLOW, BROWN) + rect(15.5, 13.5, 5, 5, 'none', BLACK),
        'clip': clipboard_badge(),
        'zip': rect(14.5, 13.5, 7, 9, '#e9b96e', BROWN) + rect(17, 14, 2, 7, BLACK).replace('/>', ' stroke-dasharray="1,1"/>'),
        'mail': rect(13.5, 15.5, 9, 6, '#ffffff', BLACK) + '<polyline points="13.5,15.5 18,19 22.5,15.5" fill="none" stroke="%s"/>' % BLACK,
        'find': circle(17, 17, 3, '#dbeafc', BLACK, 1.5) + line(19, 19, 22.5, 22.5, BROWN, 2),
        'template': rect(14.5, 13.5, 7, 9, '#fce94f', BROWN),
        'all': text('A', 16, 15, BLUE),
        'next': poly([(15, 14), (21, 18), (15, 22)], BLUE),
        'previous': poly([(21, 14), (15, 18), (21, 22)], BLUE),
        'swap': poly([(14, 16), (17, 13.5), (17, 18.5)], BLUE) + poly([(22, 20), (19, 17.5), (19, 22.5)], GREEN),
        'list': ''.join(rect(14, 14 + 3 * i, 1.5, 1.5, BLUE) + line(16.5, 14.7 + 3 * i, 22, 14.7 + 3 * i, BLACK) for i in range(3)),
        'link': rect(13, 16, 5, 4, 'none', BLUE, 1.5).replace('/>', ' rx="2"/>') + rect(17, 16, 5, 4, 'none', BLUE, 1.5).replace('/>', ' rx="2"/>'),
        'header': rect(13.5, 13.5, 9, 9, '#ffffff', BLACK) + rect(14, 14, 8, 2, YELLOW),
        'font': text('A', 16, 15, BLACK),
        'paragraph': text('P', 16, 15, BLUE),
        'number': text('1', 16, 15, BLUE),
        'convert': poly([(14, 16), (19, 16), (19, 14), (22, 18), (19, 22), (19, 20), (14, 20)], ORANGE),
    }
    return disc + shapes[kind]


def clipboard_badge():
    return rect(14.5, 13.5, 7, 9, '#e9b96e', BROWN) + rect(16, 15, 4, 6, '#ffffff')


def badge_level():
    return circle(18, 18, 5.5, '#ffffff', GREY, .5) + line(15, 16, 21, 16, BLUE) + line(17, 19, 21, 19, BLUE, 2) + line(19, 22, 21, 22, BLUE)


def badge_ref():
    return circle(18, 18, 5.5, '#ffffff', GREY, .5) + text('1', 16, 15, RED)


def hand():
    return (rect(7, 9, 11, 10, '#fcaf3e', BROWN).replace('/>', ' rx="3"/>') + ''.join(rect(7 + 3 * i, 3 + (i % 2), 2.5, 8, '#fcaf3e', BROWN) for i in range(4)) +
            rect(3, 11, 5, 2.5, '#fcaf3e', BROWN))


DRAWN = {}


def drawn(name, body):
    """Registers a drawn picture and gives its layer path; an empty body names one drawn before."""
    if body:
        if DRAWN.get(name, body) != body:
            raise SystemExit('two pictures named ' + name)
        DRAWN[name] = body
    elif name not in DRAWN:
        raise SystemExit('no picture named ' + name)
    return 'drawn/%s.svg' % name


# ---------------------------------------------------------------------------------------------
# The images. Each entry: command id, then its layers: "t:<category>/<name>" a Tango picture,
# any other text the name of a drawn picture made by the function given with it.

def D(name, body):
    return drawn(name, body)


def B(kind):
    return drawn('badge-' + kind, badge(kind))


DOC = 't:actions/document-new'
OPEN = 't:actions/document-open'
SAVE = 't:actions/document-save'
SAVE_AS = 't:actions/document-save-as'
PRINT = 't:actions/document-print'
PREVIEW = 't:actions/document-print-preview'
PROPS = 't:actions/document-properties'
CUT = 't:actions/edit-cut'
COPY = 't:actions/edit-copy'
PASTE = 't:actions/edit-paste'
DELETE = 't:actions/edit-delete'
FIND = 't:actions/edit-find'
REPLACE = 't:actions/edit-find-replace'
UNDO = 't:actions/edit-undo'
REDO = 't:actions/edit-redo'
SELECT_ALL = 't:actions/edit-select-all'
BOLD = 't:actions/format-text-bold'
ITALIC = 't:actions/format-text-italic'
UNDERLINE = 't:actions/format-text-underline'
STRIKE = 't:actions/format-text-strikethrough'
MAIL = 't:actions/mail-message-new'
BACK = 't:actions/go-previous'
FORWARD = 't:actions/go-next'
JUMP = 't:actions/go-jump'
REFRESH = 't:actions/view-refresh'
FULL = 't:actions/view-fullscreen'
EXIT = 't:actions/system-log-out'
LOCK = 't:actions/system-lock-screen'
INFO = 't:status/dialog-information'
CHARMAP = 't:apps/accessories-character-map'
FONTS = 't:apps/preferences-desktop-font'
SOUND = 't:apps/preferences-desktop-multimedia'
SHORTCUTS = 't:apps/preferences-desktop-keyboard-shortcuts'
SYSTEM = 't:categories/preferences-system'
DESKTOP = 't:categories/preferences-desktop'
HELP = 't:apps/help-browser'
WEB = 't:apps/internet-web-browser'
ADDRESS_BOOK = 't:mimetypes/x-office-address-book'
TEXT_DOC = 't:mimetypes/x-office-document'
TEMPLATE = 't:mimetypes/x-office-document-template'
IMAGE = 't:mimetypes/image-x-generic'
UPDATE = 't:status/software-update-available'
FAVORITE = 't:emblems/emblem-favorite'
INDENT_MORE = 't:actions/format-indent-more'
INDENT_LESS = 't:actions/format-indent-less'
CALC = 't:apps/accessories-calculator'

# Pictures used by several entries.
PAGE = D('page', page())
LINES = D('doc-lines', doc_lines())
TABLE = D('table', table())
PIC = D('picture', picture())
LINK = D('hyperlink', chain())
FLAG = D('bookmark', flag())
TOC = D('toc', toc())
INDEX = D('index', index())
HF = D('header-footer', header_footer('both'))
FOOT = D('footnote', note('foot'))
END = D('endnote', note('end'))
HLINE = D('hline', hline())
SECTION = D('section-break', section_break())
DROPCAP = D('drop-cap', drop_cap())
BULLET = D('bullets', bullets('bullet'))
NUMBER = D('numbering', bullets('number'))
MULTI = D('multilevel', bullets('multi'))
PARA = D('pilcrow', pilcrow())
FONT_A = D('font', letter('A', BLACK, None, 2, 4))
VAVI = D('vavi', vavi())
ZORIDA = D('zorida', zorida())
PROJECT = D('project', project())
FIELD = D('field', field())
STYLE = D('style', letter('A', BLUE, 3, 4, 3) + text_lines(15, 22, [6, 10, 14, 18], BLACK))
SELECTION = D('selection', selection())
CLIP = D('clipboard', clipboard())

IMAGES = [
    # File.
    (100, [DOC]), (105, [DOC, B('template')]), (120, [OPEN]), (123, [D('backup', backup())]),
    (125, [TEMPLATE]), (140, [TEXT_DOC, B('cross')]), (160, [D('close-all', sheet_stack()), B('cross')]),
    (180, [SAVE]), (200, [SAVE_AS]), (202, [SAVE, B('zip')]),
    (220, [D('save-all', sheet_stack()), B('down')]),
    (230, [D('web-page', web_page())]), (231, [D('ebook', ebook())]), (233, [D('batch', batch())]),
    (240, [PROPS]), (260, [D('margins', margins()), B('gear')]), (265, [D('orientation', orientation())]), (280, [PRINT]),
    (290, [PREVIEW]), (300, [MAIL]),
    (360, [EXIT]), (1000, [DOC, D('label-rtf', text('RTF', 6, 17, BLUE))]), (1001, [DOC, D('label-doc', text('DOC', 6, 17, BLUE))]),
    (1002, [DOC, D('label-docx', text('DOCX', 4, 17, BLUE))]), (1004, [DOC, B('lock')]), (1006, [DOC, D('label-txt', text('TXT', 6, 17, GREY))]),
    (1200, [D('envelope', envelope())]), (1245, [FAVORITE]), (1260, [FAVORITE, B('plus')]),
    (1311, [PROJECT, B('plus')]), (1312, [PROJECT, B('up')]), (1313, [PROJECT, B('down')]), (1314, [PROJECT, B('pencil')]),
    (1315, [PROJECT, B('cross')]), (1316, [PROJECT, B('off')]), (12310, [D('shrink-pages', sheet_stack()), B('minus')]),
    # Edit.
    (3200, [DELETE]), (3220, [D('backspace', poly([(2, 12), (8, 5), (22, 5), (22, 19), (8, 19)], '#ffffff', BLACK)), B('cross')]),
    (3340, [COPY]), (3360, [PASTE]), (3380, [PASTE, B('paragraph')]),
    (3400, [PASTE, B('star')]), (3420, [CUT]), (3440, [ZORIDA, B('plus')]), (3445, [ZORIDA, D('cut-badge', circle(18, 18, 5.5, '#ffffff', GREY, .5) + circle(16, 20, 1.5, 'none', BLACK) + circle(20, 20, 1.5, 'none', BLACK) + line(16, 14, 20, 19, BLACK) + line(20, 14, 16, 19, BLACK))]),
    (3460, [ZORIDA, B('cross')]), (3480, [ZORIDA, B('down')]), (3485, [ZORIDA, B('check')]),
    (3500, [D('duplicate', duplicate())]), (3510, [D('brush-copy', brush()), B('copy')]), (3511, [D('brush-paste', brush()), B('clip')]),
    (3605, [IMAGE, B('star')]), (3640, [FIND]), (3641, [REPLACE]), (3645, [FIND, B('next')]), (3646, [REPLACE, B('next')]),
    (3648, [REPLACE, B('all')]),
    (3680, [SAVE_AS, B('select')]), (3700, [PIC, B('down')]),
    (3720, [D('overwrite', rect(2.5, 6.5, 19, 11, '#ffffff', BLACK) + text('INS', 6, 10, BLUE))]), (3740, [SELECT_ALL]),
    (3745, [D('invert-selection', selection(True))]), (3760, [D('select-word', rect(4, 7, 16, 10, '#c4dcf5') + text('ab', 6, 9, BLACK, 2))]),
    (3780, [D('select-line', text_lines(2, 22, [6, 18], GREY) + rect(2, 10, 20, 5, '#c4dcf5') + line(3, 12.5, 21, 12.5, BLACK, 2))]),
    (3785, [D('select-sentence', rect(2, 8, 20, 8, '#c4dcf5') + text_lines(3, 21, [10, 13], BLACK))]),
    (3800, [D('select-paragraph', rect(2, 3, 20, 14, '#c4dcf5') + text_lines(3, 21, [5, 8, 11, 14], BLACK) + text_lines(3, 21, [20], GREY))]),
    (3805, [PAGE, B('select')]), (3810, [SECTION, B('select')]), (3840, [UNDO]), (3860, [REDO]),
    (3880, [UNDO, B('all')]), (3900, [REDO, B('all')]), (3920, [D('join-paragraphs', join_split(True))]),
    (3925, [D('split-paragraphs', join_split(False))]), (3930, [D('sort-ascending', arrows_sort(False))]), (3931, [D('sort-descending', arrows_sort(True))]),
    (3935, [D('paragraphs-up', text_lines(2, 14, [6, 10, 14, 18], BLACK)), B('up')]), (3936, [D('paragraphs-down', text_lines(2, 14, [6, 10, 14, 18], BLACK)), B('down')]),
    (3980, [D('uppercase', letter('AB', BLACK, None, 7, 3))]),
    (4000, [D('lowercase', letter('ab', BLACK, None, 7, 3))]), (4020, [D('invert-case', text('a', 2, 7, BLACK, 3) + text('B', 13, 7, BLACK, 3))]),
    (4025, [D('sentence-case', text('A', 2, 7, BLACK, 3) + text('b', 13, 7, BLACK, 3))]), (4030, [D('heading-case', text('A', 1, 7, BLACK, 3) + text('a', 9, 10, BLACK, 2) + text('A', 17, 7, BLUE, 2))]),
    (4040, [D('change-case', case_change())]), (4120, [CALC]),
    (4240, [D('repetition', text('ab', 1, 4, BLACK, 2) + text('ab', 5, 14, RED, 2))]), (4241, [D('long-sentence', text_lines(2, 22, [5, 8, 11, 14], BLACK) + line(2, 17.5, 22, 17.5, RED, 2))]),
    (4500, [JUMP]), (4510, [FLAG, B('previous')]), (4511, [FLAG, B('next')]), (4530, [FLAG, B('right')]), (4531, [FLAG]),
    (4532, [FLAG, B('pencil')]), (4533, [FLAG, B('cross')]), (4534, [FLAG, D('badge-az', circle(18, 18, 5.5, '#ffffff', GREY, .5) + text('A', 13, 14, BLACK) + text('Z', 17, 18, BLACK))]),
    (5250, [VAVI, B('plus')]), (6400, [ZORIDA]), (8050, [D('more-selections', more_selections())]),
    # Font.
    (212100, [FONTS]), (212200, [D('font-size', text('A', 2, 10, BLACK, 2) + text('A', 10, 4, BLACK, 3))]),
    (12000, [FONT_A, B('gear')]), (12020, [FONT_A, B('copy')]), (12040, [FONT_A, B('clip')]),
    (12120, [BOLD]), (12140, [ITALIC]), (12150, [D('underline-color', letter('U', BLACK, None, 2, 3) + line(3, 20.5, 21, 20.5, RED, 3))]),
    (12160, [UNDERLINE]), (12161, [D('words-underline', text('a', 2, 6, BLACK, 2) + text('b', 14, 6, BLACK, 2) + line(2, 19.5, 8, 19.5, BLACK, 2) + line(14, 19.5, 20, 19.5, BLACK, 2))]),
    (12162, [D('double-underline', letter('U', BLACK, None, 2, 3) + line(3, 18.5, 21, 18.5, BLACK) + line(3, 21.5, 21, 21.5, BLACK))]),
    (12166, [D('wave-underline', letter('U', BLACK, None, 2, 3) + '<polyline points="3,21 6,19 9,21 12,19 15,21 18,19 21,21" fill="none" stroke="%s"/>' % RED)]),
    (12170, [STRIKE]), (12171, [D('double-strike', letter('S', BLACK, None, 4, 3) + line(3, 9.5, 21, 9.5, RED) + line(3, 13.5, 21, 13.5, RED))]),
    (12180, [D('superscript', text('x', 2, 9, BLACK, 3) + text('2', 15, 2, BLUE, 2))]), (12200, [D('subscript', text('x', 2, 3, BLACK, 3) + text('2', 15, 13, BLUE, 2))]),
    (12210, [D('small-caps', text('A', 1, 5, BLACK, 3) + text('A', 13, 11, BLACK, 2))]), (12215, [D('all-caps', letter('AA', BLACK, None, 7, 3))]),
    (12220, [D('shrink-font', text('A', 2, 7, BLACK, 3) + text('-', 14, 7, RED, 2))]), (12240, [D('grow-font', text('A', 2, 7, BLACK, 3) + text('+', 14, 7, GREEN, 2))]),
    (12285, [D('text-shadow', text('A', 8, 6, '#babdb6', 3) + text('A', 6, 4, BLACK, 3))]),
    (12320, [FONT_A, B('refresh')]), (12340, [D('compress-text', text('AB', 6, 7, BLACK, 2) + poly([(1, 12), (4, 9), (4, 15)], BLUE) + poly([(23, 12), (20, 9), (20, 15)], BLUE))]),
    (12360, [D('expand-text', text('A', 3, 7, BLACK, 2) + text('B', 15, 7, BLACK, 2) + poly([(9, 12), (12, 9), (12, 15)], BLUE) + poly([(15, 12), (12, 9), (12, 15)], BLUE))]),
    (12380, [D('offset-up', text('x', 2, 9, BLACK, 3) + text('x', 14, 4, BLACK, 2)), B('up')]), (12400, [D('offset-down', text('x', 2, 5, BLACK, 3) + text('x', 14, 10, BLACK, 2)), B('down')]),
    (12440, [D('language', language())]), (12445, [D('language-default', language()), B('check')]),
    (702, [D('format-brush', brush())]), (704, [D('highlight', highlighter())]), (705, [D('font-color', font_color())]), (706, [D('format-picker', brush()), B('find')]),
    # Paragraph.
    (209050, [STYLE]),
    (9000, [PARA]), (9020, [PARA, B('copy')]), (9040, [PARA, B('clip')]), (9080, [D('align-left', align('left'))]), (9081, [D('align-center', align('center'))]),
    (9082, [D('align-right', align('right'))]), (9083, [D('justify', align('justify'))]), (9100, [INDENT_MORE]), (9120, [INDENT_LESS]),
    (9140, [D('first-line-outdent-more', text_lines(2, 22, [8, 12, 16], BLACK) + line(2, 4.5, 16, 4.5, BLACK, 2)), B('left')]),
    (9160, [D('first-line-outdent-less', text_lines(2, 22, [8, 12, 16], BLACK) + line(6, 4.5, 22, 4.5, BLACK, 2)), B('right')]),
    (9170, [D('first-line-indent', line(8, 4.5, 22, 4.5, BLACK, 2) + text_lines(2, 22, [8, 12, 16, 20], BLACK))]),
    (9180, [D('spacing-1', spacing(3))]), (9200, [D('spacing-15', spacing(4.5))]), (9220, [D('spacing-2', spacing(6))]),
    (9235, [D('space-before-after', text_lines(3, 21, [3, 21], GREY) + text_lines(3, 21, [9, 12, 15], BLACK) + line(12, 4, 12, 7, BLUE) + line(12, 17, 12, 20, BLUE))]),
    (9240, [D('space-before', text_lines(3, 21, [3], GREY) + text_lines(3, 21, [11, 14, 17], BLACK)), B('up')]),
    (9243, [D('space-after', text_lines(3, 21, [4, 7, 10], BLACK) + text_lines(3, 21, [20], GREY)), B('down')]),
    (9260, [PARA, B('refresh')]), (9270, [D('keep-with-next', text_lines(3, 21, [4, 7], BLACK) + text_lines(3, 21, [17, 20], BLACK) + chain_small().replace('15', '10'))]),
    (9271, [D('keep-lines-together', text_lines(3, 21, [5, 9, 13, 17], BLACK) + line(2, 3, 2, 19, BLUE, 2))]),
    (9272, [D('page-break-before', page(4.5, 6.5, 15, 16) + line(1, 3.5, 23, 3.5, BLUE).replace('/>', ' stroke-dasharray="2,1"/>'))]),
    (9273, [D('widow-control', text_lines(3, 21, [3], BLACK) + line(1, 6.5, 23, 6.5, GREY).replace('/>', ' stroke-dasharray="2,1"/>') + text_lines(3, 21, [10, 13, 16], BLACK)), B('check')]),
    (9280, [D('tabs', ruler() + poly([(6, 17), (6, 21), (10, 21)], BLACK) + poly([(16, 17), (12, 21), (20, 21)], BLACK))]),
    (9285, [D('borders-shading', rect(3.5, 3.5, 17, 17, '#fce94f', BLACK, 2) + text_lines(6, 18, [8, 12, 16], BLACK))]),
    (9300, [STYLE, B('gear')]), (9310, [STYLE, B('refresh')]), (9315, [STYLE, B('list')]), (9320, [BULLET]), (9321, [NUMBER]), (9322, [MULTI]),
    (9330, [BULLET, B('select')]), (9332, [BULLET, B('pencil')]), (9334, [BULLET, B('gear')]), (9335, [BULLET, B('cross')]),
    (9340, [BULLET, B('left')]), (9341, [BULLET, B('right')]), (9342, [NUMBER, B('left')]), (9343, [NUMBER, B('right')]),
    (9350, [NUMBER, D('badge-one', circle(18, 18, 5.5, '#ffffff', GREY, .5) + text('1', 16, 15, GREEN))]), (9351, [NUMBER, B('next')]),
    (9370, [BULLET, B('minus')]), (9371, [BULLET, B('plus')]), (9372, [NUMBER, B('minus')]), (9373, [NUMBER, B('plus')]),
    (9380, [BULLET, B('convert')]), (9381, [NUMBER, B('convert')]), (9530, [D('bullet-symbol', circle(12, 12, 6, BLUE)), B('star')]),
    (9531, [D('bullet-picture', picture()), B('list')]), (9532, [D('bullet-to-clipboard', circle(9, 9, 6, BLUE)), B('clip')]),
    (9536, [NUMBER, B('cross')]), (9561, [NUMBER, B('gear')]), (9563, [NUMBER, B('select')]), (9564, [BULLET, D('badge-level', badge_level())]),
    (9565, [NUMBER, D('badge-level', badge_level())]), (9508, [BULLET, B('star')]),
    (9601, [STYLE, B('plus')]), (9610, [STYLE, B('cross')]), (9615, [STYLE, B('check')]), (9625, [STYLE, B('pencil')]),
    # Insert.
    (3001, [D('line-break', text_lines(3, 21, [5], BLACK) + '<polyline points="19,8 19,15 6,15" fill="none" stroke="%s" stroke-width="2"/>' % BLUE + poly([(8, 11), (3, 15), (8, 19)], BLUE))]),
    (3002, [D('page-break', page(4.5, 1.5, 15, 8) + page(4.5, 14.5, 15, 8) + line(1, 12, 23, 12, BLUE, 1.5))]),
    (3004, [D('copyright', circle(12, 12, 9.5, 'none', BLACK, 1.5) + text('C', 7, 4, BLACK, 3))]),
    (3005, [D('registered', circle(12, 12, 9.5, 'none', BLACK, 1.5) + text('R', 7, 4, BLACK, 3))]),
    (3006, [D('trademark', text('TM', 1, 4, BLACK, 3))]),
    (3010, [D('ellipsis', rect(3, 16, 3, 3, BLACK) + rect(10.5, 16, 3, 3, BLACK) + rect(18, 16, 3, 3, BLACK))]),
    (3011, [D('long-dash', rect(1, 11, 22, 2, BLACK))]), (3012, [D('short-dash', rect(5, 11, 14, 2, BLACK))]),
    (3022, [D('column-break', columns(2) + line(12, 1, 12, 23, BLUE).replace('/>', ' stroke-dasharray="2,1"/>'))]),
    (3520, [D('date-time', calendar()), D('clock-badge', circle(18, 18, 5.5, '#ffffff', BLACK) + line(18, 18, 18, 14.5, BLACK) + line(18, 18, 20.5, 18, BLACK))]),
    (3540, [D('date', calendar())]), (3560, [D('time', clock())]), (3570, [D('page-number', page_numbers())]), (3571, [D('page-count', page_numbers(True))]),
    (3580, [CHARMAP]), (3590, [HLINE]), (3595, [DROPCAP]), (3600, [PIC]), (3620, [TEXT_DOC, B('plus')]), (3630, [FIELD]),
    (4540, [LINK]), (4541, [LINK, B('pencil')]), (4545, [LINK, B('right')]), (4546, [BACK]), (4547, [FORWARD]),
    (4550, [LINK, B('select')]), (4555, [LINK, B('copy')]), (4560, [LINK, B('off')]), (4561, [LINK, B('convert')]), (4565, [LINK, B('cross')]),
    (4600, [TOC]), (4601, [TOC, B('pencil')]), (4620, [TOC, B('refresh')]), (4630, [TOC, B('number')]), (4640, [TOC, B('select')]),
    (4645, [TOC, B('copy')]), (4650, [TOC, B('off')]), (4655, [TOC, B('cross')]),
    (5000, [FIELD, B('refresh')]), (5050, [END, B('gear')]), (5051, [FOOT]), (5052, [END]),
    (5057, [END, B('convert')]), (5058, [FOOT, B('convert')]), (5059, [D('notes-both', note('foot') + text('I', 10, 6, RED)), B('swap')]), (5062, [FOOT, B('all')]), (5063, [FOOT, B('cross')]), (5064, [END, B('cross')]),
    (5065, [FOOT, B('right')]), (5066, [END, B('right')]), (5067, [FOOT, B('previous')]), (5068, [FOOT, B('next')]), (5069, [END, B('previous')]), (5070, [END, B('next')]),
    (5074, [FOOT, B('gear')]), (5075, [FOOT, B('swap')]), (5076, [END, B('swap')]), (5080, [FOOT, D('badge-ref', badge_ref())]), (5081, [END, D('badge-ref', badge_ref())]),
    (5085, [FOOT, B('select')]), (5086, [END, B('select')]), (5100, [D('addresses', address())]), (5105, [ADDRESS_BOOK]),
    (5200, [VAVI, B('down')]), (5215, [VAVI, B('gear')]),
    (5295, [INDEX]), (5300, [INDEX, B('plus')]), (5305, [INDEX, B('pencil')]), (5310, [INDEX, B('minus')]),
    (5330, [INDEX, B('gear')]), (5331, [INDEX, B('refresh')]), (5332, [INDEX, B('select')]), (5333, [INDEX, B('copy')]),
    (5334, [INDEX, B('off')]), (5335, [INDEX, B('cross')]),
    (5350, [LOCK]),
    (5800, [D('instances', more_selections()), B('find')]),
    (15600, [D('columns', columns(3))]), (15750, [D('page-numbers', page_numbers()), B('plus')]), (15700, [D('page-number-format', page_numbers()), B('gear')]),
    (15900, [TABLE]),
    # View.
    (6000, [D('formatting-marks', pilcrow(GREY))]), (6020, [D('margin-borders', margins())]), (6060, [D('hruler', ruler())]), (6065, [D('vruler', ruler(True))]),
    (6100, [D('document-bar', window(2.5, 2.5, 19, 19) + rect(4, 7, 6, 3, '#dbeafc', BLUE) + rect(11, 7, 6, 3, '#dbeafc', BLUE))]),
    (6140, [D('status-bar', window(2.5, 2.5, 19, 19) + rect(3, 18, 18, 3, '#d3d7cf'))]),
    (6170, [D('zoom-page-width', page(2.5, 4.5, 19, 15) + line(3, 12, 21, 12, BLUE) + poly([(3, 12), (6, 10), (6, 14)], BLUE) + poly([(21, 12), (18, 10), (18, 14)], BLUE))]),
    (6171, [D('zoom-text-width', text_lines(4, 20, [6, 9, 15, 18], BLACK) + line(3, 12, 21, 12, BLUE) + poly([(3, 12), (6, 10), (6, 14)], BLUE) + poly([(21, 12), (18, 10), (18, 14)], BLUE))]),
    (6172, [D('zoom-whole-page', page()), B('find')]), (6173, [D('zoom-two-pages', page(1.5, 3.5, 10, 16) + page(12.5, 3.5, 10, 16))]),
    (6174, [D('zoom-100', text('100', 1, 8, BLUE, 2))]),
    (6200, [D('zoom', magnifier()), B('gear')]),
    (6500, [D('control-board', board())]), (6570, [D('heading', text('H', 2, 3, BLUE, 2) + text_lines(10, 22, [5, 9], BLACK) + text_lines(2, 22, [16, 20], GREY)), B('cross')]),
    (6571, [D('heading-body', text('H', 2, 3, BLUE, 2) + text_lines(10, 22, [5, 9], BLACK) + text_lines(2, 22, [16, 20], BLACK)), B('cross')]),
    (6575, [D('heading', text('H', 2, 3, BLUE, 2) + text_lines(10, 22, [5, 9], BLACK) + text_lines(2, 22, [16, 20], GREY)), B('convert')]),
    (6582, [D('heading', ''), B('left')]), (6583, [D('heading', ''), B('right')]),
    (7000, [FULL]), (7200, [HF]), (7300, [D('document-text', show_hide())]), (7340, [D('same-as-previous', same_as_previous())]),
    (7350, [HF, B('swap')]), (7400, [HF, B('previous')]), (7401, [HF, B('next')]), (7410, [HF, B('cross')]),
    (8100, [D('draft-view', text_lines(3, 21, [4, 7, 10, 13, 16, 19], BLACK))]), (8101, [D('print-layout-view', page(3.5, 1.5, 17, 21) + text_lines(6, 18, [6, 9, 12, 15, 18], BLACK))]),
    (8102, [D('draft-wrap', text_lines(3, 21, [4, 7, 10, 13, 16, 19], BLACK) + line(21.5, 2, 21.5, 22, BLUE))]),
    (8110, [D('white-space', white_space())]), (8120, [D('spotlight', spotlight())]), (8121, [D('spotlight', ''), B('gear')]),
    (8125, [D('split', split())]), (8126, [D('split', ''), B('swap')]), (8127, [D('split', ''), B('gear')]),
    (8130, [D('split-vertical', split(False))]),
    (8139, [D('color-mode', rect(2.5, 2.5, 9, 19, '#ffffff', BLACK) + rect(12.5, 2.5, 9, 19, BLACK, BLACK)), B('refresh')]),
    (8140, [D('color-mode-light', rect(2.5, 2.5, 19, 19, '#ffffff', BLACK) + text_lines(5, 19, [7, 11, 15], BLACK))]),
    (8141, [D('color-mode-dark', rect(2.5, 2.5, 19, 19, BLACK, BLACK) + text_lines(5, 19, [7, 11, 15], LIGHT))]),
    (90000, [D('cascade', windows('cascade'))]), (90020, [D('tile-horizontal', windows('horizontal'))]), (90040, [D('tile-vertical', windows('vertical'))]),
    (90400, [D('side-by-side', windows('side'))]), (90401, [D('sync-scroll', sync_scroll())]), (90405, [D('side-by-side', ''), B('refresh')]),
    (90406, [D('side-by-side', ''), B('swap')]), (90407, [D('side-by-side', ''), B('cross')]),
    # Tools.
    (600, [D('word-count', word_count())]), (620, [DESKTOP, B('star')]), (640, [SYSTEM]), (641, [SOUND]), (642, [SHORTCUTS]), (643, [TEMPLATE, B('gear')]),
    (644, [D('status-bar', ''), B('gear')]), (646, [D('toolbars', window(2.5, 2.5, 19, 19) + rect(3, 6.5, 18, 3, '#d3d7cf')), B('gear')]), (701, [D('easy-hand', hand())]), (703, [D('magnifying-glass', magnifier() + circle(10, 10, 3, '#ffffff'))]),
    (800, [D('spellcheck', text('ABC', 1, 3, BLACK, 2) + '<polyline points="6,17 10,21 19,12" fill="none" stroke="%s" stroke-width="3"/>' % GREEN)]),
    (816, [D('spellcheck', ''), B('plus')]), (825, [D('spellcheck-typing', text('ab', 2, 3, BLACK, 2) + '<polyline points="2,18 5,16 8,18 11,16 14,18 17,16 20,18" fill="none" stroke="%s" stroke-width="1.5"/>' % RED), B('check')]),
    (828, [D('misspellings', text('ab', 2, 3, BLACK, 2) + '<polyline points="2,18 5,16 8,18 11,16 14,18 17,16 20,18" fill="none" stroke="%s" stroke-width="1.5"/>' % RED)]),
    (845, [D('misspellings', ''), B('next')]), (850, [D('autocorrect', text('ab', 2, 3, RED, 2) + text('AB', 2, 13, GREEN, 2))]), (860, [D('autocorrect', ''), B('gear')]),
    (863, [D('davaz-uvez', rect(2.5, 2.5, 19, 8, '#ffffff', BLACK) + text('ab', 4, 4, BLACK) + rect(2.5, 11.5, 19, 10, '#ffffe0', GREY) + text_lines(4, 18, [14, 18], BLUE))]),
    (870, [D('hyphenation', hyphen())]), (875, [D('hyphenation', ''), B('check')]), (880, [D('thesaurus', thesaurus())]),
    (890, [D('overused-words', text('ab', 1, 3, BLACK, 2) + text('ab', 1, 13, RED, 2) + text('3', 17, 8, BLUE, 2))]),
    (17001, [PARA, B('find')]), (17005, [D('compare-formatting', text('A', 1, 5, BLACK, 3) + text('A', 13, 5, BLUE, 3))]),
    # Document-specific bars.
    (15001, [PIC, B('gear')]), (15000, [PIC, B('pencil')]), (15045, [PIC, B('select')]), (15046, [PIC, B('copy')]), (15047, [PIC, B('cross')]), (15049, [D('picture-quality', quality())]),
    (15081, [D('wrap-inline', text_lines(2, 22, [4, 20], BLACK) + rect(4.5, 8.5, 8, 8, '#729fcf', BLUE) + line(14, 15.5, 22, 15.5, BLACK))]),
    (15082, [D('wrap-square', text_lines(2, 22, [4, 8, 12, 16, 20], BLACK) + rect(7.5, 7.5, 9, 9, '#729fcf', BLUE))]),
    (15083, [D('wrap-top-bottom', text_lines(2, 22, [3, 21], BLACK) + rect(6.5, 6.5, 11, 11, '#729fcf', BLUE))]),
    (15084, [D('wrap-behind', rect(6.5, 5.5, 11, 13, '#729fcf', BLUE) + text_lines(2, 22, [4, 8, 12, 16, 20], BLACK))]),
    (15085, [D('wrap-in-front', text_lines(2, 22, [4, 8, 12, 16, 20], BLACK) + rect(6.5, 5.5, 11, 13, '#729fcf', BLUE))]),
    (15086, [D('wrap-tight', text_lines(2, 22, [4, 8, 12, 16, 20], BLACK) + circle(12, 12, 6, '#729fcf', BLUE))]),
    (15087, [D('wrap-through', text_lines(2, 22, [4, 8, 16, 20], BLACK) + circle(12, 12, 6, '#729fcf', BLUE) + line(2, 12.5, 22, 12.5, BLACK))]),
    (15088, [D('wrap-points', poly([(4, 4), (20, 6), (18, 20), (6, 18)], 'none', BLUE) + ''.join(rect(x - 1.5, y - 1.5, 3, 3, BLACK) for x, y in [(4, 4), (20, 6), (18, 20), (6, 18)]))]),
    (15090, [D('bring-forward', layer_order(True)), B('up')]), (15091, [D('send-backward', layer_order(False)), B('down')]),
    (15092, [D('bring-to-front', layer_order(True))]), (15093, [D('send-to-back', layer_order(False))]),
    (15095, [PIC, B('paragraph')]), (15096, [PIC, B('lock')]),
    (15110, [HLINE, B('gear')]), (15115, [HLINE, B('select')]), (15120, [HLINE, B('cross')]),
    (15130, [DROPCAP, B('gear')]), (15131, [DROPCAP, B('select')]), (15132, [DROPCAP, B('cross')]),
    (15640, [SECTION, B('gear')]), (15643, [SECTION, B('pencil')]),
    (15662, [SECTION, B('up')]), (15663, [SECTION, B('down')]), (15670, [SECTION, B('plus')]),
    (15800, [D('format-palette', rect(2.5, 2.5, 19, 19, '#ffffff', BLACK) + ''.join(rect(4, 4 + 5 * i, 16, 4, c) for i, c in enumerate(['#fce94f', '#8ae234', '#729fcf', '#ad7fa8']))), B('plus')]),
    (15810, [D('format-palette', ''), B('pencil')]), (15820, [D('format-palette', ''), B('cross')]),
    (15910, [TABLE, B('up')]), (15911, [TABLE, B('down')]), (15920, [TABLE, B('left')]), (15921, [TABLE, B('right')]), (15930, [D('insert-cells', table(3, 3, 2.5, 3.5, 19, 17, 'none') + rect(9, 9.5, 6, 5, '#8ae234')), B('plus')]),
    (15940, [D('table-insert', table()), B('plus')]), (15950, [D('table-select', table()), B('select')]),
    (15951, [D('select-cell', table(3, 3, 2.5, 3.5, 19, 17, 'none') + rect(9, 9.5, 6, 5, '#729fcf'))]),
    (15952, [D('select-column', table(3, 3, 2.5, 3.5, 19, 17, 'none') + rect(9, 4, 6, 16, '#729fcf'))]),
    (15953, [D('select-row', table(3, 3, 2.5, 3.5, 19, 17, 'none') + rect(3, 9.5, 18, 5, '#729fcf'))]),
    (15954, [D('select-table', table(3, 3, 2.5, 3.5, 19, 17, '#729fcf'))]),
    (16000, [TABLE, B('gear')]), (16100, [D('gridlines', gridlines())]), (16110, [D('merge-cells', cells_merge(True))]), (16111, [D('split-cells', cells_merge(False))]),
    (16112, [D('split-table', table(2, 3, 2.5, 2.5, 19, 8) + table(2, 3, 2.5, 13.5, 19, 8, 'none'))]),
    (16150, [TABLE, B('cross')]), (16155, [D('distribute-rows', distribute(False))]), (16156, [D('distribute-columns', distribute(True))]),
    (16160, [TABLE, B('convert')]), (16170, [D('cell-alignment', rect(2.5, 2.5, 19, 19, '#ffffff', GREY) + ''.join(line(5 + 5 * c, 6.5 + 5 * r, 9 + 5 * c, 6.5 + 5 * r, BLUE if (r, c) == (1, 1) else GREY, 2) for r in range(3) for c in range(3)))]),
] + [(16120 + i, [D('cell-align-%d' % i, cell_align(i // 3, i % 3))]) for i in range(9)] + [ (16180, [D('cell-shading', shading())]),
    (16190, [D('header-row', table(3, 3, 2.5, 3.5, 19, 17, ORANGE))]),
    # Help.
    (100000, [HELP]), (100070, [HELP, B('font')]), (101120, [WEB]), (101210, [UPDATE]), (101220, [INFO]),
    (150200, [D('navigation', window(2.5, 2.5, 19, 19) + rect(3, 6, 6, 15, '#dbeafc') + text_lines(4, 8, [8, 11, 14], BLUE))]),
    (150230, [D('headings-pane', window(2.5, 2.5, 19, 19) + text('H', 4, 7, BLUE) + text_lines(9, 19, [9, 15], BLACK) + text('H', 4, 13, BLUE))]),
    (150233, [D('sections-pane', window(2.5, 2.5, 19, 19) + line(3, 12, 21, 12, BLUE).replace('/>', ' stroke-dasharray="2,1"/>'))]),
    # The Control Board's other page buttons.
    (150231, [D('bookmarks-pane', window(2.5, 2.5, 19, 19) + text_lines(5, 11, [9, 13, 17], GREY) + line(13.5, 7, 13.5, 20, BLACK) +
                poly([(14, 7.5), (20, 7.5), (18, 10), (20, 12.5), (14, 12.5)], BLUE))]),
    (150236, [D('reveal-pane', window(2.5, 2.5, 19, 19) + text('A', 4, 8, BLUE, 2) + circle(15, 14, 3.5, '#dbeafc', BLACK, 1.2) +
                line(17.5, 16.5, 20.5, 19.5, BROWN, 1.5))]),
    (150237, [D('selection-pane', window(2.5, 2.5, 19, 19) + rect(4, 8, 16, 3, '#729fcf') + text_lines(4, 20, [13], GREY) +
                rect(4, 16, 11, 3, '#729fcf'))]),
    (150239, [D('format-palette-pane', window(2.5, 2.5, 19, 19) + ''.join(rect(4, 7.5 + 4 * i, 16, 3, c) for i, c in enumerate(['#fce94f', '#8ae234', '#729fcf'])))]),
    (150240, [D('vavi-pane', window(2.5, 2.5, 19, 19) + rect(5.5, 10.5, 13, 8, '#e9b96e', BROWN) + rect(5.5, 8.5, 5, 2, '#e9b96e', BROWN))]),
]


def glyphs():
    """The pictures of other windows' buttons, each at its design size from the cell's top left
    (no wider than 20 pixels, so that a Small strip's next cell hides nothing of it)."""
    presets = [('single', 'none'), ('single', 'all')] + [(layout, preset) for layout in ('rows', 'cols', 'grid')
                                                           for preset in ('none', 'inside', 'outside', 'all')]
    g = [D('glyph-close', line(2, 2, 10, 10, BLACK, 1.5) + line(10, 2, 2, 10, BLACK, 1.5))]
    g += [D('glyph-borders-%s-%s' % p, border_preset(*p)) for p in presets]
    g += [D('glyph-sort-alphabetical', text('A', 0, 0, BLACK, 2) + text('Z', 0, 11, BLACK, 2) + line(12, 1, 12, 15, BLUE, 2) + poly([(9, 12), (12, 16), (15, 12)], BLUE)),
          D('glyph-sort-frequency', text('9', 0, 0, BLACK, 2) + text('1', 0, 11, BLACK, 2) + line(12, 1, 12, 15, BLUE, 2) + poly([(9, 12), (12, 16), (15, 12)], BLUE)),
          D('glyph-expand', rect(.5, .5, 11, 11, '#ffffff', GREY) + rect(5, 3, 2, 6, BLACK) + rect(3, 5, 6, 2, BLACK)),
          D('glyph-collapse', rect(.5, .5, 11, 11, '#ffffff', GREY) + rect(3, 5, 6, 2, BLACK)),
          D('glyph-pilcrow', circle(5, 5, 4, BLACK) + rect(6, 1, 2, 14, BLACK) + rect(10, 1, 2, 14, BLACK) + rect(6, 1, 8, 2, BLACK)),
          D('glyph-plus', rect(7, 2, 2, 12, GREEN) + rect(2, 7, 12, 2, GREEN)),
          D('glyph-minus', rect(2, 7, 12, 2, RED)),
          D('glyph-zorida-document', rect(1.5, 2.5, 12, 13, '#e9b96e', PURPLE) + rect(4.5, .5, 6, 3, GREY, BLACK) + rect(4, 5, 7, 8, '#ffffff')),
          D('glyph-zorida-collecting', rect(1.5, 2.5, 12, 13, '#e9b96e', RED) + rect(4.5, .5, 6, 3, GREY, BLACK) + rect(4, 5, 7, 8, '#ffffff') + circle(12, 12, 3.5, RED)),
          D('glyph-preview', rect(.5, .5, 14, 17, '#ffffff', GREY) + text_lines(3, 12, [4, 7, 10], GREY) + circle(13, 12, 4, '#dbeafc', BLACK, 1.5) + line(16, 15, 19.5, 18.5, BROWN, 2)),
          D('glyph-settings', circle(6, 6, 3.5, '#babdb6', BLACK, 1.5) + circle(6, 6, 1, '#ffffff') + ''.join(rect(5.5, 0, 1, 2.5, BLACK).replace('/>', ' transform="rotate(%d 6 6)"/>' % a) for a in range(0, 360, 60))),
          D('glyph-options', circle(5, 5, 3, '#babdb6', BLACK, 1.2) + poly([(6, 9), (12, 9), (9, 12)], BLACK)),
          D('glyph-close-header', line(2, 2, 10, 10, GREY, 2) + line(10, 2, 2, 10, GREY, 2)),
          D('glyph-move-up', poly([(8, 1), (15, 8), (10, 8), (10, 15), (6, 15), (6, 8), (1, 8)], BLUE)),
          D('glyph-move-down', poly([(8, 15), (15, 8), (10, 8), (10, 1), (6, 1), (6, 8), (1, 8)], BLUE)),
          D('glyph-unwanted-top', text('ab', 0, 6, RED, 2) + rect(0, 1, 16, 2, BLUE)),
          D('glyph-inflected', text('a', 0, 0, BLACK, 2) + text('a', 8, 9, BLACK, 2) + line(3, 10, 7, 14, BLUE)),
          D('glyph-numerals', text('12', 0, 3, BLUE, 2)),
          D('glyph-phrases', text('ab', 0, 0, BLACK) + text('cd', 0, 7, BLACK) + rect(0, 13, 16, 2, BLUE)),
          D('glyph-help-header', circle(6, 6, 5.5, BLUE) + text('?', 5, 4, '#ffffff', 1)),
          D('glyph-show-password', password_eye())]
    # The order of their ids: 0 close, 1-14 border presets, 15-16 sorting, 17-18 expand and
    # collapse, 19 special symbol, 20-21 plus and minus, 22-23 the Zorida Vuro's document, 24
    # preview, 25 settings, 26 options, 27 close, 28-29 move up and down, 30-33 the overused
    # words' switches, 34 help, 35 show password.
    return g


FIXED = {410: (150100, [D('separator', separator())]), 411: (150101, [D('row-break', row_break())]),
         420: (151120, [D('scroll-back', scroll_arrow('back'))]), 421: (151121, [D('scroll-forward', scroll_arrow('forward'))]),
         422: (151122, [D('scroll-up', scroll_arrow('up'))]), 423: (151123, [D('scroll-down', scroll_arrow('down'))]),
         424: (151130, [D('drop-down-arrow', drop_down_arrow())])}


def slots():
    """(cell, id, layers) for all cells: the blank cell, the commands in list order around the
    fixed cells, the glyphs last."""
    glyph_layers = glyphs()
    if len(glyph_layers) != GLYPHS:
        raise SystemExit('%d glyphs, not %d' % (len(glyph_layers), GLYPHS))
    commands = iter(IMAGES)
    out = []
    for cell in range(CELLS):
        if cell == 0:
            out.append((0, 0, []))
        elif cell in FIXED:
            out.append((cell,) + FIXED[cell])
        elif cell >= CELLS - GLYPHS:
            out.append((cell, FIRST_GLYPH + cell - (CELLS - GLYPHS), [glyph_layers[cell - (CELLS - GLYPHS)]]))
        else:
            command = next(commands, None)
            if command is None:
                raise SystemExit('fewer commands than cells')
            out.append((cell,) + command)
    if next(commands, None) is not None:
        raise SystemExit('more commands than cells')
    return out


def tango_file(name):
    return 'tango/%s.png' % name.split('/')[1]


def main():
    rows = slots()
    os.makedirs(os.path.join(OUT, 'drawn'), exist_ok=True)
    os.makedirs(os.path.join(OUT, 'tango'), exist_ok=True)
    for name, body in DRAWN.items():
        with open(os.path.join(OUT, 'drawn', name + '.svg'), 'w') as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">%s</svg>\n' % body)
    with open(os.path.join(OUT, 'ToolbarImages.list'), 'w') as f:
        f.write('# The toolbar image strip, one cell a line: cell, command id, picture layers painted in\n'
                '# order over white. Written by resources/tools/make-toolbar-images.py; tango/ holds\n'
                '# pictures of the Tango icon theme (public domain, see tango/COPYING), drawn/ our own.\n')
        for cell, command, layers in rows:
            paths = []
            for layer in layers:
                if layer.startswith('t:'):
                    source = os.path.join(TANGO, layer[2:] + '.png')
                    target = os.path.join(OUT, tango_file(layer[2:]))
                    if os.path.exists(source):
                        shutil.copyfile(os.path.realpath(source), target)
                    elif not os.path.exists(target):
                        raise SystemExit('no Tango picture ' + layer[2:])
                    paths.append(tango_file(layer[2:]))
                else:
                    paths.append(layer)
            f.write(' '.join([str(cell), str(command)] + paths) + '\n')


if __name__ == '__main__':
    main()
