#!/usr/bin/env python3
"""Draws the printing pictures as text pictures into resources/pictures/. They are this script's
output: change a drawing here and run it again.

DPLXMAIN1   a printer seen from the side, paper going in at the back and out at the front
DPLXMAIN2   the printer's output tray seen from above
DPLX1..7    overlays, each drawn over a base with its bottom-right pixel's colour transparent:
            1 a sheet printed on its upper side, 2 a sheet printed on its under side, 3 an arrow
            up, 4 an arrow down, 5 a stack of blank sheets, 6 printed marks on the output stack,
            7 the output stack itself (6 and 7 go at (1, 1), the others in the bottom-right corner)
BINDING1    pages bound like a book (along the long edge)
BINDING2    pages bound like a tablet (along the short edge, backs turned)
ENVFEED     twelve feed methods side by side: 0..5 face up, 6..11 face down; 0..2 the envelope
            fed short edge first at the left, centre and right of the slot, 3..5 long edge first
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pictures')

COLORS = {
    'k': '000000',  # outlines
    'w': 'FFFFFF',  # paper
    'g': 'A0A0A0',  # printer body
    'd': '606060',  # shadows
    'b': '2060C0',  # printed lines, arrows
    'y': 'F0E0A0',  # envelope flap
    'm': 'FF00FF',  # the transparent colour of overlays
    'c': 'D8D8D8',  # background of bases
}


class Picture:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def fill(self, left, top, right, bottom, c):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.dot(x, y, c)

    def frame(self, left, top, right, bottom, c):
        for x in range(left, right + 1):
            self.dot(x, top, c)
            self.dot(x, bottom, c)
        for y in range(top, bottom + 1):
            self.dot(left, y, c)
            self.dot(right, y, c)

    def box(self, left, top, right, bottom, inside, edge='k'):
        self.fill(left, top, right, bottom, inside)
        self.frame(left, top, right, bottom, edge)

    def hline(self, left, right, y, c):
        for x in range(left, right + 1):
            self.dot(x, y, c)

    def vline(self, x, top, bottom, c):
        for y in range(top, bottom + 1):
            self.dot(x, y, c)

    def arrow(self, x, top, bottom, up, c):
        """A vertical arrow with its head at the top (up) or the bottom."""
        self.vline(x, top, bottom, c)
        self.vline(x + 1, top, bottom, c)
        tip = top if up else bottom
        step = 1 if up else -1
        for row in range(5):
            self.hline(x - row, x + 1 + row, tip + row * step, c)

    def write(self, name, note):
        path = os.path.join(OUT, name + '.txt')
        used = sorted({c for row in self.px for c in row})
        with open(path, 'w') as out:
            out.write('# %s: %s; drawn by resources/tools/make-printing-pictures.py\n' % (name, note))
            out.write('size %d %d\n' % (self.width, self.height))
            for c in used:
                out.write('color %s %s\n' % (c, COLORS[c]))
            out.write('pixels\n')
            for row in self.px:
                out.write(''.join(row) + '\n')


def printed_lines(p, left, top, right, bottom, c='b'):
    for y in range(top, bottom + 1, 3):
        p.hline(left, right, y, c)


def duplex_pictures():
    base = Picture(48, 40, 'c')
    # Body, input slot at the back (left), output slot at the front (right).
    base.box(8, 14, 40, 32, 'g')
    base.fill(9, 29, 39, 31, 'd')
    base.box(2, 8, 14, 12, 'w')
    base.box(34, 18, 46, 22, 'w')
    base.write('DPLXMAIN1', 'a printer, paper in at the back and out at the front')

    tray = Picture(48, 40, 'c')
    tray.box(4, 6, 44, 36, 'g')
    tray.box(8, 10, 40, 32, 'w')
    tray.write('DPLXMAIN2', "the printer's output tray seen from above")

    def overlay(name, note, size, draw):
        p = Picture(size[0], size[1], 'm')
        draw(p)
        p.dot(size[0] - 1, size[1] - 1, 'm')
        p.write(name, note)

    overlay('DPLX1', 'a sheet printed on its upper side', (20, 16),
            lambda p: (p.box(1, 1, 18, 13, 'w'), printed_lines(p, 4, 4, 15, 11)))
    overlay('DPLX2', 'a sheet printed on its under side', (20, 16),
            lambda p: (p.box(1, 1, 18, 13, 'w'), printed_lines(p, 4, 4, 15, 11, 'g'), p.hline(1, 18, 14, 'b')))
    overlay('DPLX3', 'an arrow up', (14, 18), lambda p: p.arrow(6, 1, 15, True, 'b'))
    overlay('DPLX4', 'an arrow down', (14, 18), lambda p: p.arrow(6, 1, 15, False, 'b'))

    def stack(p):
        for i in range(4):
            p.box(1 + i, 1 + i * 3, 16 + i, 6 + i * 3, 'w')
    overlay('DPLX5', 'a stack of blank sheets', (22, 18), stack)
    overlay('DPLX6', 'printed marks on the output stack', (46, 38), lambda p: printed_lines(p, 12, 14, 34, 28))
    overlay('DPLX7', 'the output stack', (46, 38), lambda p: (p.box(7, 9, 39, 31, 'w'), p.frame(9, 11, 37, 29, 'd')))


def binding_pictures():
    book = Picture(48, 40, 'c')
    book.box(4, 6, 23, 34, 'w')
    book.box(24, 6, 43, 34, 'w')
    printed_lines(book, 7, 10, 20, 30)
    printed_lines(book, 27, 10, 40, 30)
    book.vline(23, 4, 36, 'k')
    book.vline(24, 4, 36, 'k')
    book.write('BINDING1', 'pages bound like a book')

    tablet = Picture(48, 40, 'c')
    tablet.box(8, 2, 39, 19, 'w')
    tablet.box(8, 20, 39, 37, 'w')
    printed_lines(tablet, 11, 5, 36, 17)
    printed_lines(tablet, 11, 23, 36, 35)
    tablet.hline(6, 41, 19, 'k')
    tablet.hline(6, 41, 20, 'k')
    tablet.write('BINDING2', 'pages bound like a tablet')


def envelope_feed_pictures():
    cell_w, cell_h, count = 40, 48, 12
    p = Picture(cell_w * count, cell_h, 'w')
    for index in range(count):
        left = index * cell_w
        face_up = index < 6
        feed = index % 6
        # The slot the envelope goes into.
        p.box(left + 3, 34, left + 36, 44, 'g')
        p.fill(left + 5, 34, left + 34, 36, 'd')
        if feed < 3:
            width, height = 12, 24   # short edge first
            x = left + [5, 14, 23][feed]
        else:
            width, height = 24, 14   # long edge first
            x = left + [5, 8, 11][feed - 3]
        top = 34 - height
        p.box(x, top, x + width - 1, 34, 'w')
        if face_up:
            # The address side: a stamp and address lines.
            p.fill(x + width - 4, top + 2, x + width - 2, top + 4, 'b')
            p.hline(x + 3, x + width - 5, top + height // 2, 'b')
            p.hline(x + 3, x + width - 5, top + height // 2 + 2, 'b')
        else:
            # The back: the flap.
            for i in range(width // 2):
                p.dot(x + i, top + 1 + i * height // width, 'k')
                p.dot(x + width - 1 - i, top + 1 + i * height // width, 'k')
            p.fill(x + 2, top + 2, x + width - 3, top + 3, 'y')
    p.write('ENVFEED', 'the envelope feed methods, face up then face down')


def main():
    duplex_pictures()
    binding_pictures()
    envelope_feed_pictures()


if __name__ == '__main__':
    main()
