#!/usr/bin/env python3
"""A KVX block of Ravol as NumPy arrays indexed [i, j, k] (X, Y, Z), written again as a GSLIB grid
and as a legacy VTK file for ParaView:

    python3 kvx_to_grids.py fluvial.kvx    # writes fluvial.gslib and fluvial.vtk

A 2-D KVX grid (a topography, a surface) reads as arrays indexed [i, j] and is written as a GSLIB grid
only.

Each value of a KVX block stands at a node and holds the cell of dx by dy by dz centred on it.
A node that holds no deposit (above its column's top or below its base), written NA in the block, is
NaN in the arrays and -999 in files."""
import math
import sys

import numpy as np

UNDEFINED = -999.0


def read_kvx(path):
    """The header (keyword: list of words), the variable names and one array [i, j, k] per variable."""
    header, names = {}, []
    with open(path) as f:
        for line in f:
            key, _, rest = line.strip().partition(" ")
            if key == "KVX_VALUES":
                break
            header[key] = rest.split()
            if key.startswith("KVX_VARIABLE_"):
                names.append(rest.strip())
        words = f.read().split()
    undefined = {header["KVX_UNDEFINED_%d" % (n + 1)][0] for n in range(len(names))}
    values = np.array([math.nan if w in undefined else float(w) for w in words]).reshape(-1, len(names))
    axes = "XYZ"[: len(header["KVX_NB_NODES"])]  # a 2-D grid has no Z
    counts = dict(zip(axes, map(int, header["KVX_NB_NODES"])))
    # e.g. +Y +X +Z: the first axis varies fastest, the last slowest
    order = [axis for axis in header["KVX_ORDER"] if axis[1] in axes]
    slowest_first = [axis[1] for axis in reversed(order)]
    arrays = {}
    for n, name in enumerate(names):
        a = values[:, n].reshape([counts[axis] for axis in slowest_first])
        for d, axis in enumerate(reversed(order)):
            if axis[0] == "-":
                a = np.flip(a, d)
        arrays[name] = a.transpose([slowest_first.index(axis) for axis in axes])
    return header, arrays


def geometry(header):
    """The grid's first node in the grid's frame (its rotation left out) and its lags, x, y, z (x, y
    for a 2-D grid)."""
    location = [float(v) for v in header["KVX_LOCATION"]]
    origin = [float(v) for v in header["KVX_ORIGIN"]]
    lags = [float(v) for v in header["KVX_LAGS"]]
    return [location[a] + origin[a] for a in range(len(lags))], lags


def write_gslib(path, arrays):
    """GSLIB grid: a title, the number of variables, their names, then one line per node, X fastest."""
    columns = [np.nan_to_num(a.T.ravel(), nan=UNDEFINED) for a in arrays.values()]
    with open(path, "w") as f:
        f.write("Ravol block\n%d\n" % len(arrays))
        f.writelines(name + "\n" for name in arrays)
        np.savetxt(f, np.column_stack(columns), fmt="%.10g")


def write_vtk(path, header, arrays):
    """Legacy VTK structured points: one cell per node, centred on it, so that ParaView draws blocks."""
    first, lags = geometry(header)
    nx, ny, nz = next(iter(arrays.values())).shape
    with open(path, "w") as f:
        f.write("# vtk DataFile Version 3.0\nRavol block\nASCII\nDATASET STRUCTURED_POINTS\n")
        f.write("DIMENSIONS %d %d %d\n" % (nx + 1, ny + 1, nz + 1))
        f.write("ORIGIN %.10g %.10g %.10g\n" % tuple(first[a] - lags[a] / 2 for a in range(3)))
        f.write("SPACING %.10g %.10g %.10g\nCELL_DATA %d\n" % (*lags, nx * ny * nz))
        for name, a in arrays.items():
            f.write("SCALARS %s float 1\nLOOKUP_TABLE default\n" % name.replace(" ", "_"))
            np.savetxt(f, np.nan_to_num(a.transpose(2, 1, 0).ravel(), nan=UNDEFINED), fmt="%.10g")


if __name__ == "__main__":
    header, arrays = read_kvx(sys.argv[1])
    stem = sys.argv[1].rsplit(".", 1)[0]
    write_gslib(stem + ".gslib", arrays)
    if header["KVX_DIM"] == ["3"]:
        write_vtk(stem + ".vtk", header, arrays)
    for name, a in arrays.items():
        print("%s: %s nodes, %d defined" % (name, " x ".join(map(str, a.shape)), np.count_nonzero(~np.isnan(a))))
