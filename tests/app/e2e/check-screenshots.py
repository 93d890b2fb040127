#!/usr/bin/env python3
"""Checks a set of window screenshots: each is a PNG that is neither blank nor a single colour, no two
pictures of different screens look alike, and every label shown can be read: the text of each label listed in
FILE.labels (written by the client beside the picture) stands out from what is drawn behind it by a contrast of
at least 4.5:1, measured on the picture. Usage: check-screenshots.py NAME=FILE... (NAME is "screen/lang");
prints one line per picture and every label hard to read, and exits 1 when any check failed. Standard library only."""

import struct
import sys
import zlib

GRID_W, GRID_H = 27, 48     # the portrait window, sampled in cells
MIN_COLOURS = 24            # distinct colours of a drawn screen (a blank frame has one)
MIN_SPREAD = 12.0           # standard deviation of the cells' brightness, 0..255
MIN_DIFFERENCE = 4.0        # mean brightness difference between two screens' cells, 0..255
MIN_CONTRAST = 4.5          # the contrast ratio body text needs to be read (relative luminance, sRGB)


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


def luminance(colour):
    def linear(channel):
        c = channel / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def read_labels(path):
    """The client's list of labels: x, y, w, h, fill r,g,b,a, outline r,g,b,a or "-", shown or covered, text."""
    labels = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 8:
                continue
            x, y, w, h = (int(v) for v in fields[:4])
            fill = tuple(int(v) for v in fields[4].split(","))
            outline = None if fields[5] == "-" else tuple(int(v) for v in fields[5].split(","))
            labels.append({"box": (x, y, w, h), "fill": fill, "outline": outline,
                           "shown": fields[6] == "shown", "text": fields[7]})
    return labels


def pixel(rows, channels, x, y):
    i = x * channels
    row = rows[y]
    return (row[i], row[i + 1], row[i + 2])


def closest(pixels, colour):
    return min(pixels, key=lambda p: sum((a - b) ** 2 for a, b in zip(p, colour)))


def label_contrast(picture, label):
    """The contrast of a label's text against what lies behind it, measured on the picture; None when too
    little of it is on the picture to measure. The text is the pixel nearest the colour the label was drawn in (blended by its opacity
    over the background), its outline likewise. An outline that parts the letters from the background counts."""
    width, height, channels, rows = picture
    x, y, w, h = label["box"]
    x0, y0, x1, y1 = max(0, x), max(0, y), min(width, x + w), min(height, y + h)
    if x1 - x0 < 4 or y1 - y0 < 4:
        return None
    # What lies behind the text is the most frequent colour of the box (coarsely binned, averaged within its
    # bin) once the glyphs' own pixels, the ones drawn in the label's colours, are left out.
    box = [pixel(rows, channels, px, py) for py in range(y0, y1) for px in range(x0, x1)]
    own = [label["fill"][:3]] + ([label["outline"][:3]] if label["outline"] is not None else [])
    behind = [p for p in box if all(sum((a - b) ** 2 for a, b in zip(p, c)) > 64 for c in own)] or box
    bins = {}
    for p in behind:
        bins.setdefault(tuple(c // 24 for c in p), []).append(p)
    common = max(bins.values(), key=len)
    background = tuple(sum(p[i] for p in common) / len(common) for i in range(3))
    inside = [pixel(rows, channels, px, py) for py in range(y0 + 1, y1 - 1) for px in range(x0 + 1, x1 - 1)]

    def drawn(colour):
        alpha = colour[3] / 255.0
        return tuple(colour[i] * alpha + background[i] * (1 - alpha) for i in range(3))

    text = closest(inside, drawn(label["fill"]))
    ratio = contrast(text, background)
    if label["outline"] is not None:
        ratio = max(ratio, contrast(text, closest(inside, drawn(label["outline"]))))
    return ratio, text, background


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def screen_of(name):
    """The screen a picture shows: "boosters+selected/English" is the booster screen in another state."""
    return name.split("/")[0].split("+")[0]


def check_labels(name, png_path):
    labels_path = png_path + ".labels"
    try:
        labels = read_labels(labels_path)
    except OSError as error:
        print("FAIL %s: cannot read %s: %s" % (name, labels_path, error))
        return False
    picture = read_png(png_path)
    # A Farsi label with an outline is drawn as two: the outlined label, and over it a copy without outline.
    # The copy reads through the outline under it, so it takes that outline as its own.
    for label in labels:
        if label["outline"] is None:
            for under in labels:
                if under is not label and under["outline"] is not None and under["text"] == label["text"] and \
                        overlap(under["box"], label["box"]):
                    label["outline"] = under["outline"]
                    break
    checked, faults = 0, []
    for label in labels:
        if not label["shown"] or not label["text"].strip():
            continue
        measured = label_contrast(picture, label)
        if measured is None:
            continue
        checked += 1
        ratio, text, background = measured
        if ratio < MIN_CONTRAST:
            faults.append("%r at %s: %.2f:1, text %s on %s" % (label["text"], label["box"], ratio,
                          tuple(int(c) for c in text), tuple(int(c) for c in background)))
    for fault in faults:
        print("FAIL %s: label hard to read: %s" % (name, fault))
    print("%-22s %d labels measured, %d below %.1f:1" % (name, checked, len(faults), MIN_CONTRAST))
    return not faults


def main():
    pictures = {}
    readable = True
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
        readable = check_labels(name, path) and readable
    names = sorted(pictures)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if screen_of(a) == screen_of(b):
                continue  # the same screen in two languages or in two states
            ga, gb = pictures[a]["grid"], pictures[b]["grid"]
            difference = sum(abs(x - y) for x, y in zip(ga, gb)) / len(ga)
            if difference < MIN_DIFFERENCE:
                print("FAIL %s and %s look alike (mean difference %.1f)" % (a, b, difference))
                return 1
    if not readable:
        return 1
    print("%d pictures checked" % len(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
