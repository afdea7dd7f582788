#!/usr/bin/env python3
"""Draws the program's own mouse cursors as text pictures (32 x 32, '.' transparent)
into resources/pictures/cursors/. The pictures are this script's output: change a cursor here
and run it again. Hot spots live with the cursor table in editor/MouseCursors.cpp."""

import math
import os

SIZE = 32
COLORS = {'.': 'none', 'k': '000000', 'w': 'FFFFFF', 'y': 'FFFF00', 'r': 'E00000', 'b': '8B5A2B',
          'g': '808080', 'u': '0050C0'}
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pictures', 'cursors')


class Picture:
    def __init__(self):
        self.px = [['.'] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def outlined(self, points, c='k', edge='w'):
        """Fills the cells, then rings them with the edge colour so they show on any background."""
        cells = set(points)
        for (x, y) in cells:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) not in cells and self.px[y + dy if 0 <= y + dy < SIZE else 0][x + dx if 0 <= x + dx < SIZE else 0] == '.':
                        self.set(x + dx, y + dy, edge)
        for (x, y) in cells:
            self.set(x, y, c)

    def save(self, name):
        used = sorted({c for row in self.px for c in row})
        with open(os.path.join(OUT, name + '.txt'), 'w') as f:
            f.write('# %s: drawn by resources/tools/make-cursors.py\n' % name)
            f.write('size %d %d\n' % (SIZE, SIZE))
            for c in used:
                f.write('color %s %s\n' % (c, COLORS[c]))
            f.write('pixels\n')
            for row in self.px:
                f.write(''.join(row) + '\n')


def ibeam(italic=False):
    cells = []
    for y in range(1, 17):
        shift = (16 - y) // 5 if italic else 0
        cells.append((8 + shift, y))
    for dx in (-2, -1, 1, 2):
        cells.append((8 + (3 if italic else 0) + dx, 1))
        cells.append((8 + dx, 16))
    return cells


