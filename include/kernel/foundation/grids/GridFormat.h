#pragma once

#include <cstdint>
#include <string>

namespace ravol {

/// The format of a grid file: 0 KVX, 1 GSLIB, 2 CPS-3, 3 GRDECL, -1 unrecognised or unreadable,
/// any other value plain ASCII values (detection gives -2).
using GridFormat = int32_t;

inline constexpr GridFormat GRID_FORMAT_KVX = 0;
inline constexpr GridFormat GRID_FORMAT_GSLIB = 1;
inline constexpr GridFormat GRID_FORMAT_CPS3 = 2;
inline constexpr GridFormat GRID_FORMAT_GRDECL = 3;
inline constexpr GridFormat GRID_FORMAT_UNDEFINED = -1;
inline constexpr GridFormat GRID_FORMAT_ASCII = -2;

/// Largest node count along one axis that a grid file may announce.
inline constexpr int32_t GRID_MAX_NODES_PER_AXIS = 5000;
/// Largest number of nodes a grid file may announce (800 MB of values).
inline constexpr int64_t GRID_MAX_NODES = 100000000;

/// "KVX", "GSLIB", "CPS-3", "GRDECL", or "UNDEFINED" for any other code.
std::string grid_format_name(GridFormat format);

/// The format of a file, from its content; -1 when it cannot be opened or is not recognised.
GridFormat detect_grid_format(const std::string& path);

/// Why the file at `path` is of no known grid format, for a refusal: not a readable text file, no data
/// line, or none of the marks that `detect_grid_format` looks for.
std::string unknown_grid_format_reason(const std::string& path);

}  // namespace ravol
