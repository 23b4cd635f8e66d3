#pragma once

#include <cstdint>

#include "kernel/foundation/Point3D.h"

namespace ravol {

class Well;

/// One node of the channel centerline: its position in the domain's local frame [m] (z is the
/// channel elevation) and its link to a conditioning well, which scales the migration step of
/// the point by the well factor (1 is neutral).
/// Invariant: the well mode is 1 when the well factor is above 1, 2 when below 1, 0 when exactly 1.
class ChannelPoint : public Point3D {
public:
    explicit ChannelPoint(const Point3D& position) : Point3D(position) {}
    ChannelPoint(const ChannelPoint&) = delete;
    ChannelPoint& operator=(const ChannelPoint&) = delete;
    /// Unlinks the well, which is not owned.
    ~ChannelPoint() override;

    /// Links the well, unlinking the point's previous well first.
    void setWell(Well* well);
    /// Unlinks the well and makes the point neutral again.
    void clearWell();

    Well* getWell() const { return _well; }
    double wellFactor() const { return _wellFactor; }
    int32_t wellMode() const { return _wellMode; }
    /// Stores the migration factor of the linked well and the mode that follows from it.
    void setWellFactor(double factor);

private:
    void unlinkWell();

    Well* _well = nullptr;
    double _wellFactor = 0.0;
    int32_t _wellMode = 0;
};

}  // namespace ravol
