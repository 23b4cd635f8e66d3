#!/usr/bin/env python3
"""Compares a picture of the guide with the same picture drawn again from today's run, pixel by pixel.

    python3 picture_compare.py <stored.png> <redrawn.png>

Matplotlib draws the same picture with the same pixels on one installation (the stored pictures are
byte for byte what gallery.py draws on Debian's python3-matplotlib), so no pixel may differ: a picture
left from a run ten iterations shorter differs in about a thousand pixels of the fluvial gallery, a
swapped one in nearly all. Another Matplotlib or FreeType may move the edges of letters; then draw the
pictures again (the guide_refresh target) and look at them."""
import sys

import matplotlib.image as image
import numpy as np


def main(stored_path, redrawn_path):
    stored, redrawn = image.imread(stored_path), image.imread(redrawn_path)
    if stored.shape != redrawn.shape:
        print("%s is %s pixels, drawn again from the run %s" % (stored_path, "x".join(map(str, stored.shape[:2])),
                                                              "x".join(map(str, redrawn.shape[:2]))))
        return 1
    changed = int((stored != redrawn).any(axis=-1).sum())
    if changed:
        print("%d of the %d pixels of %s differ from the picture drawn again from the run"
              % (changed, stored.shape[0] * stored.shape[1], stored_path))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
