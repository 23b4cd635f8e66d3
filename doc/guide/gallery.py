#!/usr/bin/env python3
"""Draws a picture of the users guide's gallery from a KVX block that Ravol exported: the block seen
from above (the facies at the top of each column), and a section across the flow through the middle
of the grid, in Ravol's facies colours, with axis titles in metres and a legend of the facies shown.

    python3 gallery.py <block.kvx> <picture.png> [--at <z>] [<well file>...]

With --at, the map is instead the horizontal slice through the layer of nodes nearest to the elevation
z (m), marked on the section: for a block whose top is one blanket of fines that hides the belts
below. The wells named are marked on the map, each with its name. Needs NumPy and Matplotlib
(python3-numpy, python3-matplotlib)."""
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import ListedColormap  # noqa: E402
from matplotlib.patches import Patch  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "examples"))
from kvx_to_grids import geometry, read_kvx  # noqa: E402

# Ravol's default facies colours and abbreviations, codes 0 to 13.
FACIES = [("UDF", (0.6, 0.6, 0.9)), ("CL", (1, 0.5, 0)), ("PB", (1, 1, 0)), ("SP", (0.75, 0.75, 0.55)),
          ("CSI", (0.8, 0.5, 0.2)), ("CCh", (0.8, 1, 0.2)), ("CSII", (0.8, 0.8, 0.2)), ("LV", (0.4, 0.8, 0.2)),
          ("OB", (0, 1, 0)), ("MP", (0, 0.8, 0.5)), ("HP", (0.5, 0.5, 0.5)), ("WL", (0.85, 0.45, 0.85)),
          ("DR", (0.6, 0.8, 0.9)), ("PL", (1, 0.8, 1))]
COLOURS = ListedColormap([colour for _, colour in FACIES])


def top_facies(facies):
    """The facies of the highest defined cell of each column, NaN where a column holds none."""
    defined = ~np.isnan(facies)
    top = facies.shape[2] - 1 - np.argmax(defined[:, :, ::-1], axis=2)
    picked = np.take_along_axis(facies, top[:, :, None], axis=2)[:, :, 0]
    return np.where(defined.any(axis=2), picked, np.nan)


def well_position(path):
    keys = dict(line.strip().split("=", 1) for line in open(path) if "=" in line and not line.startswith("#"))
    return float(keys["X_WELL"]), float(keys["Y_WELL"])


def draw(block, picture, wells, at=None):
    header, arrays = read_kvx(block)
    facies = arrays["Facies"]
    (x0, y0, z0), (dx, dy, dz) = geometry(header)
    nx, ny, nz = facies.shape
    if at is None:
        shown_map, map_title = top_facies(facies), "Seen from above: the facies at the top of each column"
    else:
        k = min(max(round((at - z0) / dz), 0), nz - 1)
        level = z0 + k * dz
        shown_map, map_title = facies[:, :, k], "Horizontal slice at z = %.2f m (dotted on the section)" % level
    extent_map = (x0 - dx / 2, x0 + (nx - 0.5) * dx, y0 - dy / 2, y0 + (ny - 0.5) * dy)
    i = nx // 2
    section_x = x0 + i * dx
    figure, (above, across) = plt.subplots(2, 1, figsize=(8, 9.5), gridspec_kw={"height_ratios": [3, 1.5]})
    above.imshow(shown_map.T, origin="lower", extent=extent_map, cmap=COLOURS, vmin=-0.5, vmax=13.5,
                 interpolation="nearest")
    above.axvline(section_x, color="black", linewidth=0.8, linestyle="--")
    above.set_xlabel("x (m)")
    above.set_ylabel("y (m)")
    above.set_title(map_title + "; dashed: the section")
    extent_section = (y0 - dy / 2, y0 + (ny - 0.5) * dy, z0 - dz / 2, z0 + (nz - 0.5) * dz)
    across.imshow(facies[i].T, origin="lower", extent=extent_section, cmap=COLOURS, vmin=-0.5, vmax=13.5,
                  interpolation="nearest", aspect="auto")
    if at is not None:
        across.axhline(level, color="black", linewidth=0.8, linestyle=":")
    across.set_xlabel("y (m)")
    across.set_ylabel("elevation (m)")
    for well in wells:
        wx, wy = well_position(well)
        above.plot(wx, wy, marker="o", color="black", markersize=6)
        above.annotate(os.path.basename(well).rsplit(".", 1)[0], (wx, wy), xytext=(5, 5),
                       textcoords="offset points")
    shown = sorted({int(code) for code in np.unique(facies[~np.isnan(facies)])})
    figure.legend(handles=[Patch(color=FACIES[code][1], label="%d %s" % (code, FACIES[code][0])) for code in shown],
                  loc="lower center", ncol=min(len(shown), 7), title="Facies")
    across.set_title("Section across the flow")  # room for the title, written once the layout is known
    figure.tight_layout(rect=(0, 0.07, 1, 1))
    box = across.get_window_extent()
    exaggeration = (box.height / (nz * dz)) / (box.width / (ny * dy))
    across.set_title("Section across the flow at x = %g m, vertical exaggeration %.0f" % (section_x, exaggeration))
    figure.savefig(picture, dpi=90)


if __name__ == "__main__":
    block, picture, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if rest[:1] == ["--at"]:
        draw(block, picture, rest[2:], float(rest[1]))
    else:
        draw(block, picture, rest)
