#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/iChannel.h"
#include "kernel/channel/ChannelCell.h"
#include "kernel/channel/ChannelKeywords.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/IPos.h"
#include "kernel/channel/SettledCentreline.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class Domain;
class GridParams;
class MassBalance;
class MeanderCalculator;
class Parameters;
class Tracer;
class Well;

/// Elevation of a centreline point, its distance to a base level [m] and the point.
struct BaseLevelGap {
    double z = 0.0;
    double gap = 0.0;
    ChannelPoint* point = nullptr;
};

/// A channel: the doubly linked list of its centreline points from upstream to downstream, which
/// it owns, with the channel-wide hydraulic parameters (half-width, depths [m], velocities [m/s],
/// slope, friction coefficient, downstream scaling factor), cached measures of the centreline,
/// the bounding box [m] and elevation range [m] of everything the points have swept, and the
/// conditioning wells that may steer it (not owned).
/// Invariants: `_first` has no predecessor, `_last` no successor and `nb_cp` counts the points
/// reachable from `_first`; the bounding box and the elevation range only ever widen; 1e30
/// (INT_MAX for a count) marks a measure not computed since the points last moved.
class Channel : public iChannel {
public:
    using FootprintCell = SegmentFootprintCache::Cell;
    /// The footprint cells a channel keeps from its last scans from which the next scans go on the
    /// thread pool: fewer scan in about two milliseconds on one thread, too little to pay for waking it.
    static constexpr size_t POOL_FOOTPRINT_CELLS = 65536;
    /// The longest segment the resampling leaves between neighbours, in their mean width: one and a
    /// half times the target spacing of half a width.
    static constexpr double LONGEST_SEGMENT = 0.75;

    /// One point per position, in order; at least two positions.
    Channel(MeanderCalculator* calc, const std::vector<Point3D>& positions);
    /// The members of `source` and the chain of points that starts at `start`, adopted as it is.
    Channel(MeanderCalculator* calc, const Channel& source, ChannelPoint* start);
    /// The members of `source`, with a copy of its points when `deep`, otherwise no point.
    Channel(MeanderCalculator* calc, const Channel& source, bool deep);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() override;

    // Views
    double width() const override { return 2.0 * _halfWidth; }
    double slope() const override { return _slope; }
    double meanElevation() const override;
    double maxElevation() const override { return _zmax; }
    double minElevation() const override { return _zmin; }
    double meanVelocity() const override { return _umean; }
    double meanVelocityPerturbation() const override;
    double meanDepth() const override { return _hmean; }
    double sinuosity(bool useDomain, const iDomain* domain) const override;
    double inflexionSinuosity() const override;
    double tortuosity(bool useDomain, const iDomain* domain) const override;
    double wavelength() const override;
    double amplitude() const override;
    int32_t pointCount() const override { return nb_cp; }
    /// 0 is the first point, -1 the last one.
    ChannelPoint* point(int32_t idx) const override;

    /// Resamples the centreline and recomputes its curvature and velocity perturbation; returns
    /// the number of points.
    virtual int32_t updateHydraulics();
    /// `updateHydraulics` on a channel laid as a run left it: its points, already resampled by the
    /// run, are measured along without being added or removed, and keep their velocity perturbations.
    int32_t updateSavedHydraulics();
    /// Range of the maximum depth [m] along the channel.
    virtual void maxDepthRange(double& low, double& high) const;

    // Points
    ChannelPoint* first() const { return _first; }
    ChannelPoint* last() const { return _last; }
    ChannelPoint* nextPoint(const ChannelPoint* point) const { return point->next(); }
    ChannelPoint* previousPoint(const ChannelPoint* point) const { return point->prev(); }
    /// Points from a to b inclusive along the flow; 0 when b does not follow a.
    int32_t countPoints(const ChannelPoint* a, const ChannelPoint* b) const;

