#!/usr/bin/env python3
"""Pixels of a Konsole window capture that differ from a headless snapshot
shown as the terminal display sends it with iTerm2 inline images.

    konsole_picture_difference.py WINDOW.png SNAPSHOT.png COLUMNS ROWS

The program reduces its 640x480 picture to COLUMNS x ROWS cells of
ceil(640 / COLUMNS) x ceil(480 / ROWS) pixels (each pixel the commonest
colour other than black of the screen pixels it covers), and Konsole
stretches that over the cells without smoothing: columns sampled at their
centres, rows at their top edges. The picture is found in the window as the
box of its pure black pixels, which Konsole's own background and bars never
have. Prints "area WxH+X+Y" and "differing N of M"; exits 1 when the box is
not a whole number of pixels a cell.
"""
import subprocess
import sys


def load(path):
    size = subprocess.run(["convert", path, "-format", "%w %h", "info:"], capture_output=True, text=True,
                          check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, [data[at:at + 3] for at in range(0, len(data), 3)]


def span(at, target, source):
    first = at * source // target
    return first, max((at + 1) * source // target, first + 1)


def reduce_keeping_lines(width, height, pixels, target_width, target_height):
    black = bytes(3)
    reduced = []
    for y in range(target_height):
        top, bottom = span(y, target_height, height)
        for x in range(target_width):
            left, right = span(x, target_width, width)
            counts = {}
            for sy in range(top, bottom):
                for sx in range(left, right):
                    colour = pixels[sy * width + sx]
                    if colour != black:
                        counts[colour] = counts.get(colour, 0) + 1
            reduced.append(max(counts, key=counts.get) if counts else black)
    return reduced


def main():
    window_width, window_height, window = load(sys.argv[1])
    width, height, snapshot = load(sys.argv[2])
    columns, rows = int(sys.argv[3]), int(sys.argv[4])
    sent_width, sent_height = columns * -(-640 // columns), rows * -(-480 // rows)
    sent = reduce_keeping_lines(width, height, snapshot, sent_width, sent_height)

    black = bytes(3)
    xs = [at % window_width for at, colour in enumerate(window) if colour == black]
    ys = [at // window_width for at, colour in enumerate(window) if colour == black]
    left, top = min(xs), min(ys)
    area_width, area_height = max(xs) + 1 - left, max(ys) + 1 - top
    print(f"area {area_width}x{area_height}+{left}+{top}")
    if area_width % columns or area_height % rows:
        print(f"the picture's box is not {columns}x{rows} whole cells", file=sys.stderr)
        return 1
    across = [min(sent_width - 1, (2 * x + 1) * sent_width // (2 * area_width)) for x in range(area_width)]
    down = [y * sent_height // area_height for y in range(area_height)]
    differing = 0
    for y in range(area_height):
        line = (top + y) * window_width + left
        source = down[y] * sent_width
        for x in range(area_width):
            if window[line + x] != sent[source + across[x]]:
                differing += 1
    print(f"differing {differing} of {area_width * area_height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
