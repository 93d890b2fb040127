#!/usr/bin/env python3
"""Counts the clipped samples of a raw recording made by SDL's disk audio driver.

Usage: count-clipped.py RECORDING FORMAT CHANNELS RATE
FORMAT is "f32" (32-bit float, little-endian) or "s16" (16-bit signed, little-endian). A sample is clipped
when it reaches full scale: the device squares such a peak off. Prints one line:
"seconds S samples N clipped C peak P loudest-second-peak Q" (P and Q as shares of full scale).
"""

import array
import sys


def main():
    path, form, channels, rate = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    data = open(path, "rb").read()
    if form == "f32":
        samples = array.array("f")
        scale = 1.0
    elif form == "s16":
        samples = array.array("h")
        scale = 32768.0
    else:
        print("unknown sample format " + form, file=sys.stderr)
        return 2
    usable = len(data) // samples.itemsize * samples.itemsize
    samples.frombytes(data[:usable])
    if sys.byteorder != "little":
        samples.byteswap()
    full = 32767.0 / 32768.0
    clipped = 0
    peak = 0.0
    for v in samples:
        a = abs(v) / scale
        if a >= full:
            clipped += 1
        if a > peak:
            peak = a
    seconds = len(samples) / channels / rate
    print("seconds %.1f samples %d clipped %d peak %.3f" % (seconds, len(samples), clipped, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
