#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// One interval of a core. Only its bottom point is stored: its top is the bottom of the sample
/// above it, or the core's head for the first sample. Lengths and elevations in [m], age in
/// [iterations] (0 when unknown).
class CoreSample {
public:
    CoreSample() = default;
    CoreSample(const CoreSample&) = default;
    CoreSample(CoreSample&&) = default;
    CoreSample& operator=(const CoreSample&) = default;
    CoreSample& operator=(CoreSample&&) = default;
    virtual ~CoreSample() = default;

    /// Facies code, 0 to 13 (0 undefined); the grain-size class is held apart.
    uint8_t _facies = 0;
    /// Length along the hole, at least 0.01 [m].
    double _length = 0.0;
    /// Vertical thickness, not negative [m].
    double _height = 0.0;
    /// Bottom elevation [m].
    double _bottom = 0.0;
    /// Bottom x and y [m].
    Point2D _bottomXY;
    int32_t _age = 0;
    /// Grain-size class of a facies byte, 0 to 15.
    uint8_t _grain = 0;
    /// Facies abbreviation, or the user class name after classification.
    std::string _label;
    /// Continuous attribute value (1e30 when the file gives none).
    double _value = UNDEFINED_REAL;
    /// Discrete attribute value (empty when unset).
    std::string _attribute;
};

}  // namespace ravol
