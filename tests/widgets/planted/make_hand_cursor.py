#!/usr/bin/env python3
"""Writes hand.cur, the 32 x 32 monochrome cursor of the planted help program (plain Python 3).

    python3 tests/widgets/planted/make_hand_cursor.py [output-folder]

The picture is a crude pointing hand: a finger over a fist, black outline, white inside; the hot
spot is the finger's tip. Only its presence matters to the tests, not its looks.
"""
import os
import struct
import sys

SIZE = 32
HOT_X, HOT_Y = 12, 2


def inside(x, y):
    finger = 10 <= x <= 14 and 2 <= y <= 14
    fist = 6 <= x <= 24 and 12 <= y <= 28
    return finger or fist


def outline(x, y):
    return inside(x, y) and not all(
        inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up rows
        xor_bits = and_bits = 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if not inside(x, y):
                and_bits |= bit  # transparent
            elif not outline(x, y):
                xor_bits |= bit  # white; the outline stays black
        xor_rows.append(struct.pack('>I', xor_bits))
        and_rows.append(struct.pack('>I', and_bits))
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack('<II', 0x000000, 0xFFFFFF)
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, HOT_X, HOT_Y, len(image), 6 + 16)
    with open(os.path.join(folder, 'hand.cur'), 'wb') as f:
        f.write(directory + entry + image)


if __name__ == '__main__':
    main()
