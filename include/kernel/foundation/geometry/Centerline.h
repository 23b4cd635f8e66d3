#pragma once

#include <string>

#include "kernel/foundation/geometry/PointsSet.h"

namespace ravol {

/// A channel centerline: the channel's points in world coordinates [m] with their elevation,
/// saved and read back as a points-set file of type "Centerline".
class Centerline : public PointsSet {
public:
    Centerline() = default;
    explicit Centerline(const PointsSet& points) : PointsSet(points) {}
    ~Centerline() override = default;

    /// Writes the centerline file; false with the reason in errorText().
    using PointsSet::write;
    bool write(const std::string& path) { return PointsSet::write(path, "Centerline"); }
};

}  // namespace ravol