    // List operations
    void takePoints(ChannelPoint* start, bool copy);
    void deleteAllPoints();
    void replacePoints(ChannelPoint* start);
    /// Cuts the channel before the point and returns the downstream part (this channel itself
    /// when the point is the first one; otherwise a new channel the caller owns).
    Channel* split(ChannelPoint* point);
    /// Moves every point of `other` to the downstream end of this channel.
    void appendChannel(Channel* other);
    void appendPoints(ChannelPoint* start);
    void prependPoints(ChannelPoint* start);
    /// Unlinks and deletes the points from `from` to `to` inclusive.
    void removeLoop(ChannelPoint* from, ChannelPoint* to);

    // Wells
    void attachWell(Well* well);
    void detachWell(Well* well);
    const std::vector<Well*>& wells() const { return _wells; }

    // Extent
    void updateBoundingBox();
    void updateElevationRange();
    /// Puts back an elevation range that `updateElevationRange` gave earlier [m].
    void setElevationRange(double zmin, double zmax) {
        _zmin = zmin;
        _zmax = zmax;
    }
    /// Raises every point by the thickness; returns the new lowest elevation.
    double shiftElevation(double thickness);
    /// Raises every point over the grid by n iterations of the tectonic rate of its column; points
    /// outside the grid keep their elevation.
    void applyTectonics(const Domain* dom, uint32_t n);
    void yRange(double& low, double& high) const;
    void baseLevelGaps(double baseLevel, std::vector<BaseLevelGap>& gaps) const;
    const Point2D& boundingBoxMin() const { return _bboxMin; }
    const Point2D& boundingBoxMax() const { return _bboxMax; }

    // Resampling and curvature
    void resample();
    /// `fractions`: the load fractions of new points, fetched when empty.
    void resampleSegment(std::vector<double>& fractions, ChannelPoint* cur, ChannelPoint*& next, double& ds);
    void computeCurvature(int32_t n);
    /// Moves or removes the end points against the inlet and outlet lines, perpendicular to the
    /// flow direction (dx, dy); true when a point was removed.
    bool trimEnds(const Point2D& inlet, const Point2D& outlet, double dx, double dy);

    // Measures
    /// Sum of the chords between successive inflexion points [m]; `count` chords.
    double findInflexions(int32_t& count) const;
    void velocityPerturbations(std::vector<double>& values) const;
    std::string trace(const std::string& name, bool all) const;
    std::string checkSpacing() const;

    // Hydraulic state
    void setHydraulicParameters(double maxDepth, double width, double wavelength, double slope,
                                double factor);
    /// `setHydraulicParameters` leaving the points alone: a channel laid as a run left it keeps the
    /// places and the flows that the run's last update gave its points.
    void takeHydraulicParameters(double maxDepth, double width, double wavelength, double slope,
                                 double factor);
    /// The values of the last `setHydraulicParameters`.
    const ChannelKeywords& keywords() const { return _keywords; }
    void computeInitialFlow();
    /// Takes `friction` as the friction coefficient and the straight flow it gives at the initial mean
    /// depth: what `computeInitialFlow` sets, under the keywords and expert settings then in force.
    void setFriction(double friction);
    void updatePointFlows();
    void updateMeanFlow();
    /// `updateMeanFlow` without the points' flows.
    void updateMeanDepthAndVelocity();
    /// Puts back the mean depth [m] and velocity [m/s] of an earlier `updateMeanFlow`.
    void setMeanFlow(double meanDepth, double meanVelocity) {
        _hmean = meanDepth;
        _umean = meanVelocity;
    }
    bool isHydraulicUpdateDue(int32_t iteration) const;
    void setBirth(int32_t iteration) { _birth = iteration; }
    int32_t birth() const { return _birth; }
    /// The number of points of each curvature of the last hydraulic update; 0 before the first.
    int32_t curvaturePoints() const { return _curvaturePoints; }
    double halfWidth() const { return _halfWidth; }
    double wavelengthParameter() const { return _wavelength; }
    double frictionCoefficient() const { return _cf; }
    double dimFac() const { return _dimFac; }
    double initialDischarge() const { return _q0; }
    double initialMeanDepth() const { return _hmean0; }
    double initialMeanVelocity() const { return _umean0; }