def arrow(mirror=False):
    cells = []
    for y in range(0, 13):
        for x in range(0, y // 1 + 1):
            if x <= y * 0.6:
                cells.append((x, y))
    for y in range(10, 16):
        cells.append((4 + (y - 10) // 2, y))
        cells.append((5 + (y - 10) // 2, y))
    if mirror:
        cells = [(15 - x, y) for (x, y) in cells]
    return cells


def badge(p, kind):
    if kind == 'brush':
        p.rect(18, 18, 28, 22, 'b')
        p.rect(18, 23, 28, 28, 'k')
    elif kind == 'highlight':
        p.rect(18, 18, 29, 28, 'k')
        p.rect(19, 19, 28, 27, 'y')
    elif kind == 'fontcolor':
        p.line(19, 27, 23, 17, 'k')
        p.line(23, 17, 27, 27, 'k')
        p.line(21, 23, 25, 23, 'k')
        p.rect(18, 29, 29, 31, 'r')


def glyph(kind):
    p = Picture()
    if kind == 'caret':
        p.outlined(ibeam())
    elif kind == 'italic':
        p.outlined(ibeam(True))
    elif kind == 'arrow':
        p.outlined(arrow())
    elif kind == 'selline':
        p.outlined(arrow(True))
    elif kind == 'cell':
        p.outlined([(x, y) for (x, y) in arrow(True) if y < 12])
    elif kind == 'column':
        p.outlined([(x, y) for y in range(0, 8) for x in (7, 8)] +
                   [(x, y) for y in range(8, 14) for x in range(2 + (y - 8), 14 - (y - 8))])
    return p


def wheel(row, column, still=False):
    p = Picture()
    cx, cy = 15, 15
    for a in range(0, 360, 6):
        p.set(round(cx + 10 * math.cos(math.radians(a))), round(cy + 10 * math.sin(math.radians(a))), 'k')
    p.rect(cx - 1, cy - 1, cx + 1, cy + 1, 'k')
    arrows = []
    if still:
        arrows = [(0, -1), (0, 1), (-1, 0), (1, 0)]
    else:
        if row != 1:
            arrows.append((0, -1 if row == 0 else 1))
        if column != 1:
            arrows.append((-1 if column == 0 else 1, 0))
        if not arrows:
            arrows = [(0, -1), (0, 1)]
    for (dx, dy) in arrows:
        tipx, tipy = cx + dx * 7, cy + dy * 7
        for i in range(4):
            for j in range(-i, i + 1):
                p.set(tipx - dx * i + (j if dy else 0), tipy - dy * i + (j if dx else 0), 'k')
    return p


def main():
    os.makedirs(OUT, exist_ok=True)
    for prefix, kind in (('', None), ('FBr', 'brush'), ('Hlt', 'highlight'), ('FntClr', 'fontcolor')):
        names = {'caret': 'ItCar' if not prefix else prefix + 'NormCar', 'italic': prefix + 'ItCar',
                 'arrow': prefix + 'NormArr', 'selline': prefix + 'SelLine', 'cell': prefix + 'SelCell',
                 'column': prefix + 'SelCol'}
        for shape, name in names.items():
            if not prefix and shape in ('caret', 'arrow'):
                continue  # the desktop's I-beam and arrow
            if not prefix and shape == 'cell':
                name = 'SelectTableCell'
            if not prefix and shape == 'column':
                name = 'SelectTableCol'
            p = glyph(shape)
            if kind:
                badge(p, kind)
            p.save(name)

    p = glyph('arrow')
    p.rect(16, 16, 26, 25, 'k')
    p.rect(17, 17, 25, 24, 'w')
    p.line(19, 19, 23, 22, 'k')
    p.line(23, 19, 19, 22, 'k')
    p.save('FmtPick')

    p = Picture()
    for a in range(0, 360, 5):
        p.set(round(11 + 8 * math.cos(math.radians(a))), round(11 + 8 * math.sin(math.radians(a))), 'k')
    p.line(17, 17, 26, 26, 'k')
    p.line(18, 17, 27, 26, 'k')
    p.line(8, 11, 14, 11, 'k')
    p.line(11, 8, 11, 14, 'k')
    p.save('MagnGlass')

    for row in range(3):
        for column in range(3):
            wheel(row, column).save('WhlScl%d%d' % (row, column))
    wheel(1, 1, still=True).save('WhlScl11Stat')

    p = glyph('arrow')
    p.rect(14, 16, 26, 26, 'k')
    p.rect(15, 17, 25, 25, 'w')
    p.line(17, 19, 23, 24, 'r')
    p.line(23, 19, 17, 24, 'r')
    p.save('DragRmv')

    p = Picture()
    p.outlined([(x, 15) for x in range(4, 28)] + [(x, 16) for x in range(4, 28)] +
               [(4 + i, 15 - i + j) for i in range(5) for j in range(2 * i + 2)] +
               [(27 - i, 15 - i + j) for i in range(5) for j in range(2 * i + 2)])
    p.save('ShiftHor')

    p = glyph('selline')
    p.rect(2, 18, 6, 22, 'k')
    p.save('SelBul')

    p = glyph('arrow')
    p.line(20, 16, 20, 26, 'k')
    p.line(18, 18, 20, 16, 'k')
    p.line(18, 26, 22, 26, 'k')
    p.save('Footnote')

    for name, inward in (('HideWhiteSpace', True), ('ShowWhiteSpace', False)):
        p = Picture()
        p.rect(4, 12, 27, 13, 'k')
        p.rect(4, 18, 27, 19, 'k')
        for i in range(4):
            if inward:
                p.line(15 - i, 6 + i, 16 + i, 6 + i, 'k')
                p.line(15 - i, 25 - i, 16 + i, 25 - i, 'k')
            else:
                p.line(15 - i, 2 + i, 16 + i, 2 + i, 'k')
                p.line(15 - i, 29 - i, 16 + i, 29 - i, 'k')
        if inward:
            p.rect(15, 4, 16, 10, 'k')
            p.rect(15, 21, 16, 27, 'k')
        else:
            p.rect(15, 2, 16, 29, 'k')
        p.save(name)

    p = glyph('caret')
    for i in range(5):
        p.set(14 + i, 2 + i, 'y')
        p.set(14 + i, 14 - i, 'y')
    p.save('SpotlightCaret')

    p = glyph('arrow')
    p.rect(16, 16, 25, 25, 'k')
    p.rect(17, 17, 24, 24, 'u')
    p.save('SelectPic')

    p = glyph('arrow')
    p.outlined([(x, 21) for x in range(14, 29)] + [(21, y) for y in range(14, 29)])
    p.save('MovePic')

    p = Picture()
    p.outlined([(15, y) for y in range(4, 26)] + [(x, 7) for x in range(11, 20)] +
               [(15 + round(9 * math.cos(math.radians(a))), 17 + round(9 * math.sin(math.radians(a)))) for a in range(20, 161, 5)])
    p.save('MoveAnchor')

    for name, mark in (('AddWrapPoint', '+'), ('DelWrapPoint', '-'), ('MoveWrapPoint', 'o')):
        p = Picture()
        p.outlined([(x, 10) for x in range(2, 19)] + [(10, y) for y in range(2, 19)])
        p.rect(8, 8, 12, 12, 'k')
        if mark in '+-':
            p.rect(20, 24, 29, 25, 'k')
        if mark == '+':
            p.rect(24, 20, 25, 29, 'k')
        if mark == 'o':
            p.rect(21, 21, 28, 28, 'k')
            p.rect(23, 23, 26, 26, 'w')
        p.save(name)

    for name, copy in (('DragText', False), ('DupText', True)):
        p = glyph('arrow')
        for x in range(14, 27):
            p.set(x, 18, 'k' if x % 2 == 0 else 'w')
            p.set(x, 27, 'k' if x % 2 == 0 else 'w')
        for y in range(18, 28):
            p.set(14, y, 'k' if y % 2 == 0 else 'w')
            p.set(26, y, 'k' if y % 2 == 0 else 'w')
        if copy:
            p.rect(22, 12, 30, 16, 'w')
            p.rect(23, 13, 29, 15, 'k')
            p.rect(25, 10, 27, 18, 'w')
            p.rect(23, 13, 29, 15, 'k')
            p.rect(25, 11, 27, 17, 'k')
        p.save(name)

    for name, closed in (('Hand', False), ('Fist', True)):
        p = Picture()
        palm = [(x, y) for x in range(9, 22) for y in range(14, 24)] + [(x, y) for x in range(11, 20) for y in range(24, 27)]
        top = 11 if closed else 4
        fingers = [(x, y) for i in range(4) for x in (9 + 3 * i, 10 + 3 * i) for y in range(top + (i in (0, 3)) * 2, 14)]
        thumb = [(6 + i, 16 + i) for i in range(4)] + [(7 + i, 16 + i) for i in range(4)] if not closed else [(8, y) for y in range(16, 21)]
        p.outlined(palm + fingers + thumb, 'w', 'k')
        for i in range(1, 4):
            p.line(8 + 3 * i, top + 3, 8 + 3 * i, 14, 'k')
        p.save(name)

    for name, vertical in (('HSplit', False), ('VSplit', True)):
        p = Picture()
        cells = [(x, y) for x in range(6, 26) for y in (14, 17)]
        cells += [(15, y) for y in range(4, 14)] + [(16, y) for y in range(4, 14)]
        cells += [(15, y) for y in range(18, 28)] + [(16, y) for y in range(18, 28)]
        cells += [(15 - i + j, 4 + i) for i in range(4) for j in range(2 * i + 2)]
        cells += [(15 - i + j, 27 - i) for i in range(4) for j in range(2 * i + 2)]
        if vertical:
            cells = [(y, x) for (x, y) in cells]
        p.outlined(cells)
        p.save(name)

    p = Picture()
    cells = [(x, y) for x in range(4, 28) for y in (15, 16)] + [(x, y) for y in range(4, 28) for x in (15, 16)]
    for i in range(4):
        for j in range(2 * i + 2):
            cells += [(15 - i + j, 4 + i), (15 - i + j, 27 - i), (4 + i, 15 - i + j), (27 - i, 15 - i + j)]
    p.outlined(cells)
    p.save('MoveTable')


if __name__ == '__main__':
    main()
