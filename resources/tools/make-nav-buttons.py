#!/usr/bin/env python3
"""Draws "NAVBTNS", the six scroll buttons of the pop-up string chooser, as a text picture
(six 16 x 16 cells in a row, black figures on white) into resources/pictures/NAVBTNS.txt. The
chooser recolours it: white becomes the bar tint, black the contrast colours. The picture is
this script's output: change a button here and run it again.

Cells: 0 to the first row, 1 a page up, 2 a row up, 3 a row down, 4 a page down, 5 to the last row."""

import os

CELL = 16
COUNT = 6
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pictures', 'NAVBTNS.txt')


def triangle(px, left, apex_y, up):
    """A solid triangle 10 wide and 5 high, centred in the cell, whose point is at apex_y."""
    for row in range(5):
        y = apex_y + row if up else apex_y - row
        for x in range(left + 7 - row, left + 9 + row):
            px[y][x] = 'k'


def bar(px, left, y):
    for x in range(left + 3, left + 13):
        px[y][x] = 'k'
        px[y + 1][x] = 'k'


def main():
    px = [['w'] * (CELL * COUNT) for _ in range(CELL)]
    # Up: to the first row (bar over a triangle), a page (two triangles), a row (one triangle).
    bar(px, 0, 3)
    triangle(px, 0, 6, True)
    triangle(px, CELL, 3, True)
    triangle(px, CELL, 8, True)
    triangle(px, 2 * CELL, 5, True)
    # Down: the same upside down.
    triangle(px, 3 * CELL, 10, False)
    triangle(px, 4 * CELL, 12, False)
    triangle(px, 4 * CELL, 7, False)
    triangle(px, 5 * CELL, 9, False)
    bar(px, 5 * CELL, 11)
    with open(OUT, 'w') as out:
        out.write('# NAVBTNS: drawn by resources/tools/make-nav-buttons.py\n')
        out.write('size %d %d\n' % (CELL * COUNT, CELL))
        out.write('color k 000000\ncolor w FFFFFF\npixels\n')
        for row in px:
            out.write(''.join(row) + '\n')


if __name__ == '__main__':
    main()