    // Bed geometry
    /// Position of a location between the normal lines of two successive points (0 at a, 1 at b).
    double segmentFraction(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const;
    /// Bed elevation [m] under node (i, j) of the grid, between the points; `depth` gets the water depth.
    double bedElevationAt(const GridParams& grid, int32_t i, int32_t j, const ChannelPoint* cp1,
                          const ChannelPoint* cp2, double& depth) const;
    /// The same under a footprint cell of the segment (cp1, cp2), at the cell's stored fraction.
    double bedElevationAt(const GridParams& grid, const FootprintCell& cell, const ChannelPoint* cp1,
                          const ChannelPoint* cp2, double& depth) const;
    /// `segmentFraction` of node (i, j) of the grid, clamped to [0, 1].
    double cellFraction(const GridParams& grid, const IPos& cell, const ChannelPoint* a,
                        const ChannelPoint* b) const;
    /// Depth of the parabolic section; a negative width or mean depth stands for the channel's own.
    double parabolicDepth(double lateral, double width, double meanDepth) const;
    void Polynomial_4_section_calculate_coefficients();
    const std::array<double, 5>& section() const { return _section; }

    // Velocity perturbation and migration
    /// Near-bank velocity perturbation u1 [m/s] of every point, upstream to downstream, and its
    /// mean magnitude; returns the number of points.
    int32_t computeVelocityPerturbation();
    /// Three-point running mean of the elevations.
    void smoothElevations();
    /// Free migration over `dt` [s].
    void migrate(const Domain& domain, double dt);
    /// Migration over `dt` [s] in which each bend moves with the factor of the well it holds.
    void migrateConditioned(const Domain& domain, double dt);
    /// Moves every point along its normal by (well factor x bank erodibility x dt x u1).
    void movePoints(const Domain& domain, double dt);
    /// Passes the channel's depth, width, levee width and migration distance to every well.
    void updateWellSettings();
    /// Points where u1 has a strict local extremum, with their u1, in channel order.
    void findBreachCandidates(std::vector<std::pair<double, ChannelPoint*>>& out) const;
    /// Lowers the channel to the new maximum depth [m], eroding the columns under it.
    void move_channel_down(Domain& domain, MassBalance& mb, double maxDepth);

    // Channel cells
    /// The cells of the grid whose nodes lie in the quadrilateral of the segment (a, b), where a is
    /// b's previous point, each with its `cellFraction`; kept by b until its next call.
    const std::vector<FootprintCell>& footprintCells(const ChannelPoint* a, const ChannelPoint* b,
                                                     const GridParams& grid) const;
    /// One cell per footprint cell of every segment, with its channel elevation only.
    void computeCells(const GridParams& grid, std::vector<ChannelCell>& cells) const override;
    /// The same cells with bed elevation, curvature, side and interpolated flow state.
    void computeCellsGraded(const GridParams& grid, std::vector<ChannelCell>& cells) const;
    double curvatureAt(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const;
    /// `out` becomes the flow of a and b interpolated at the location.
    void flowAt(Flow& out, const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const;
    /// Side of the bend at the location: +1 outer, -1 inner, 0 neither.
    int32_t sideAt(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const;
    /// Gives every footprint cell the pair of points of the last segment covering it.
    void fillPairGrid(Grid2D<PointPair>& grid) const;
    std::pair<Point2D, Point2D> boundingBox() const { return {_bboxMin, _bboxMax}; }

    // Grain-size profiles
    /// The graded-profile settings, read once per pass.
    struct GradingChoice {
        bool optimised = false;
        bool proxy = false;
        bool quickC0 = false;
        int32_t optimMax = 0;
        double threshold = 0.5;
    };
    /// Grain sizes [normalised] and heights above a reference level [m] of a graded column.
    struct GrainLayers {
        std::vector<double> sizes;
        std::vector<double> heights;
    };
    GradingChoice gradingChoice() const;
    /// Appends the physical profile; the flow's capacities are already computed.
    void grainProfile(const Flow& flow, double curvature, int32_t side, double hmin, double hmax,
                      double fraction, std::vector<double>& sizes, std::vector<double>& heights) const;
    void grainProfileOptimised(const Flow& flow, double curvature, int32_t side, double hmin, double hmax,
                               double flowHeight, std::vector<double>& sizes,
                               std::vector<double>& heights) const;
    /// Appends ten layers up to hmax from linear regressions; writes no statistics.
    void grainProfileProxy(const Flow& flow, double hmin, double hmax, std::vector<double>& sizes,
                           std::vector<double>& heights) const;
    /// The profile of the chosen method between hmin and hmax above the cell's bed, built on a
    /// copy of the cell's flow; valid until the next profile of this channel.
    const GrainLayers& cellProfile(const GradingChoice& choice, const ChannelCell& cell, double hmin,
                                   double hmax, double flowHeight) const;

    // Channel deposits
    void updateDeposits(Domain& domain, MassBalance& mb, int32_t iteration, bool erode);
    void aggradeDeposits(Domain& domain, MassBalance& mb, int32_t iteration);
    void depositSegment(Domain& domain, MassBalance& mb, const ChannelPoint* a, const ChannelPoint* b,
                        int32_t iteration, Facies facies, bool erode);
    void depositSegmentGraded(Domain& domain, MassBalance& mb, const ChannelPoint* a, const ChannelPoint* b,
                              int32_t iteration, Facies facies, bool erode);
    /// Fills the channel with hemipelagic plug, at most `thickness` [m] above each column's top.
    void fillGhostChannel(Domain& domain, MassBalance& mb, int32_t iteration, double thickness);
    /// Lowers every covered column to its water bed under the channel.
    bool erodeFootprint(Domain& domain);

    // Abandoned-channel and cut-off fills
    void fillAbandoned(Domain& domain, MassBalance& mb, int32_t iteration, int32_t side, double k);
    void fillAbandonedFrom(ChannelPoint* first, Domain& domain, MassBalance& mb, int32_t iteration, double k);
    void fillCutoffLoop(ChannelPoint* first, ChannelPoint* last, Domain& domain, MassBalance& mb,
                        int32_t iteration, double k);
    void fillStretchDecaying(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                             const ChannelPoint* last, int32_t iteration, double rate);
    void fillStretchBySide(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                           const ChannelPoint* last, int32_t iteration, int32_t side);
    /// Sand plug up to the fraction f of the depth, mud (or hemipelagic) plug above it.
    void fillSegment(Domain& domain, MassBalance& mb, const ChannelPoint* a, const ChannelPoint* b, double f,
                     int32_t iteration);
    void clearWaterDepth(Domain& domain, const ChannelPoint* first, const ChannelPoint* last);
    /// Sand-plug facies with the grain class the parameters give.
    Facies sandPlugFacies() const;

private:
    /// Visits every footprint cell (a, b, cell) of the segments ending at the points from
    /// `begin` up to, not including, `end`.
    template <typename Visit>
    void forEachCell(const GridParams& grid, ChannelPoint* begin, const ChannelPoint* end, Visit visit) const;
    /// The same over every segment, after `refreshFootprints`.
    template <typename Visit>
    void forEachChannelCell(const GridParams& grid, Visit visit) const;
    /// Brings the footprint of every segment on the grid up to date on the thread pool, one segment
    /// a step, when the channel keeps at least `POOL_FOOTPRINT_CELLS` cells and the segments probed
    /// at both ends and in the middle are not current: the channel moves or changes grid as a whole,
    /// while its other events rebuild only a few segments.
    void refreshFootprints(const GridParams& grid) const;
    SegmentFootprintCache::Segment footprintSegment(const ChannelPoint* a, const ChannelPoint* b) const;
    void depositAll(Domain& domain, MassBalance& mb, int32_t iteration, Facies facies, bool erode);
    void appendProfile(const GradingChoice& choice, Flow& flow, double curvature, int32_t side, double hmin,
                       double hmax, double flowHeight, GrainLayers& layers) const;
    void plugAbandoned(Domain& domain, MassBalance& mb, ChannelPoint* first, int32_t iteration, int32_t side,
                       double k);
    template <typename Fraction>
    void fillStretch(Domain& domain, MassBalance& mb, const ChannelPoint* first, const ChannelPoint* last,
                     int32_t iteration, Fraction fraction);
    void fillLoopByRule(Domain& domain, MassBalance& mb, const ChannelPoint* first, const ChannelPoint* last,
                        int32_t iteration, double k);
    template <typename CellFiller>
    void buildCells(const GridParams& grid, std::vector<ChannelCell>& cells, CellFiller fill) const;
    void linkWells(const Domain& domain);
    void keepOneWellPerBend();
    void spreadWellModes();
    void writeGrainStats(const Flow& flow, double curvature, int32_t side, const std::vector<double>& sizes,
                         const std::vector<double>& heights) const;

    void copyMembers(const Channel& source);
    void requireThreePoints() const;
    void requireHydraulics() const;
    int32_t updateHydraulics(bool resampling);
    /// Abscissas, segment lengths and normals along the centreline; with `resampling`, points added
    /// where it is too sparse and removed where it is too dense first.
    void spaceAlong(bool resampling);
    /// False when the abscissa `next` receives is out of its plausible range.
    bool setAbscissa(const ChannelPoint* cur, ChannelPoint* next, double ds);
    /// Logs the first resampling that gave `count` implausible abscissas, with the count.
    void reportImplausibleAbscissas(int64_t count);
    void deleteNext(ChannelPoint* cur, ChannelPoint*& next, double& ds);
    bool insertAfter(std::vector<double>& fractions, ChannelPoint* cur, ChannelPoint*& next, double& ds,
                     double spacing);
    void dropAfterFailedInsertion(ChannelPoint* cur, ChannelPoint*& next, double& ds);
    void computeEndNormals();
    /// True when the last segment is shorter than half the half-width and not the only one.
    bool lastStretchTooShort() const;
    /// True when resampling again would keep every point, segment length and abscissa.
    bool resampleKeepsAll() const;
    void cacheInflexions() const;
    double endDistance(bool useDomain, const iDomain* domain) const;
    void checkCurvilinearLength(const char* text) const;
    const Parameters& parameters() const;

    double _halfWidth = 0.0;
    double _wavelength = 0.0;
    double _cf = 0.0;
    double _umean = 0.0;
    double _hmean = 0.0;
    double _slope = 0.0;
    double _dimFac = 1.0;
    double _q0 = 0.0;
    double _hmean0 = 0.0;
    double _umean0 = 0.0;
    int32_t _birth = 0;
    int32_t _curvaturePoints = 0;
    double _u1mean = 1e30;
    // The centreline as the last hydraulic update left it, while a new resampling would keep it.
    SettledCentreline _settled;
    /// Set once implausible abscissas were logged for this channel.
    bool _implausibleReported = false;
    ChannelKeywords _keywords;
    mutable double _inflexSum = 1e30;
    mutable int32_t _inflexNb = INT_MAX;
    ChannelPoint* _first = nullptr;
    ChannelPoint* _last = nullptr;
    int32_t nb_cp = 0;
    Point2D _bboxMin{1e30, 1e30};
    Point2D _bboxMax{-1e30, -1e30};
    double _zmin = 1e30;
    double _zmax = -1e30;
    std::vector<Well*> _wells;
    MeanderCalculator* _calc = nullptr;
    Tracer* _tracer = nullptr;
    std::array<double, 5> _section{};
    // Scratch storage of the per-iteration passes, kept between calls so that they do not allocate.
    mutable GrainLayers _layers;
    mutable Flow _scratchFlow{nullptr};
    /// The end point of every segment, in order, for the footprint pass on the pool.
    mutable std::vector<const ChannelPoint*> _segmentEnds;
};

}  // namespace ravol
