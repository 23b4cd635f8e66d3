#pragma once

#include "kernel/foundation/geometry/Point3D.h"

namespace ravol {

/// A direction or a displacement of space.
class Vector3D : public Point3D {
public:
    Vector3D() = default;
    Vector3D(double x, double y, double z) : Point3D(x, y, z) {}
    Vector3D(const Point3D& p) : Point3D(p) {}
    Vector3D(const Vector3D&) = default;
    Vector3D& operator=(const Vector3D&) = default;
    ~Vector3D() override = default;
};

}  // namespace ravol
