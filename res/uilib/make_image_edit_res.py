#!/usr/bin/env python3
# Writes the resources of the button image editor beside this script:
#   image_edit_tools.bmp   the tools toolbar's images (from
#                          image_edit_tools.txt): a 24-bit strip of 16 x 15
#                          images on the button face (192, 192, 192)
#   image_edit_*.cursor and .cursorgroup
#                          the tools' cursors (from image_edit_cursors.txt),
#                          monochrome 32 x 32, as raw cursor (type 1) and
#                          cursor directory (type 12) data naming the image
#                          by the cursor's own id, so that no resource file
#                          numbers cursor images twice
import os

from resource_images import read_cursors, read_strip, write_cursor, write_strip

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = {".": (192, 192, 192), "#": (0, 0, 0), "w": (255, 255, 255), "g": (128, 128, 128),
           "y": (255, 255, 0), "b": (0, 0, 255), "r": (255, 0, 0)}

images = read_strip(os.path.join(HERE, "image_edit_tools.txt"), COLOURS, 16, 15)
write_strip(os.path.join(HERE, "image_edit_tools.bmp"), images, COLOURS, 16, 15)
for resource_id, name, hot, rows in read_cursors(os.path.join(HERE, "image_edit_cursors.txt")):
    write_cursor(os.path.join(HERE, name), resource_id, (int(hot[0]), int(hot[1])), rows)
