#!/usr/bin/env python3
"""Writes resources/VelkIconPaths.h: the vector icons of the lock and undo/redo buttons as JUCE path
data (the stream that juce::Path::writePathToStream writes and loadPathFromData reads), each block
followed by two zero bytes. Run by hand when an icon changes; its output is committed.

Icons are drawn in a 512-unit square, y growing downwards. Filled contours run anticlockwise on
the screen and holes clockwise, under the non-zero winding rule. Circle parts are cubic segments
(a quarter circle per body corner, eighth circles for the shackles, four parts per keyhole).
"""
import math
import pathlib
import struct


class PathData:
    def __init__(self):
        self.ops = []  # (tag, [floats])

    def move(self, x, y):
        self.ops.append(('m', [x, y]))
        self.pen = (x, y)

    def line(self, x, y):
        self.ops.append(('l', [x, y]))
        self.pen = (x, y)

    def cubic(self, x1, y1, x2, y2, x3, y3):
        self.ops.append(('b', [x1, y1, x2, y2, x3, y3]))
        self.pen = (x3, y3)

    def arc(self, centre, *points):
        """Circle parts from the pen through each point in turn, around centre, the short way."""
        cx, cy = centre
        for (x1, y1) in points:
            x0, y0 = self.pen
            a0 = math.atan2(y0 - cy, x0 - cx)
            a1 = math.atan2(y1 - cy, x1 - cx)
            d = a1 - a0
            while d > math.pi:
                d -= 2 * math.pi
            while d < -math.pi:
                d += 2 * math.pi
            k = 4.0 / 3.0 * math.tan(d / 4.0)
            r0 = math.hypot(x0 - cx, y0 - cy)
            r1 = math.hypot(x1 - cx, y1 - cy)
            c1 = (x0 - k * r0 * math.sin(a0), y0 + k * r0 * math.cos(a0))
            c2 = (x1 + k * r1 * math.sin(a1), y1 - k * r1 * math.cos(a1))
            self.cubic(c1[0], c1[1], c2[0], c2[1], x1, y1)

    def close(self):
        self.ops.append(('c', []))

    def adjust_controls(self, fn):
        """Moves cubic control points (never the points on the curve) through fn(x, y)."""
        for tag, v in self.ops:
            if tag == 'b':
                v[0], v[1] = fn(v[0], v[1])
                v[2], v[3] = fn(v[2], v[3])

    def bounds(self):
        xs, ys = [], []
        for _, v in self.ops:
            xs += v[0::2]
            ys += v[1::2]
        f = lambda a: struct.unpack('<f', struct.pack('<f', a))[0]
        return min(map(f, xs)), min(map(f, ys)), max(map(f, xs)), max(map(f, ys))

    def serialise(self):
        out = bytearray(b'n')  # non-zero winding
        for tag, v in self.ops:
            out += tag.encode()
            for value in v:
                out += struct.pack('<f', value)
        out += b'e'
        return bytes(out) + b'\0\0'


def padlock_body(p, top, left, right, bottom, rx, ry):
    """From the shackle's left leg (where the pen is) anticlockwise round the body: left along the
    top, down, along the bottom, up to the top right corner, which each padlock closes itself."""
    p.line(left + rx, top)
    p.arc((left + rx, top + ry), (left, top + ry))
    p.line(left, bottom - ry)
    p.arc((left + rx, bottom - ry), (left + rx, bottom))
    p.line(right - rx, bottom)
    p.arc((right - rx, bottom - ry), (right, bottom - ry))
    p.line(right, top + ry)


def keyhole(p, start, slot_bottom, slot_bottom_left, slot_bottom_middle, other_side, centre, left, top, right):
    """Clockwise: down the slot's right side, along its bottom, up its left side, then round the
    circle over the top back to the start."""
    p.move(*start)
    p.line(*slot_bottom)
    p.line(*slot_bottom_middle)
    p.line(*slot_bottom_left)
    p.line(*other_side)
    p.arc(centre, left, top, right, start)
    p.close()


def lock_closed():
    p = PathData()
    # Body with the closed shackle's outer edge.
    p.move(407.813, 212.719)
    p.line(398.313, 212.719)
    p.line(398.313, 142.313)
    p.arc((256.0, 142.313), (356.625, 41.688), (256.0, 0.0), (155.375, 41.688), (113.703, 142.313))
    p.line(113.703, 212.719)
    padlock_body(p, 212.719, 41.812, 470.187, 512.0, 62.375, 62.375)
    p.arc((407.8125, 275.094), (407.813, 212.719))
    p.close()
    # The opening inside the shackle, down to the body's top edge.
    p.move(175.313, 142.313)
    p.arc((256.0, 142.313), (198.938, 85.25), (256.0, 61.625), (313.047, 85.25), (336.688, 142.313))
    p.line(336.688, 212.719)
    p.line(175.313, 212.719)
    p.close()
    keyhole(p, (274.031, 381.672), (283.859, 445.375), (228.141, 445.375), (256.0, 445.375),
            (237.954, 381.672), (256.0, 341.188), (211.626, 341.188), (256.001, 296.813), (300.376, 341.188))
    # An open stroke inside the body: no change to the fill, visible in the hover outline.
    p.move(274.031, 381.672)
    p.line(349.031, 456.672)
    return p


