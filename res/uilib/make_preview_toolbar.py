#!/usr/bin/env python3
"""Writes preview_toolbar.bmp from preview_toolbar.txt: a 24-bit strip of
16 x 16 images on the button face (192, 192, 192), which the toolbar takes
as transparent."""
import sys
from pathlib import Path

from resource_images import read_strip, write_strip

here = Path(__file__).resolve().parent
src = Path(sys.argv[1]) if len(sys.argv) > 1 else here / "preview_toolbar.txt"
dst = Path(sys.argv[2]) if len(sys.argv) > 2 else here / "preview_toolbar.bmp"
colours = {".": (192, 192, 192), "#": (0, 0, 0), "w": (255, 255, 255), "g": (128, 128, 128), "b": (0, 0, 160)}

write_strip(dst, read_strip(src, colours, 16, 16), colours, 16, 16)
