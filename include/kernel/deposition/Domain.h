#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "interface/iDomain.h"
#include "kernel/channel/ChannelCell.h"
#include "kernel/deposition/BlockComposition.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/MarginLines.h"
#include "kernel/deposition/PathCell.h"
#include "kernel/deposition/RouteStatus.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/geometry/Line2D.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/grids/Grid2D.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

class BlockTally;
class Channel;
class Core;
class MassBalance;
class MeanderCalculator;
class Parameters;
class SeedGenerator;
class Topo;
class Tracer;
class UniformDistributionGenerator;
class Well;
class WellStat;

/// The simulated block: nx by ny deposition columns, dx by dy apart [m], on a grid whose origin is
/// the world location of node (0, 0), turned by the rotation [degrees]; the location's z is the
/// reference elevation [m]. Column (i, j) lies at (i dx, j dy) in the local (unrotated) frame.
/// Holds the regional flow frame: slope [-], flow angle [rad, counter-clockwise from local +x],
/// channel margins [cells], the upstream and downstream borders, and the extrema of the relative
/// surface and altered elevations along the grid borders [m], used to extrapolate into the margins.
/// Writes and reads the simulation block (every column's record, i fastest), runs the passes that
/// touch every column, links conditioning wells (not owned) to their columns, and keeps the block's
/// composition current as its columns change (`BlockTally.h`).
/// Owns its columns; the formula service, seed generator, mass balance and flattening surface are
/// not owned.
class Domain final : public Grid2D<DepositionSet>, public iDomain {
public:
    Domain(MeanderCalculator* calc, SeedGenerator* seed, MassBalance* mb, Topo* flat, double dx, double dy,
           int32_t nx, int32_t ny, const Point2D& location, double rotation, double referenceElevation,
           int32_t iteration, Facies facies);
    /// A domain with a formula service of its own over the given log and parameter store, built at
    /// iteration 0 with undefined top facies, without seed generator, mass balance or flattening
    /// surface: enough to place and compare wells, not to run the passes.
    Domain(Tracer* tracer, Parameters* parameters, double dx, double dy, int32_t nx, int32_t ny,
           const Point2D& location, double rotation, double referenceElevation);
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;
    ~Domain() override;

    /// Memory the columns of an nx by ny grid take when they are built, before any deposit [bytes];
    /// each unit deposited later adds three. 0 for a grid without nodes.
    static uint64_t estimateMemory(int32_t nx, int32_t ny);

    // --- Grid, place in the world and whole-grid queries

    /// Gives every column the flattening surface's height above its minimum as its shift, when the
    /// surface holds values.
    void applyFlattening();
    /// Share of the columns whose water surface is still below their upper limit [%]; 1 for any
    /// share below one percent, 0 when no column has such a limit.
    int32_t percentBelowUpperLimit() const;
    /// Smallest geographic bottom and largest geographic top [m]; either output may be null.
    void getElevationRange(double* minBottom, double* maxTop) const;

