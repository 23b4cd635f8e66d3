#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "interface/iChannelPoint.h"
#include "kernel/channel/Flow.h"
#include "kernel/channel/SegmentFootprintCache.h"
#include "kernel/foundation/geometry/LinkedElement1D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/geometry/Vector2D.h"

namespace ravol {

class Domain;
class GridParams;
class MeanderCalculator;
class Well;

/// One node of the channel centreline: its position in the domain's local frame [m] (z is the
/// bankfull elevation), its links to the neighbouring points, its flow state, the geometry of
/// the last resampling (segment length from the previous point and curvilinear abscissa [m],
/// signed curvature [1/m], unit normal to the left of the flow), its slope and its link to a
/// conditioning well, which scales the migration step of the point by the well factor.
/// Invariant: the well mode is 1 when the well factor is above 1, 2 when below 1, 0 when exactly 1.
/// The point neither owns its neighbours nor its well; its destructor unlinks the well only.
class ChannelPoint final : public iChannelPoint, public LinkedElement1D<Point3D> {
public:
    /// A lone point with a default flow state and no formula service.
    explicit ChannelPoint(const Point3D& position);
    /// Links itself between `previous` and `next` (either may be null) and interpolates its
    /// state from them, `previous` weighing `weight` and `next` 1 - `weight`.
    ChannelPoint(MeanderCalculator* calc, const std::vector<double>& fractions, double weight,
                 const Point3D& position, ChannelPoint* previous, ChannelPoint* next);
    /// The same at elevation 0.
    ChannelPoint(MeanderCalculator* calc, const std::vector<double>& fractions, double weight,
                 const Point2D& position, ChannelPoint* previous, ChannelPoint* next);
    /// Copy of `source` linked between `previous` and `next`, without its well.
    ChannelPoint(MeanderCalculator* calc, const ChannelPoint& source, ChannelPoint* previous,
                 ChannelPoint* next);
    ChannelPoint(const ChannelPoint&) = delete;
    ChannelPoint& operator=(const ChannelPoint&) = delete;
    /// Unlinks the well, which is not owned.
    ~ChannelPoint() override;

    /// Resets the geometry and interpolates slope and flow from the present neighbours.
    void init(double weight, const std::vector<double>& fractions, ChannelPoint* previous,
              ChannelPoint* next);

    ChannelPoint* prev() const { return static_cast<ChannelPoint*>(previous()); }
    ChannelPoint* next() const { return static_cast<ChannelPoint*>(LinkedElement1D::next()); }
    void setPrev(ChannelPoint* point) { setPrevious(point); }
    void setNext(ChannelPoint* point) { LinkedElement1D::setNext(point); }

    double x() const override { return _x; }
    double y() const override { return _y; }
    double z() const override { return _z; }
    double curvature() const override { return _curv; }
    double abscissa() const override { return _s; }
    double slope() const override { return _slope; }
    double maxDepth() const override { return _flow.maxThickness(); }
    double getFlowHmean() const override { return _flow.meanDepth(); }
    double flowDepth() const override;
    double velocity() const override { return _flow.u0(); }
    double velocityPerturbation() const override { return _flow.u1(); }

    void setPosition(const Point2D& position);
    /// Elevation [m] without, on request, the regional slope term of the domain and the maximum
    /// flow depth.
    double relativeElevation(const Domain& domain, bool removeSlope, bool removeDepth) const;
    void setCurvature(double curvature) { _curv = curvature; }
    double segmentLength() const { return _ds; }
    void setSegmentLength(double ds) { _ds = ds; }
    void setAbscissa(double s) { _s = s; }
    const Vector2D& normal() const { return _normal; }
    void setNormal(const Vector2D& normal) { _normal = normal; }
    void setSlope(double slope) { _slope = slope; }
    Flow& flow() { return _flow; }
    const Flow& flow() const { return _flow; }

    /// Links the well, unlinking the point's previous well first.
    void setWell(Well* well);
    /// Unlinks the well and makes the point neutral again (no well, mode 0, factor 1).
    void clearWell();
    void resetWell() { clearWell(); }
    Well* getWell() const { return _well; }
    double wellFactor() const { return _wellFactor; }
    int32_t wellMode() const { return _wellMode; }
    /// Stores the migration factor of the linked well and the mode that follows from it.
    void setWellFactor(double factor);

    void setBaseStep(double step) { _baseStep = step; }
    double baseStep() const { return _baseStep; }
    /// Stores the step and raises the point by it.
    void applyBaseStep(double step);
    /// Lowers the point by the step, forgets the stored step and returns the new elevation.
    double undoBaseStep(double step);

    /// Erodibility of the bank at `bank` (local frame [m]) that the point moves toward along `side`,
    /// scaled by the bank's height above the point and by its grain size; `D` is the flow's max
    /// thickness [m].
    double bankErodibility(const Domain& domain, const Point2D& bank, const Vector2D& side, double D) const;
    /// Distance [m] to a well at `location`, stretched up to e times downstream of the well and
    /// shrunk down to 1/e times upstream of it along the flow direction (cos, sin).
    double wellDistance(const Point2D& location, double cos, double sin) const;

    /// The footprint of the segment from the previous point to this one, kept between the passes of
    /// the channel over the grid so that an unchanged segment is not scanned again.
    SegmentFootprintCache& footprintCache() const { return _footprintCache; }

    /// Nearest grid node (i, j), clamped into the grid; true when the unclamped node lay inside.
    bool gridIndex(const GridParams& grid, int32_t& i, int32_t& j) const;

    /// One-line debug text of the point.
    std::string print() const;

private:
    void link(ChannelPoint* previous, ChannelPoint* next);
    void unlinkWell();

    double _slope = 0.0;
    Flow _flow;
    double _curv = 0.0;
    double _ds = 0.0;
    double _s = 0.0;
    Vector2D _normal{0.0, 1.0};
    double _baseStep = 0.0;
    double _wellFactor = 0.0;
    Well* _well = nullptr;
    int32_t _wellMode = 0;
    MeanderCalculator* _calc = nullptr;
    mutable SegmentFootprintCache _footprintCache;
};

/// Writes the position as the text of a `Point3D`.
std::ostream& operator<<(std::ostream& out, const ChannelPoint& point);

}  // namespace ravol
