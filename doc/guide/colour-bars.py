#!/usr/bin/env python3
"""Draws the colour bars of the users guide's section pictures: the grain-size classes of *G* and the
age scale of *Ag*, in the window's default colours.

    python3 colour-bars.py <folder of the images>

Needs Matplotlib (python3-matplotlib)."""
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap, ListedColormap  # noqa: E402

# The window's default grain-size colours and labels (phi ranges), classes 0 to 14.
GRAIN = [("0 undefined", (0.6, 0.6, 0.9)), ("1 clay (11-14)", (0.47, 0.71, 0.2)),
         ("2 clay (9-10)", (0.59, 0.75, 0.22)), ("3 clay (8)", (0.69, 0.8, 0.26)),
         ("4 silt (7)", (0.78, 0.84, 0.3)), ("5 silt (6)", (0.85, 0.86, 0.33)), ("6 silt (5)", (0.91, 0.89, 0.34)),
         ("7 silt (4)", (0.93, 0.88, 0.29)), ("8 very fine sand (3)", (0.94, 0.88, 0.24)),
         ("9 fine sand (2)", (0.97, 0.87, 0.12)), ("10 medium sand (1)", (1.0, 0.84, 0.05)),
         ("11 coarse sand (0)", (0.97, 0.69, 0.05)), ("12 very coarse sand (-1)", (0.94, 0.54, 0.04)),
         ("13 gravel (-2)", (0.93, 0.44, 0.05)), ("14 pebble (-3 to -5)", (0.91, 0.32, 0.08))]
# Age: the colour (0.31, 0.78, 0.73) scaled by 0.3 + 0.7 x age / current iteration.
AGE = LinearSegmentedColormap.from_list("age", [(0.31 * 0.3, 0.78 * 0.3, 0.73 * 0.3), (0.31, 0.78, 0.73)])


def bar(colours, ticks, labels, title, picture):
    figure, axis = plt.subplots(figsize=(8, 2.3))
    figure.colorbar(plt.cm.ScalarMappable(cmap=colours, norm=plt.Normalize(0, 1)), cax=axis,
                    orientation="horizontal", ticks=ticks)
    axis.set_xticklabels(labels, rotation=35, ha="right", fontsize=8)
    axis.set_title(title, fontsize=10)
    figure.tight_layout()
    figure.savefig(picture, dpi=90)


folder = sys.argv[1]
n = len(GRAIN)
bar(ListedColormap([colour for _, colour in GRAIN]), [(k + 0.5) / n for k in range(n)],
    [label for label, _ in GRAIN], "Grain-size class (phi) of the G colouring", os.path.join(folder, "bar-grain.png"))
bar(AGE, [0, 0.25, 0.5, 0.75, 1], ["0 (oldest)", "1/4", "1/2", "3/4", "current iteration"],
    "Age of the Ag colouring, as a share of the current iteration", os.path.join(folder, "bar-age.png"))