    double getSlope() const override { return _slope; }
    double getSlopeX() const override { return _slopeX; }
    double getSlopeY() const override { return _slopeY; }
    double getReferenceElevation() const override;
    double getRotation() const override { return get_rotation(); }
    double getFlowDirection() const override;
    double getErodibilityCoef() const override { return _erodCoef; }
    uint32_t getMaxAge() const override;
    double getTopMaxGeo() const override;
    double getSurfaceMinGeo() const override;
    double getBottomMinGeo() const override;
    double getTopMax() const override;
    double getSurfaceMin() const override;
    double getBottomMin() const override;
    double getDx() const override { return get_dx(); }
    double getDy() const override { return get_dy(); }
    int32_t getNx() const override { return get_nx(); }
    int32_t getNy() const override { return get_ny(); }
    GridParams getGridParams() const override { return GridParams(*this); }
    double getMeanTopGeo(bool withWater) const override;
    double getFaciesProportion(int32_t code, double zmin, double zmax) const override;
    double getFaciesProportionInBox(int32_t code, int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                    double zmax) const override;
    Point2D indexToGeo(int32_t i, int32_t j) const override;
    Point2D localToGeo(const Point2D& local) const override;
    Point2D geoToLocal(const Point2D& world) const override;
    Point2D indexToLocal(int32_t i, int32_t j) const override;
    Point2D localToIndex(const Point2D& local) const override;
    /// Node indices of a world point, rounded half away from zero (whole numbers).
    Point2D geoToIndex(const Point2D& world) const override;
    bool isInside(int32_t i, int32_t j) const override { return is_inside_nodes(Point2D(i, j)); }
    std::vector<double> getThicknesses() const override;
    std::vector<uint8_t> getFaciesCodes() const override;
    std::vector<double> getGrainValues() const override;
    std::vector<int32_t> getGrainClasses() const override;
    std::vector<int32_t> getCumulatedAges() const override;
    bool getRegularPile(int32_t i, int32_t j, double dz, std::vector<uint8_t>& facies,
                        std::vector<int32_t>* ages = nullptr, std::vector<double>* grains = nullptr,
                        double* zmin = nullptr, int32_t* nz = nullptr) override;
    bool getRegular(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double dz, std::vector<uint8_t>& facies,
                    std::vector<int32_t>* ages = nullptr, std::vector<double>* grains = nullptr,
                    double* zmin = nullptr, int32_t* nz = nullptr) override;
    std::vector<uint8_t> getRegularFacies(double dz, double zmin, int32_t nz) override;
    std::vector<double> getRegularGrain(double dz, double zmin, int32_t nz) override;
    std::vector<int32_t> getRegularAge(double dz, double zmin, int32_t nz) override;
    bool fillTopography(GridReal& grid, bool withWater, int32_t iteration) const override;
    bool saveSimu(const std::string& fileName, double dz, bool withFacies, bool withGrain, bool withAge,
                  double zmin, double zmax, const std::string& cellOrder) override;
    bool discretizeChannel(GridReal& grid, const iChannel* channel) override;

    // --- Flow frame and borders

    /// Stores the slope and the flow direction (azimuth [degrees]) and rebuilds the flow frame:
    /// projections of the neighbour steps, margin and grid corners, border lines, the flow
    /// rectangle and the border extrema.
    void setSlopeAndFlowDirection(double slope, double direction);
    /// Channel margins [cells]; INT_MAX until set. Once the flow direction is set, the margin
    /// corners, the border lines and the flow rectangle follow them.
    void setMargins(int32_t marginX, int32_t marginY);
    int32_t getMarginX() const { return _marginX; }
    int32_t getMarginY() const { return _marginY; }
    /// Node counts of the grid widened by the margins on both sides; false, with an error, while the
    /// margins are not set or when the widened grid would not fit 32-bit counts.
    bool getWidenedSize(int32_t& nx, int32_t& ny) const;
    double getCellDiagonal() const { return _cellDiagonal; }
    double getFlowAngle() const { return _flowAngle; }
    double getFlowCos() const { return _flowCos; }
    double getFlowSin() const { return _flowSin; }
    /// Projection of neighbour step k (NEIGHBOUR_OFFSETS order) on the flow direction.
    double getNeighbourProjection(int32_t k) const {
        return _neighbourProjections.at(static_cast<size_t>(k));
    }
    const Point2D& getUpstreamMarginCorner() const { return _upstreamMarginCorner; }
    const Point2D& getDownstreamMarginCorner() const { return _downstreamMarginCorner; }
    const Point2D& getUpstreamGridCorner() const { return _upstreamGridCorner; }
    const Point2D& getDownstreamGridCorner() const { return _downstreamGridCorner; }
    /// The inlet and outlet lines in force.
    MarginLines marginLines() const;
    /// The inlet and outlet lines that the flow direction `direction` (azimuth [degrees]) and the
    /// margins [cells] would set; changes nothing.
    MarginLines marginLinesFor(double direction, int32_t marginX, int32_t marginY) const;
    const Line2D& getUpstreamMarginLine() const { return _upstreamMarginLine; }
    const Line2D& getDownstreamMarginLine() const { return _downstreamMarginLine; }
    /// Corners of the flow-aligned rectangle around the widened grid (local frame).
    const std::array<Point2D, 4>& getFlowRectangle() const { return _flowRectangle; }
    /// Length of the domain along the flow [m]: from the upstream to the downstream margin line,
    /// along one side of the flow rectangle; 0 while the flow frame is not set.
    double flowLength() const override;
    double getBorderSurfaceMin() const { return _borderSurfaceMin; }
    double getBorderSurfaceMax() const { return _borderSurfaceMax; }
    double getBorderAlteredMin() const { return _borderAlteredMin; }
    double getBorderAlteredMax() const { return _borderAlteredMax; }

