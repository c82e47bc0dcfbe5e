"""The pieces the resource scripts beside this file share: image strips drawn
as text, written as 24-bit bitmaps, and monochrome cursors written as raw
resource data.

Strips are drawn one image after another: a line "= N" starts image N, then
one line per row, one character per pixel, each character a colour of the
script's table. Cursors are 32 x 32: "." white, "#" black, anything else
transparent."""
import struct
import sys
from pathlib import Path


def read_strip(path, colours, width, height):
    """The images of a strip file, by number, each a list of rows."""
    images, current = {}, None
    for line in Path(path).read_text().splitlines():
        if not line or line.startswith("# "):
            continue
        if line.startswith("="):
            current = int(line.split()[1])
            images[current] = []
            continue
        if len(line) != width or set(line) - set(colours):
            sys.exit(f"image {current}: bad row {line!r}")
        images[current].append(line)
    for n in range(max(images) + 1):
        if len(images.get(n, [])) != height:
            sys.exit(f"image {n}: needs {height} rows")
    return images


def write_strip(path, images, colours, width, height):
    """A 24-bit bitmap of the images side by side, in number order."""
    count = max(images) + 1
    strip_width = width * count
    row_bytes = ((strip_width * 3 + 3) // 4) * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for n in range(count):
            for c in images[n][y]:
                r, g, b = colours[c]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, strip_width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    Path(path).write_bytes(header + info + pixels)


def write_cursor(path, resource_id, hot, rows):
    """<path>.cursor (the cursor image resource: hot spot, then the DIB) and
    <path>.cursorgroup (its directory, naming the image by resource_id).
    Written raw because the resource compiler numbers cursor images from 1 in
    every resource file, and two files with cursors then collide at link
    time."""
    if len(rows) > 32 or any(len(row) > 32 for row in rows):
        sys.exit(f"cursor {resource_id}: larger than 32 x 32")
    rows = (rows + [""] * 32)[:32]
    xor_rows, and_rows = [], []
    for row in rows:
        xor_bits = and_bits = 0
        for x, c in enumerate(row.ljust(32)):
            bit = 1 << (31 - x)
            if c == ".":
                xor_bits |= bit
            elif c != "#":
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    # DIB rows run bottom-up.
    image = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    image += bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image += b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    cursor = struct.pack("<HH", hot[0], hot[1]) + image
    Path(str(path) + ".cursor").write_bytes(cursor)
    group = struct.pack("<HHH", 0, 2, 1) + struct.pack("<HHHHIH", 32, 64, 1, 1, len(cursor), resource_id)
    Path(str(path) + ".cursorgroup").write_bytes(group)


def read_cursors(path):
    """(resource id, name, the rest of the header line's words, rows) of each
    cursor of a file of "cursor ID NAME ..." lines followed by its rows;
    lines starting with // are left out."""
    lines = [line.rstrip("\n") for line in open(path) if not line.startswith("//")]
    cursors, header, rows = [], None, []
    for line in lines + ["cursor 0 end"]:
        if line.startswith("cursor "):
            if header is not None:
                cursors.append((int(header[1]), header[2], header[3:], rows))
            header, rows = line.split(), []
        else:
            rows.append(line)
    return cursors
