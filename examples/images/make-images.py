#!/usr/bin/env python3
"""Draws the tour's pictures: one small scene saved as PNG and GIF here with the standard
library, and as JPEG and WebP through Debian's cjpeg and cwebp when they are installed.
The SVG beside them is written by hand. Run it from anywhere; it writes next to itself."""
import math
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

W, H = 240, 120
HERE = Path(__file__).resolve().parent


def scene():
    """Rows of (r, g, b): a dusk sky, a sun and two hills, in at most 128 colours."""
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            t = y / H
            r, g, b = 40 + 180 * t, 60 + 90 * t, 140 - 40 * t
            if math.hypot(x - 170, y - 48) < 22:
                r, g, b = 255, 196, 88
            if y > 78 + 14 * math.sin(x / 27):
                r, g, b = 46, 120, 80
            if y > 92 + 10 * math.sin(x / 19 + 2):
                r, g, b = 30, 84, 60
            # Quantise so that the GIF palette below holds every colour.
            row.append(tuple(int(c) // 32 * 32 + 16 for c in (r, g, b)))
        rows.append(row)
    return rows


def png(rows):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def gif(rows):
    palette = sorted({px for row in rows for px in row})
    assert len(palette) <= 128
    index = {px: i for i, px in enumerate(palette)}
    palette += [(0, 0, 0)] * (128 - len(palette))
    # LZW with 7-bit literals and a clear code before the table grows, so every code is 8 bits.
    clear, end = 128, 129
    codes = []
    for i, px in enumerate(px for row in rows for px in row):
        if i % 120 == 0:
            codes.append(clear)
        codes.append(index[px])
    codes.append(end)
    data = bytes(codes)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF6, 0, 0)
            + bytes(c for px in palette for c in px)
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0) + b"\x07" + blocks + b"\x00\x3b")



def ppm(rows):
    return b"P6\n%d %d\n255\n" % (W, H) + bytes(c for row in rows for px in row for c in px)


def main():
    rows = scene()
    (HERE / "dusk.png").write_bytes(png(rows))
    (HERE / "dusk.gif").write_bytes(gif(rows))
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "dusk.ppm"
        source.write_bytes(ppm(rows))
        for tool, args, out in (("cjpeg", ["-quality", "80", "-outfile"], "dusk.jpg"),
                                ("cwebp", ["-quiet", "-q", "80", str(source), "-o"], "dusk.webp")):
            if not shutil.which(tool):
                print(f"{tool} missing (Debian: libjpeg-turbo-progs, webp); {out} left as it is", file=sys.stderr)
                continue
            command = [tool, *args, str(HERE / out)]
            if tool == "cjpeg":
                command.append(str(source))
            subprocess.run(command, check=True)


if __name__ == "__main__":
    main()
