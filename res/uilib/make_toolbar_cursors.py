#!/usr/bin/env python3
# Writes the toolbar drag cursors drawn in toolbar_cursors.txt, monochrome
# 32 x 32 with the hot spot at (0, 0), beside this script as raw resource
# data: <name>.cursor (the cursor image resource: hot spot, then the DIB) and
# <name>.cursorgroup (its directory, naming the image by the same id).
import os

from resource_images import read_cursors, write_cursor

HERE = os.path.dirname(os.path.abspath(__file__))

for resource_id, name, _, rows in read_cursors(os.path.join(HERE, "toolbar_cursors.txt")):
    write_cursor(os.path.join(HERE, name), resource_id, (0, 0), rows)