def lock_open():
    p = PathData()
    p.move(392.891, 242.125)
    p.line(183.234, 242.125)
    p.line(183.234, 128.344)
    # Inside of the raised shackle, then its free right leg, then its outside.
    p.arc((256.0, 128.344), (204.547, 76.875), (256.0, 55.563), (307.453, 76.876), (328.766, 128.345))
    p.line(328.766, 174.095)
    p.line(384.329, 174.095)
    p.line(384.329, 128.345)
    p.arc((256.0, 128.344), (346.751, 37.595), (256.0, 0.0), (165.25, 37.594), (127.672, 128.344))
    p.line(127.672, 242.125)
    padlock_body(p, 242.125, 62.843, 449.156, 512.0, 56.266, 56.25)
    p.arc((392.89, 298.375), (392.891, 242.125))
    p.close()
    keyhole(p, (272.266, 394.469), (281.125, 451.907), (230.875, 451.907), (255.984, 451.907),
            (239.734, 394.469), (256.0, 357.969), (215.984, 357.969), (255.984, 317.938), (296.015, 357.969))
    p.move(272.266, 394.469)
    p.line(347.266, 469.469)
    return p


def curved_arrow():
    """A band rising from a cut tail at the lower left, over the top, down into a head at the right
    whose tip points down and to the right (clockwise)."""
    p = PathData()
    p.move(477.694, 262.331)
    p.cubic(450.839, 157.565, 355.775, 80.137, 242.645, 80.137)
    p.cubic(108.637, 80.137, 0.0, 188.766, 0.0, 322.782)
    p.line(117.984, 313.862)
    p.cubic(115.758, 262.677, 155.089, 200.346, 175.863, 190.693)
    p.cubic(147.670, 186.991, 115.759, 188.579, 115.759, 188.579)
    p.cubic(137.235, 180.233, 160.840, 175.611, 185.622, 175.611)
    p.cubic(276.259, 175.611, 351.203, 237.386, 363.355, 317.636)
    p.line(305.718, 342.813)
    p.line(471.928, 431.861)
    p.line(512.0, 244.861)
    p.line(477.694, 262.331)
    p.close()
    return p


def shackle_top_bulge(x, y):
    # The shackles' outer arcs bulge a hair above y 0, so both padlocks are 512.016 units high
    # and fit a square at one scale.
    return (x, -0.016) if abs(y) < 1e-9 else (x, y)


def as_cpp(name, data):
    rows = []
    for i in range(0, len(data), 16):
        rows.append('        ' + ', '.join('0x%02x' % b for b in data[i:i + 16]))
    return ('    // %d bytes\n    inline constexpr unsigned char %s[] = {\n%s\n    };\n'
            % (len(data), name, ',\n'.join(rows)))


def main():
    closed = lock_closed()
    closed.adjust_controls(shackle_top_bulge)
    # the right-hand corners' outer control points, a hair wider than the straight side
    closed.adjust_controls(lambda x, y: (470.188, y) if abs(x - 470.187) < 1e-9 else (x, y))

    opened = lock_open()
    opened.adjust_controls(shackle_top_bulge)

    arrow = curved_arrow()

    for name, path, want in (('closed', closed, (41.812, -0.016, 470.188, 512.0)),
                             ('open', opened, (62.843, -0.016, 449.156, 512.0)),
                             ('arrow', arrow, (0.0, 80.137, 512.0, 431.861))):
        got = path.bounds()
        assert all(abs(a - b) < 1e-3 for a, b in zip(got, want)), (name, got)

    header = pathlib.Path(__file__).resolve().parent.parent / 'resources' / 'VelkIconPaths.h'
    header.write_text(
        '#pragma once\n\n'
        '// Written by scripts/make-icon-paths.py; edit the script, not this file.\n'
        '// JUCE path data (juce::Path::loadPathFromData), each block followed by two zero bytes.\n'
        'namespace VelkIcons\n{\n'
        '    // Padlock with its shackle closed, 41.812..470.188 x -0.016..512 units.\n'
        + as_cpp('lockClosedIcon', closed.serialise()) + '\n'
        '    // Padlock with its shackle raised and open on the right, 62.843..449.156 x -0.016..512 units.\n'
        + as_cpp('lockOpenIcon', opened.serialise()) + '\n'
        '    // Arc-shaped arrow turning clockwise, 0..512 x 80.137..431.861 units.\n'
        + as_cpp('curvedArrowIcon', arrow.serialise())
        + '}\n')
    print('wrote', header)


if __name__ == '__main__':
    main()
