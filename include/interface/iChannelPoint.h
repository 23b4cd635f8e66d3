#pragma once

namespace ravol {

/// A centreline point as the views read it: position in the domain's local frame [m] (z is the
/// bankfull elevation), curvature [1/m], curvilinear abscissa [m], slope, depths [m] and
/// velocities [m/s] of the flow at the point.
class iChannelPoint {
public:
    virtual ~iChannelPoint() = default;

    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double z() const = 0;
    virtual double curvature() const = 0;
    virtual double abscissa() const = 0;
    virtual double slope() const = 0;
    virtual double maxDepth() const = 0;
    virtual double getFlowHmean() const = 0;
    virtual double flowDepth() const = 0;
    virtual double velocity() const = 0;
    virtual double velocityPerturbation() const = 0;
};

}  // namespace ravol