    void computeBorderMinima();
    void computeBorderMaxima();
    /// The border's surface and altered elevation ranges [m] that bound the elevations extrapolated
    /// beyond the grid. They are taken when the topography is altered, a turbidite overflows or the
    /// block is read, not at each deposit: a run that goes on from a saved state sets them back.
    struct BorderElevations {
        double surfaceMin = UNDEFINED_REAL;
        double surfaceMax = -UNDEFINED_REAL;
        double alteredMin = UNDEFINED_REAL;
        double alteredMax = -UNDEFINED_REAL;
    };
    BorderElevations borderElevations() const;
    void setBorderElevations(const BorderElevations& borders);
    bool isPastUpstreamMargin(const Point2D& local) const;
    bool isPastDownstreamMargin(const Point2D& local) const;
    bool isPastUpstreamBorder(const Point2D& local) const;
    bool isPastDownstreamBorder(const Point2D& local) const;
    /// The neighbour step of the octant of `angle` [rad]; (0, 0) with a fatal message for an angle
    /// that is not a finite number.
    Vector2D unitVectorFromAngle(double angle) const;
    /// Moves (i, j) one neighbour step along the flow, or against it.
    void stepAlongFlow(int32_t& i, int32_t& j, bool backward) const;
    /// Relative surface (top, plus water when asked) or altered elevation of cell (i, j), mirrored
    /// and blended toward the border values outside the grid; margins of INT_MAX stand for the
    /// domain's own. With `tilt`, altered elevations lose the regional slope term.
    double getExtrapolatedElevation(bool surface, bool withWater, int32_t i, int32_t j,
                                    int32_t marginX = INT_MAX, int32_t marginY = INT_MAX,
                                    bool tilt = false) const;
    /// Erodibility at the top of cell (i, j), extrapolated like the elevations; never below 0.
    double getExtrapolatedErodibility(int32_t i, int32_t j) const;
    /// Highest relative top of the dry neighbours of (i, j); its own water surface when none is dry.
    double getMaxNeighbourBankElevation(int32_t i, int32_t j) const;

    // --- Altered topography and route search

    /// Recomputes every column's altered elevation for a channel of the given depth [m].
    void computeAlteredTopography(double depth, UniformDistributionGenerator& generator);
    /// Every column's altered elevation, column by column (i fastest).
    std::vector<double> alteredElevations() const;
    /// Puts back the altered elevations that `alteredElevations` gave; the border extrema are left
    /// as they are.
    void setAlteredElevations(const std::vector<double>& values);
    /// Steepest-path walk from `start` (coming from `prev`) to the margin line downstream (or
    /// upstream); the status codes are those of `pathFailureName`.
    bool findSteepestPath(const Grid2D<PointPair>* channelCells, UniformDistributionGenerator& generator,
                          int32_t prevI, int32_t prevJ, int32_t startI, int32_t startJ, ChannelPoint*& point,
                          std::vector<PathCell>& path, RouteStatus& status, double depth,
                          bool upstream) const;
    static std::string pathFailureName(RouteStatus status);
    bool isCellPastMargin(int32_t i, int32_t j, bool upstream) const;

