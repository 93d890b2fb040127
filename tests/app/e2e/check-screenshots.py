#!/usr/bin/env python3
"""Checks a set of window screenshots: each is a PNG that is neither blank nor a single colour, and no two
pictures of different screens look alike. Usage: check-screenshots.py NAME=FILE... (NAME is "screen/lang");
prints one line per picture and exits 1 on the first failed check. Standard library only."""

import struct
import sys
import zlib

GRID_W, GRID_H = 27, 48     # the portrait window, sampled in cells
MIN_COLOURS = 24            # distinct colours of a drawn screen (a blank frame has one)
MIN_SPREAD = 12.0           # standard deviation of the cells' brightness, 0..255
MIN_DIFFERENCE = 4.0        # mean brightness difference between two screens' cells, 0..255


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                raise ValueError("unexpected PNG format (depth %d, colour type %d)" % (depth, colour_type))
            channels = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if width is None:
        raise ValueError("no header")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def summary(path):
    width, height, channels, rows = read_png(path)
    colours = set()
    cells = [[0.0, 0] for _ in range(GRID_W * GRID_H)]
    for y in range(0, height, 2):
        row = rows[y]
        cy = min(GRID_H - 1, y * GRID_H // height)
        for x in range(0, width, 2):
            i = x * channels
            r, g, b = row[i], row[i + 1], row[i + 2]
            if len(colours) < 4096:
                colours.add((r, g, b))
            cell = cells[cy * GRID_W + min(GRID_W - 1, x * GRID_W // width)]
            cell[0] += 0.299 * r + 0.587 * g + 0.114 * b
            cell[1] += 1
    grid = [total / count if count else 0 for total, count in cells]
    mean = sum(grid) / len(grid)
    spread = (sum((v - mean) ** 2 for v in grid) / len(grid)) ** 0.5
    return {"size": (width, height), "colours": len(colours), "spread": spread, "grid": grid}


def main():
    pictures = {}
    for argument in sys.argv[1:]:
        name, _, path = argument.partition("=")
        try:
            pictures[name] = summary(path)
        except (OSError, ValueError, zlib.error) as error:
            print("FAIL %s: cannot read %s: %s" % (name, path, error))
            return 1
        s = pictures[name]
        print("%-22s %dx%d, %d colours, brightness spread %.1f" % (name, s["size"][0], s["size"][1], s["colours"], s["spread"]))
        if s["colours"] < MIN_COLOURS or s["spread"] < MIN_SPREAD:
            print("FAIL %s: blank or nearly a single colour" % name)
            return 1
    names = sorted(pictures)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if a.split("/")[0] == b.split("/")[0]:
                continue  # the same screen in two languages
            ga, gb = pictures[a]["grid"], pictures[b]["grid"]
            difference = sum(abs(x - y) for x, y in zip(ga, gb)) / len(ga)
            if difference < MIN_DIFFERENCE:
                print("FAIL %s and %s look alike (mean difference %.1f)" % (a, b, difference))
                return 1
    print("%d pictures checked" % len(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
