#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kernel/foundation/grids/GridReal.h"

namespace ravol::test {

/// The folder of the grid file fixtures.
inline const std::string GRID_FIXTURES = std::string(RAVOL_TEST_DATA_DIR) + "/grids/";

/// The value of node (i, j, k), expecting the node to exist.
inline double valueAt(const GridReal& grid, int32_t i, int32_t j, int32_t k = 0) {
    double value = 0.0;
    EXPECT_TRUE(grid.get_value(i, j, k, value)) << i << "," << j << "," << k;
    return value;
}

}  // namespace ravol::test