    // --- Erodibility maps

    /// Imports a 2-D or 3-D erodibility map into every column's profile.
    bool loadEMap(const GridReal& map);
    void setErodibilityFromUpperLimit(double coefficient);
    bool fillErodibilityFromCenterline(GridReal& map, const Channel& channel, double coefficient,
                                       double factorX, double factorY) const;
    double getMeanErodibility() const { return _meanErod; }
    /// Largest and mean value of the last imported map.
    void setErodibilityStatistics(double coefficient, double mean) {
        _erodCoef = coefficient;
        _meanErod = mean;
    }

    // --- Simulation block

    /// Every column's record in array order, reporting one progress step every nx - 1 records.
    /// A stop asked through the progress leaves the stream failed.
    std::ostream& write(std::ostream& out);
    /// Reads exactly nx x ny records, reporting progress like write, then refreshes the border
    /// extrema and the flattening shifts. The whole block is checked before any column changes:
    /// a short, corrupt or longer block, or a stop asked through the progress, gives false and
    /// leaves the columns as they were.
    bool read(std::istream& in);
    /// What a block read derives from the columns: the border extrema and the flattening shifts.
    void refreshAfterRead();

    // --- Passes over every column

    /// Draping (fluvial) or pelagic layer of rate x dt / 10000 [m] on every dry column.
    void depositPelagic(double dt, double rate, int32_t iteration);
    void depositUniformLayer(double thickness, Facies facies, int32_t iteration);
    /// Wetland fill of the dry columns lying below the level of quantile q of the dry tops.
    void fillDepressions(double dt, double q, double rate, double factor, int32_t iteration);
    void applyTectonics(uint32_t n);
    void resetResidualThickness();

    // --- Channel

    /// Grid of the channel elevations over the covered cells, scaled from 0 at the lowest to
    /// `scale` at the highest, -1 elsewhere; false, with an error, for a flat channel.
    bool fillDiscretizedChannel(GridReal& grid, const iChannel& channel, double scale);
    /// Fills the water depth the channel left in the listed columns with point bar.
    void fillChannelWaterDepth(const std::vector<ChannelCell>& cells, int32_t iteration);
    /// The same fill graded by the flow state of each cell.
    void fillChannelWaterDepthWithGrain(const Channel& channel, const std::vector<ChannelCell>& cells,
                                        int32_t iteration);

    // --- Regular resampling

    /// Completes a regular sampling of step dz [m] (geographic elevations): policy 0 takes zmin and
    /// zmax from the block, 1 takes zmax (zmin given), 2 takes nothing (zmin and nz given), 3 takes
    /// zmin (nz given); nz follows where not given, and zmax becomes the last sample.
    void verticalDiscretization(double dz, double& zmin, double& zmax, int32_t& nz, int32_t policy) const;

    // --- Measures, maps and the 3-D block export (geographic elevations [m], 1e30 = undefined bound)

