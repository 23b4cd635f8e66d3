#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

/// The options of the Export menu's grid files, as their dialogs give them. An empty real field
/// reads as `UNSET_REAL`, an empty whole field as `UNSET_INT`.
struct GridExportOptions {
    static constexpr double UNSET_REAL = 1e30;
    static constexpr int32_t UNSET_INT = 2147483647;

    GridFormat format = 0;
    /// The order the cells are written in ("+x +y +z" and its permutations).
    std::string cellOrder;
};

struct TopographyExportOptions : GridExportOptions {
    /// The topography at `iteration` rather than as it stands.
    bool useIteration = false;
    uint32_t iteration = 0;
    bool includeWaterDepth = false;
};

/// The regular 3-D block: a range of column indices, an elevation range [m] cut in steps [m], and
/// the variables written.
struct BlockExportOptions : GridExportOptions {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
    double zMin = 0.0;
    double zMax = 0.0;
    double zStep = 0.0;
    bool facies = false;
    bool grainSize = false;
    bool age = false;
    /// What an undefined cell is written as.
    std::string undefinedText;
};

/// The erodibility map built around the centerline: its mean and its extensions along X and Y [m].
struct CenterlineMapExportOptions : GridExportOptions {
    double mean = UNSET_REAL;
    double extensionX = UNSET_REAL;
    double extensionY = UNSET_REAL;
};

}  // namespace ravol
