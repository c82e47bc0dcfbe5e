#!/usr/bin/env python3
# Writes the default user-tool icon drawn in tool_icon.txt, 16 x 16 in 16
# colours, beside this script as raw resource data: tool_icon.icon (the
# icon image resource: the DIB with its mask) and tool_icon.icongroup (its
# directory, naming the image by the same id, 16931).
# Written raw because the resource compiler numbers icon images from 1 in
# every resource file, and two files with icons then collide at link time.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCE_ID = 16931
SIZE = 16
COLOURS = {
    ".": (0, 0, 0),
    "#": (0, 0, 0),
    "g": (128, 128, 128),
    "s": (192, 192, 192),
    "w": (255, 255, 255),
    "b": (128, 64, 0),
}
ORDER = ".#gswb"


def main():
    with open(os.path.join(HERE, "tool_icon.txt")) as f:
        rows = [line.rstrip("\n") for line in f if not line.startswith("//")]
    rows = [row.ljust(SIZE, ".")[:SIZE] for row in (rows + [""] * SIZE)[:SIZE]]
    palette = b""
    for i in range(16):
        r, g, b = COLOURS[ORDER[i]] if i < len(ORDER) else (0, 0, 0)
        palette += bytes((b, g, r, 0))
    xor_rows, and_rows = [], []
    for row in rows:
        nibbles = [ORDER.index(c) if c in ORDER else 0 for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for x, c in enumerate(row):
            if c == "." or c not in ORDER:
                bits |= 1 << (SIZE - 1 - x)
        and_rows.append(struct.pack(">H", bits) + b"\0\0")
    # DIB rows run bottom-up; the height counts image and mask.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, 0, 0, 0, 16, 0)
    image = header + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    with open(os.path.join(HERE, "tool_icon.icon"), "wb") as f:
        f.write(image)
    group = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", SIZE, SIZE, 16, 0, 1, 4, len(image), RESOURCE_ID)
    with open(os.path.join(HERE, "tool_icon.icongroup"), "wb") as f:
        f.write(group)


main()
