#!/usr/bin/env python3
"""strip_font_data.py KIND GENERATED DIR...: rewrites each seed in DIR so
that it holds no font data of the generated drive file GENERATED, keeping
every byte the parser decides on. KIND is driver or stroke.

driver: the glyph rows of each font section (as the seed's own directory
places them) are zeroed, and so is everything after the point where the
parser gives up. stroke: every pen coordinate within the font's reach is
zeroed (it stays within reach), and so is everything past the point of
failure. Files are renamed to the SHA-1 of their new contents (libFuzzer's
naming); duplicates collapse. Then every seed is searched for any 16-byte
run of the generated's font data, which is reported."""

import hashlib
import os
import struct
import sys

HEADER = 16


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0] if at + 2 <= len(b) else None


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0] if at + 4 <= len(b) else None


def envelope_ok(b, magic):
    return (len(b) >= HEADER and b[0:4] == magic and u16(b, 4) == 1 and u16(b, 6) == 0)


def zero(b, start, end=None):
    end = len(b) if end is None else min(end, len(b))
    for i in range(max(start, 0), end):
        b[i] = 0


def font_regions_driver(b):
    """(start, end) file ranges of glyph rows per the file's own directory,
    and the file offset after which the parser reads nothing (or None)."""
    if len(b) < HEADER:
        return [], None
    if not envelope_ok(b, b"RLDV"):
        return [], HEADER
    p = HEADER
    payload = len(b) - p
    count = u16(b, p)
    if count is None:
        return [], None
    if count != 5:
        return [], p + 2
    tags = [b"MODE", b"PALT", b"FNT8", b"FN14", b"FN16"]
    table_end = 2 + count * 12
    sections = {}
    for i in range(count):
        at = p + 2 + i * 12
        if at + 12 > len(b):
            return [], None
        tag = bytes(b[at:at + 4])
        offset = u32(b, at + 4)
        length = u32(b, at + 8)
        if (tag not in tags or tag in sections or offset < table_end or offset > payload
                or length > payload - offset):
            return [], at + 12
        sections[tag] = (offset, length)
    expected = table_end
    for offset, length in sorted(sections.values()):
        if offset != expected:
            return [], p + table_end
        expected += length
    if expected != payload:
        return [], p + table_end
    regions = []
    for tag in tags[2:]:
        offset, length = sections[tag]
        if length > 4:
            regions.append((p + offset + 4, p + offset + length))
    return regions, None


def strip_driver(b):
    regions, gives_up = font_regions_driver(b)
    for start, end in regions:
        zero(b, start, end)
    if gives_up is not None:
        zero(b, gives_up)


def in_reach(v, height):
    return -height <= v <= 2 * height


def stroke_regions(b):
    """(coordinate offsets, failure offset or None, stroke data ranges)."""
    coords, ranges = [], []
    if len(b) < HEADER:
        return coords, None, ranges
    if not envelope_ok(b, b"RLCH"):
        return coords, HEADER, ranges
    at = HEADER
    if at + 4 > len(b):
        return coords, None, ranges
    height, baseline, count = b[at], b[at + 1], u16(b, at + 2)
    at += 4
    if height == 0 or baseline > height or count > 256:
        return coords, at, ranges
    previous = -1
    for _ in range(count):
        if at + 1 > len(b):
            return coords, None, ranges
        code = b[at]
        at += 1
        if code <= previous:
            return coords, at, ranges
        if at + 3 > len(b):
            return coords, None, ranges
        moves = u16(b, at + 1)
        at += 3
        if moves > 1024 or moves * 3 > len(b) - at:
            return coords, at, ranges
        ranges.append((at, at + moves * 3))
        for i in range(moves):
            x = struct.unpack_from("<b", b, at)[0]
            y = struct.unpack_from("<b", b, at + 1)[0]
            pen = b[at + 2]
            for k, v in ((at, x), (at + 1, y)):
                if in_reach(v, height):
                    coords.append(k)
            at += 3
            if pen > 1 or (i == 0 and pen == 1) or not in_reach(x, height) or not in_reach(y, height):
                return coords, at, ranges
        previous = code
    return coords, (at if at < len(b) else None), ranges


def strip_stroke(b):
    coords, gives_up, _ = stroke_regions(b)
    for k in coords:
        b[k] = 0
    if gives_up is not None:
        zero(b, gives_up)


def generated_windows(kind, generated, width=16):
    data = bytearray(generated)
    if kind == "driver":
        regions, _ = font_regions_driver(data)
        spans = [bytes(data[s:e]) for s, e in regions]
    else:
        _, _, ranges = stroke_regions(data)
        spans = [bytes(data[s:e]) for s, e in ranges]
    windows = set()
    for span in spans:
        for i in range(len(span) - width + 1):
            w = span[i:i + width]
            if len(set(w)) > 3:  # runs of blank rows or pen flags say nothing
                windows.add(w)
    return windows


def main():
    kind, generated_path, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    generated = open(generated_path, "rb").read()
    strip = strip_driver if kind == "driver" else strip_stroke
    windows = generated_windows(kind, generated)
    found = 0
    for d in dirs:
        for name in sorted(os.listdir(d)):
            path = os.path.join(d, name)
            b = bytearray(open(path, "rb").read())
            strip(b)
            os.remove(path)
            new = os.path.join(d, hashlib.sha1(b).hexdigest())
            with open(new, "wb") as f:
                f.write(b)
        for name in sorted(os.listdir(d)):
            b = open(os.path.join(d, name), "rb").read()
            hits = sum(1 for i in range(len(b) - 15) if b[i:i + 16] in windows)
            if hits:
                found += 1
                print(f"{name}: {hits} runs of the generated's font data left", file=sys.stderr)
    print(f"{kind}: {len(windows)} font-data windows checked; {found} files still hold some")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