    /// The block's composition, from the totals kept as the columns changed: it costs the columns
    /// changed since the last one asked.
    BlockComposition composition() const;
    /// The same composition counted afresh over every column.
    BlockComposition recountComposition() const;
    /// Mean thickness of the units of f's code between zmin and zmax over every column [m].
    double getFaciesThickness(Facies f, double zmin, double zmax) const;
    /// Mean thickness of deposit between zmin and zmax over every column [m].
    double getDepositThickness(double zmin, double zmax) const;
    /// The same means over the columns of the inclusive box; 0 with an error for a corner outside.
    double volume1D(Facies f, int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax) const;
    double volume1D(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax) const;
    /// Geographic surface at an iteration (1e30 where the column cannot tell).
    bool fillAgeHorizon(GridReal& grid, int32_t iteration) const;
    bool fillErodibilityMap(GridReal& grid) const;
    bool fillTectonicMap(GridReal& grid) const;
    /// Geographic upper limits; 1e30 where a column has none.
    bool fillUpperLimit(GridReal& grid) const;
    /// Upper limits as the columns hold them, relative to the reference elevation and to the flattening
    /// shift (1e30 where a column has none): the form a saved state keeps, read back exactly.
    bool fillStoredUpperLimit(GridReal& grid) const;
    /// True when a column has an upper limit.
    bool hasUpperLimit() const;
    /// Writes the regular block of the inclusive box as a 3-D grid file: Facies, Grain Size and Age
    /// as asked, the first of them the grid written and the others its extra variables.
    bool saveSimu(const std::string& fileName, GridFormat format, double dz, int32_t i0, int32_t i1,
                  int32_t j0, int32_t j1, bool withFacies, bool withGrain, bool withAge, double zmin,
                  double zmax, const std::string& cellOrder, const std::string& undefinedText);

    // --- Surfaces and limits

    /// Brings a surface onto the domain grid as elevations relative to the reference elevation,
    /// lowered by the flattening surface when it holds values.
    bool migrateTopography(const GridReal& input, Topo& out) const;
    /// Makes every column's surface (mode 1 erode and fill, 2 fill, 3 erode) or base (mode 4) meet
    /// the imported surface; deposits are of the code's default grain class, aged `iteration`.
    bool replaceTopo(const GridReal& input, int32_t mode, int32_t iteration, int32_t faciesCode,
                     bool useMassBalance);
    bool loadUpperLimit(const GridReal& input);
    /// Gives each column the limit of its node in a grid of the domain's nodes filled as
    /// `fillStoredUpperLimit` fills it; false, with the reason in `refusal`, for another grid or a value
    /// that is not finite (the columns then keep their limits).
    bool restoreUpperLimit(const GridReal& stored, std::string& refusal);
    /// Gives every column the rate of the nearest map node [m/iteration], or of a defined neighbour.
    bool loadTectoMap(const GridReal& map);
    /// Puts every column on top of the matching column of the basement.
    bool stackOnBasement(const Domain& basement);
    /// Copies every column of a domain of the same geometry and place (well links excepted).
    void copyFrom(const Domain& dom);
    /// A dry copy of this domain eroded down to the surface; null, with an error, when that fails.
    std::unique_ptr<Domain> cloneErodedTo(const GridReal& input) const;
    /// Rebuilds every column as units of one facies over its whole thickness.
    bool replaceFacies(int32_t faciesCode);
    Topo* getFlatteningSurface() const { return _flat; }

    // --- Wells and cores

    /// Attaches the well to the column under its local position; false, with an error, when that
    /// column is outside the grid or already holds a well.
    bool attachWell(Well* well);
    /// Attaches the well and then its child wells; on a failure none of them stays attached.
    bool addWell(Well* well);
    /// Detaches the well and then its child wells.
    void removeWell(Well* well);
    /// Clears the link of the column under the well, when that link is this well.
    void detachWell(Well* well);
    /// Column (i, j) (1-based) as a core cut to [zmin, zmax] (1e30 leaves a side open).
    bool extractCore(int32_t i, int32_t j, Core& core, double zmin, double zmax) const;
    /// One core "Well_at_<i>-<j>" per column of the box (1-based, upper bounds excluded, clamped to the
    /// grid), j fastest; an empty list on failure.
    bool extractPseudoWells(std::vector<Core>& cores, int32_t i0, int32_t j0, int32_t i1, int32_t j1,
                            double zmin, double zmax) const;
    /// Compares every attached well (main and child wells alike) with its column, in grid order.
    bool computeGlobalConditioningStats(WellStat& total, std::vector<WellStat>& perWell) const;
    /// The per-well records followed by the global one; empty when there is nothing to compare.
    std::vector<WellStat> getConditioningStats() const override;
    bool writeConditioningStats(const std::string& path, const WellStat& total,
                                const std::vector<WellStat>& perWell) const override;

