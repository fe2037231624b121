# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the screen (RGB, as numpy arrays), compared pixel by pixel:
where two pictures differ, gathered into the areas that differ, and a PNG
writer for keeping one to look at.

mutter dithers its background afresh whenever it paints it again, so a
pixel counts as changed only where a channel differs by more than the
dithering's one or two steps."""

import struct
import zlib

import numpy

CELL = 8  # differences are gathered in cells of this many pixels square
NOISE = 6  # the largest difference in a channel that is not a change


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height = width, height
        self.array = numpy.frombuffer(rgb, dtype=numpy.uint8).reshape(height, width, 3)

    def pixel(self, x, y):
        return tuple(int(v) for v in self.array[y, x])

    def crop(self, left, top, width, height):
        part = self.array[top:top + height, left:left + width]
        return Picture(part.shape[1], part.shape[0], part.copy().tobytes())

    def save_png(self, path):
        raw = b"".join(b"\0" + self.array[y].tobytes() for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def changed(before, after):
    """A height x width array: True where the pictures differ."""
    difference = numpy.abs(before.array.astype(numpy.int16) - after.array.astype(numpy.int16))
    return difference.max(axis=2) > NOISE


def changed_box(before, after):
    """Left, top, width, height of the smallest rectangle holding every pixel
    that differs, or None when none does."""
    mask = changed(before, after)
    rows = numpy.flatnonzero(mask.any(axis=1))
    columns = numpy.flatnonzero(mask.any(axis=0))
    if rows.size == 0:
        return None
    return (int(columns[0]), int(rows[0]), int(columns[-1] - columns[0] + 1),
            int(rows[-1] - rows[0] + 1))


def changed_areas(before, after):
    """The connected areas where the pictures differ, counted in cells, the
    largest first: each as its rectangle (left, top, width, height) and the
    centres of its cells."""
    mask = changed(before, after)
    h, w = mask.shape
    mask = numpy.pad(mask, ((0, -h % CELL), (0, -w % CELL)))
    cells = mask.reshape(mask.shape[0] // CELL, CELL, mask.shape[1] // CELL, CELL).any(axis=(1, 3))
    left = {(int(cx), int(cy)) for cy, cx in zip(*numpy.nonzero(cells))}
    areas = []
    while left:
        stack, members = [left.pop()], []
        while stack:
            cx, cy = stack.pop()
            members.append((cx, cy))
            for n in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if n in left:
                    left.remove(n)
                    stack.append(n)
        xs, ys = [c[0] for c in members], [c[1] for c in members]
        box = (min(xs) * CELL, min(ys) * CELL, (max(xs) - min(xs) + 1) * CELL,
               (max(ys) - min(ys) + 1) * CELL)
        areas.append((len(members), box,
                      [(cx * CELL + CELL // 2, cy * CELL + CELL // 2) for cx, cy in members]))
    areas.sort(key=lambda a: -a[0])
    return [(box, points) for _, box, points in areas]


def find_rectangle(before, after, width, height):
    """Where a width x height rectangle covers the most pixels that changed
    between the pictures: (left, top, the share of its pixels that did)."""
    mask = changed(before, after).astype(numpy.int32)
    table = numpy.zeros((mask.shape[0] + 1, mask.shape[1] + 1), dtype=numpy.int32)
    table[1:, 1:] = mask.cumsum(axis=0).cumsum(axis=1)
    sums = (table[height:, width:] - table[:-height, width:] - table[height:, :-width] +
            table[:-height, :-width])
    top, left = numpy.unravel_index(numpy.argmax(sums), sums.shape)
    return int(left), int(top), float(sums[top, left]) / (width * height)


def share_changed(before, after, box):
    """The share of the pixels inside box (left, top, width, height) that
    differ between the pictures."""
    left, top, width, height = box
    mask = changed(before, after)[max(top, 0):top + height, max(left, 0):left + width]
    return float(mask.mean()) if mask.size else 0.0
