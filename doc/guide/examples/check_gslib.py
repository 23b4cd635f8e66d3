#!/usr/bin/env python3
"""Checks a GSLIB grid written by kvx_to_grids.py against its KVX block, value by value, each KVX value
taken from the line that the block's order "+Y +X +Z" gives it:

    python3 check_gslib.py fluvial.kvx fluvial.gslib"""
import sys

import numpy as np

kvx_path, gslib_path = sys.argv[1], sys.argv[2]
with open(kvx_path) as f:
    header = {}
    for line in f:
        key, _, rest = line.strip().partition(" ")
        if key == "KVX_VALUES":
            break
        header[key] = rest.split()
    assert header["KVX_ORDER"] == ["+Y", "+X", "+Z"], "this check reads the default order only"
    kvx = np.array([[np.nan if w == "NA" else float(w) for w in line.split()] for line in f if line.strip()])
nx, ny, nz = map(int, header["KVX_NB_NODES"])
with open(gslib_path) as f:
    f.readline()
    names = [f.readline().strip() for _ in range(int(f.readline()))]
    gslib = np.loadtxt(f, ndmin=2)
# Node (i, j, k): line j + ny (i + nx k) of the KVX values, line i + nx (j + ny k) of the GSLIB grid.
i, j, k = (a.ravel() for a in np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij"))
expected = np.nan_to_num(kvx[j + ny * (i + nx * k)], nan=-999.0)
if not np.array_equal(gslib[i + nx * (j + ny * k)], expected):
    sys.exit("the GSLIB grid differs from the KVX block")
print("%s: all %d nodes alike" % (", ".join(names), nx * ny * nz))