    Tracer* getTracer() const { return _tracer; }
    MassBalance* getMassBalance() const { return _mb; }
    SeedGenerator* getSeedGenerator() const { return _seed; }
    MeanderCalculator* getMeanderCalculator() const { return _calc; }

private:
    /// Construction after the grid: members, place in the world and the columns' initial state.
    void initialize(MeanderCalculator* calc, const Point2D& location, double rotation,
                    double referenceElevation, int32_t iteration, Facies facies);
    /// The mass balance that the passes book into; raises when there is none.
    MassBalance& massBalance() const;
    Parameters* parameters() const;
    /// Relative surface (top, plus water when asked) or altered elevation of an inside cell.
    double cellElevation(bool surface, bool withWater, int32_t i, int32_t j) const;
    /// Regional slope term of cell (i, j) [m].
    double tiltTerm(int32_t i, int32_t j) const;
    bool isPastLine(const Point2D& local, const Point2D& reference, bool downstream) const;
    /// The margin and grid corners, the border lines and the flow rectangle, from the margins and the
    /// flow direction.
    void placeMarginLines();
    void chooseCorners();
    /// The upstream and downstream corners of the grid widened by the margins [cells], then of the
    /// grid, for the unit flow vector (c, s), in the local frame.
    std::array<Point2D, 4> cornersFor(double c, double s, int32_t marginX, int32_t marginY) const;
    /// The flow vector's angle from the local x axis [rad] for the azimuth `direction` [degrees].
    double flowAngleOf(double direction) const;
    void buildFlowRectangle();
    /// Reads the block's records one by one into `staged` (one per column, in grid order): true when
    /// there are exactly nx x ny complete records and progress was never stopped.
    bool readBlock(std::istream& in, std::span<DepositionSet> staged);
    /// True when the reals of record `r` (grid order, x fastest) are within their limits; otherwise
    /// logs the column and the field out of them.
    bool isSaneRecord(const DepositionSet& record, int64_t r) const;

    int32_t _marginX = INT_MAX;
    int32_t _marginY = INT_MAX;
    double _cellDiagonal = 0.0;
    double _slope = UNDEFINED_REAL;
    double _flowCos = UNDEFINED_REAL;
    double _flowSin = UNDEFINED_REAL;
    double _slopeX = UNDEFINED_REAL;
    double _slopeY = UNDEFINED_REAL;
    double _erodCoef = UNDEFINED_REAL;
    double _meanErod = UNDEFINED_REAL;
    double _flowAngle = UNDEFINED_REAL;
    double _borderSurfaceMin = UNDEFINED_REAL;
    double _borderAlteredMin = UNDEFINED_REAL;
    double _borderSurfaceMax = -UNDEFINED_REAL;
    double _borderAlteredMax = -UNDEFINED_REAL;
    std::array<double, 8> _neighbourProjections{};
    Point2D _upstreamMarginCorner;
    Point2D _downstreamMarginCorner;
    Line2D _upstreamMarginLine{Point2D(), Vector2D(1.0, 0.0)};
    Line2D _downstreamMarginLine{Point2D(), Vector2D(1.0, 0.0)};
    Point2D _upstreamGridCorner;
    Point2D _downstreamGridCorner;
    std::array<Point2D, 4> _flowRectangle{};
    MeanderCalculator* _calc = nullptr;
    Tracer* _tracer = nullptr;
    SeedGenerator* _seed = nullptr;
    MassBalance* _mb = nullptr;
    Topo* _flat = nullptr;
    std::unique_ptr<MeanderCalculator> _ownCalc;
    std::unique_ptr<BlockTally> _tally;
};

}  // namespace ravol
