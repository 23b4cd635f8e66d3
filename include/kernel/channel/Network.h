#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/channel/ChannelCell.h"
#include "kernel/channel/ChannelCellsKey.h"
#include "kernel/channel/ChannelKeywords.h"
#include "kernel/channel/EntryPoints.h"
#include "kernel/channel/FloodBuffers.h"
#include "kernel/deposition/MarginLines.h"
#include "kernel/deposition/PathCell.h"
#include "kernel/deposition/RouteStatus.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class AggradInfo;
class Centerline;
class Channel;
class ChannelGrid;
class ChannelPoint;
class Domain;
class GaussianDistributionGenerator;
class GridReal;
class MassBalance;
class MeanderCalculator;
class Parameters;
class SeedGenerator;
class Tracer;
class UniformDistributionGenerator;

/// The channel system of the domain: the one current channel (local frame [m]), the spatial index
/// of its points, the grid cells it covers, the candidate inlet cells, private random generators,
/// the base level [m, relative to the domain's reference elevation], the iteration counter, the
/// event counters and first-cutoff statistics, and the reference values of the thirteen channel
/// and overbank keywords that regional avulsions rescale.
/// Reads and writes the keyword store, lays channel deposits into the domain's columns.
/// Owns the channel, the ghost channel, the channel grid, the cells, the generators and the
/// aggradation map; the domain and the services (parameters, log, formula service, seed
/// generator, mass balance, the simulator's uniform generator) are not owned.
/// Invariant: a network always has a domain.
class Network {
public:
    /// Number of reference keywords.
    static constexpr int32_t REF_COUNT = 13;
    /// Number of private uniform generators.
    static constexpr int32_t UNIFORM_COUNT = 8;
    /// Seconds in one iteration (365.25 days).
    static constexpr double SECONDS_PER_ITERATION = 31557600.0;
    /// Most restarts of one update cycle through a channel reset.
    static constexpr int32_t MAX_UPDATE_RESTARTS = 10;

    Network(MeanderCalculator* calc, Parameters* parameters, Domain* dom, SeedGenerator* seed,
            MassBalance* mb, UniformDistributionGenerator* random);
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;
    virtual ~Network();

    void clear();

    // --- Parameters into the domain, reference parameters and the channel grid
    void initFromParameters();
    /// Takes the margins and the slope and flow direction that the keywords give (`updateMargin`,
    /// `updateSlopeAndFlowDirection`).
    void takeFlowFrame();
    /// Sets the margins from CHNL_MARGIN and CHNL_WIDTH when CHNL_MARGIN changed: a change of the
    /// width alone keeps them.
    void updateMargin();
    /// The width [m] the margins were set from, when CHNL_WIDTH changed alone since.
    std::optional<double> earlierMarginWidth() const;
    /// Sets the margins from CHNL_MARGIN and `width` [m], as a run that set them at that width.
    void restoreMarginWidth(double width);
    void updateSlopeAndFlowDirection();
    /// Abandons the channel when it no longer lies along the flow between the inlet and outlet lines
    /// (margins narrowed, flow turned): the run then lays a new one, as when it starts.
    void abandonChannelOutsideLines();
    /// Takes the reference values from the keywords; other values than before end the scale of the
    /// last regional avulsion.
    void storeReferenceParameters();
    void scaleChannelParameters(double scale);
    void restoreReferenceParameters();
    /// Puts the scale of the last regional avulsion back into the keywords when they hold their
    /// reference values again (a sequence ended) while the channel still holds the scaled ones, so
    /// that a run resumed in a new sequence goes on as if it had not been cut. A channel that holds
    /// other keywords ends the scale.
    void resumeChannelScale();
    void rebuildChannelGrid();

    // --- Queries
    double currentMaxDepth() const;
    double initialMaxDepth() const;
    double currentSinuosity() const;
    void logIteration(const std::string& event) const;

    // --- Update cycle, route search and neck cutoffs
    void updateChannel(bool deposit);
    bool manage_extremities(Channel* channel);
    bool completeUpstream(Channel* channel);
    bool completeDownstream(Channel* channel);
    bool detectNeckCutoffs(Channel* channel, bool deleteOnly);
    void updateChannelCells();
    void abandonChannel(int32_t* side);
    /// Forgets the cells the last update of the channel left, their marks cleared: after the
    /// topography was replaced under it, they would fill the next channel's first deposit.
    void forgetChannelCells();
    /// First point of a chain of new points along the route from `startCell` (coming from
    /// `previousCell`, both holding cell indices) to the margin line, or null; the chain runs in
    /// the flow direction and holds a point at `end` (local frame [m]). The caller owns it.
    ChannelPoint* findSteepestPath(const Point2D& end, const Point2D& previousCell, const Point2D& startCell,
                                   ChannelPoint*& cut, RouteStatus& status,
                                   const Grid2D<PointPair>* channelCells, Channel* target, bool upstream);
    void setChannelHydraulics(double maxDepth, double width, double wavelength, double slope, double dimFac);
    /// The channel keywords as they stand now.
    ChannelKeywords channelKeywords() const;
    /// True when the current channel was given other channel keywords than those in force.
    bool channelKeywordsChanged() const;
    void applyChannelParameters();
    void initChannel(bool deposit);
    void resetChannel(bool deposit);

    // --- Creation and replacement of the channel
    int32_t createChannelAutomatically(std::string& message);
    bool createSteepestChannel();
    /// Lays a channel on the centerline, in the flow frame of the keywords (`takeFlowFrame`), which the
    /// sequence it starts then keeps.
    bool replaceCenterline(const Centerline& centerline, bool deposit);
    /// Why `centerline` cannot be laid (a point out of reach, too few points, a channel that would not
    /// lie along the flow of the keywords: `MarginLines`); empty when it can. Changes nothing.
    std::string centerlineRefusal(const Centerline& centerline) const;
    /// Traces a channel through the point, up and down the flow of the keywords (`takeFlowFrame`).
    bool replaceCenterlineFromPoint(const Point2D& world);
    /// Appends the channel's points in world coordinates, each with what the run carries on it and
    /// a rebuilt channel would not have: its local position, velocity perturbation and base step.
    bool exportCenterline(Centerline& out) const;
    /// The channel that `exportCenterline` wrote, laid back as it stood, without deposits: its points
    /// where it left them (local positions, flows and base steps). A centerline that does not carry
    /// them (an earlier version's) is laid afresh as by `replaceCenterline` without deposits.
    bool restoreCenterline(const Centerline& centerline);
    bool erodibilityMapFromCenterline(GridReal& out, double coefficient, double factorX,
                                      double factorY) const;
    void updateAlteredTopography();

    // --- Migration, tectonics and base level
    void freeMigration(uint32_t n);
    void conditionalMigration(uint32_t n);
    void applyTectonicDeformation(uint32_t n);
    void moveTowardBaseLevel(double x);
    /// Sets the base level [m, above the domain's reference] to the equilibrium profile's.
    void setProfileLevel(double level);
    /// The base level of a sequence: a sequence that goes on under the same profile keeps the level an
    /// incision lowered; a profile moved sets it.
    void goOnAtProfileLevel(double level);
    /// The equilibrium profile's level last set (NaN before any); an incision lowers `_baseLevel` below it.
    double profileLevel() const { return _profileLevel; }
    void endGhostMigration();

    // --- State
    Domain* domain() const { return _dom; }
    Channel* channel() const { return _ch.get(); }
    /// Makes `channel` current, deleting the previous one.
    void setChannel(std::unique_ptr<Channel> channel);
    Channel* ghost() const { return _ghost.get(); }
    void setGhost(std::unique_ptr<Channel> ghost);
    ChannelGrid* channelGrid() const { return _cg.get(); }
    const std::vector<ChannelCell>& cells() const { return _cells; }
    EntryPoints& entries() { return _entries; }
    Parameters* parameters() const { return _params; }
    Tracer* tracer() const { return _tracer; }
    MeanderCalculator* calculator() const { return _calc; }
    SeedGenerator* seedGenerator() const { return _seed; }
    MassBalance* massBalance() const { return _mb; }
    UniformDistributionGenerator* random() const { return _random; }
    /// Private uniform generator k, from 1 to UNIFORM_COUNT.
    UniformDistributionGenerator& uniform(int32_t k);
    GaussianDistributionGenerator& gauss();
    double margin() const { return _margin; }
    /// Scale of the last regional avulsion in force.
    double channelScale() const { return _scale; }
    void setChannelScale(double scale) { _scale = scale; }
    /// The number of points of each curvature of the saved channel's last update, which the channel
    /// a load restores is laid with; 0 lays it with the parameters' own.
    void setSavedCurvaturePoints(int32_t count) { _savedCurvaturePoints = count; }
    double referenceValue(int32_t k) const { return _ref.at(static_cast<size_t>(k)); }

    int32_t _iteration = 0;
    int32_t _lastOverbank = 0;
    int32_t _lastAvulsion = 0;
    double _baseLevel = 100000.0;
    bool _ghostEnded = true;
    int32_t _nbCutoff = 0;
    int32_t _nbChuteCutoff = 0;
    int32_t _nbAvulsion = 0;
    int32_t _nbCutoffAvuls = 0;
    int32_t _nbCutoffSum = 0;
    int32_t _tauCutAge = 0;
    double _tauCutValue = 0.0;
    double _tauCutSinuo = 0.0;
    double _tauCutSinuoA = 0.0;
    double _tauCutTortuo = 0.0;
    double _tauCutWavelength = 0.0;
    double _tauCutMeanSbext = 0.0;
    /// Aggradation map of an overbank event; null between events.
    std::shared_ptr<Grid2D<AggradInfo>> _amap;
    int32_t _amapLastI = INT_MAX;
    int32_t _amapLastJ = INT_MAX;
    double _ghostFill = 0.0;
    /// Update-cycle restarts through a channel reset since construction.
    int64_t _restartCount = 0;

    // --- Events: overbank flow, avulsions, draping, incision, peat, pelagic settling, ghost migration
    /// One overbank flood (decay lengths thdec0 and grdec0 [m], base grain gr0, intensity c).
    void overbankFlow(double thdec0, double grdec0, double gr0, double c, bool randomised);
    /// Levee breaches along the channel, with splays unless `noSplay`.
    void localAvulsion(bool noSplay, double p1, double p2, bool forced);
    /// Splices the route at `first` into `channel` at `join` (the front candidate starts the loop).
    void joinNewPath(Channel* channel, ChannelPoint* first,
                     std::vector<std::pair<double, ChannelPoint*>>& candidates, ChannelPoint* join);
    void traceBreachCandidates(const std::vector<std::pair<double, ChannelPoint*>>& candidates,
                               const std::string& label) const;
    /// A new course from an inlet cell with the channel scaled by `scale`; true when replaced.
    bool regionalAvulsion(double scale);
    void drape(double thickness, int32_t code);
    void aggradeChannel(double thickness);
    void depositPeat(double share);
    void pelagicDrape(double intensity);
    void incise(double depth);
    void ghostMigration(uint32_t years, double thickness);

private:
    /// Makes a channel of the local positions the current one, laying its deposits when asked.
    bool layCenterline(const std::vector<Point3D>& positions, bool deposit);
    /// Makes the channel a run saved the current one as it stands, without deposits: its ends are
    /// neither completed nor trimmed, its loops not cut and its points not resampled. Its points then
    /// take their saved state, and `settleChannelAsSaved` computes what they imply.
    bool placeChannelAsSaved(const std::vector<Point3D>& positions);
    void settleChannelAsSaved();
    /// True for more than two points; otherwise logs that there are not enough.
    bool hasEnoughPoints(const std::vector<Point3D>& positions) const;
    /// Abandons the current channel and makes one of the local positions current.
    void replaceChannel(const std::vector<Point3D>& positions);
    /// The update cycle after the ends and the loops: hydraulics, measures, deposits when asked and
    /// the cell list.
    void settleChannel(bool deposit);
    /// The part of `settleChannel` after the hydraulics: measures, deposits when asked and the cell list.
    void settleMeasures(bool deposit);
    /// The debug line of an update whose restarts stopped at their cap with the ends still changing.
    void logDeferredTrim() const;
    /// The channel's points in the local frame [m], upstream first.
    std::vector<Point2D> channelPoints() const;
    /// The inlet and outlet lines that `takeFlowFrame` would set.
    MarginLines linesOfParameters() const;
    /// Why the channel laid on the local `positions` of `centerline` would not lie along the flow
    /// between the lines of the keywords, naming the flow direction and the margin; empty when it would.
    std::string flowRefusal(const Centerline& centerline, const std::vector<Point3D>& positions) const;
    /// Zeroes the event counters and the first-cutoff statistics.
    void clearEventCounters();
    /// The centerline's points in the domain's local frame, appended to `positions`; the refusal of the
    /// first one out of reach, empty when none is.
    std::string localPositions(const Centerline& centerline, std::vector<Point3D>& positions) const;
    /// True when `refusal` is empty; otherwise logs it as the refusal of the centerline.
    bool admitted(const Centerline& centerline, const std::string& refusal) const;
    /// Applies the five channel keywords to the current channel.
    void applyChannelKeywords();
    /// Sets the thirteen keywords to the scale in force times their reference values and passes the
    /// new dimensions on to the channel's wells.
    void applyScale();
    /// True when the thirteen keywords hold their reference values.
    bool holdsReferenceValues() const;
    /// The channel keywords under the scale in force.
    ChannelKeywords scaledChannelKeywords() const;
    void createGenerators();
    /// Lays the channel deposits and fills its water depth in the columns of the last cell list.
    void depositChannel();
    /// Clears the mark of the columns of the last cell list that a deposit leaves on each column it
    /// lays.
    void clearCellMarks();
    bool completeEnd(Channel* channel, bool upstream);
    /// Fills and removes the loop from `first` to `last`, counting it as a neck cutoff when long enough.
    void cutLoop(Channel& channel, ChannelPoint* first, ChannelPoint* last, bool deleteOnly);
    void takeFirstCutoffStatistics(const Channel& channel);
    void migrate(uint32_t n, bool conditioned);
    /// A chain of new points along the last path, with a point at `end` (elevation z0) at its
    /// upstream end (downstream walk) or at its downstream end (upstream walk); null without path.
    ChannelPoint* buildChain(const Point2D& end, double z0, const std::vector<double>& fractions,
                             bool upstream) const;
    static void deleteChain(ChannelPoint* first);
    /// The inlet cell (i0, j0) followed by the cells of the last path, as channel positions.
    std::vector<Point3D> pathPositions(int32_t i0, int32_t j0) const;
    /// Nearest cell indices of a local point.
    Point2D cellOf(const Point2D& local) const;
    /// Surface elevation, water included, of cell (i, j), extrapolated into the margins [m].
    double surfaceOfCell(int32_t i, int32_t j) const;
    bool isDebugTracing(bool constructionOnly) const;
    UniformDistributionGenerator& randomGenerator() const;
    MassBalance& balance() const;

    /// Sets the margins from `margin` channel widths of `width` [m].
    void setMargins(double margin, double width);
    /// The margins [cells] along x and y of `margin` channel widths of `width` [m].
    std::pair<int32_t, int32_t> marginCells(double margin, double width) const;

    double _margin = 1e30;
    /// The CHNL_WIDTH the margins were set from [m].
    double _marginWidth = 0.0;
    /// The flow direction last given to the domain [degrees]; undefined before the first.
    double _flowDirection = std::numeric_limits<double>::quiet_NaN();
    Domain* _dom = nullptr;
    std::unique_ptr<ChannelGrid> _cg;
    std::unique_ptr<Channel> _ch;
    std::vector<ChannelCell> _cells;
    ChannelCellsKey _cellsKey;  // what `_cells` was computed from
    std::array<double, REF_COUNT> _ref{};
    /// Scale of the last regional avulsion: in force until the next one, another channel or other
    /// reference values.
    double _scale = 1.0;
    int32_t _savedCurvaturePoints = 0;
    double _profileLevel = std::numeric_limits<double>::quiet_NaN();
    std::array<std::unique_ptr<UniformDistributionGenerator>, UNIFORM_COUNT> _uniform;
    std::unique_ptr<GaussianDistributionGenerator> _gauss;
    UniformDistributionGenerator* _random = nullptr;
    EntryPoints _entries;
    std::unique_ptr<Channel> _ghost;
    Parameters* _params = nullptr;
    Tracer* _tracer = nullptr;
    MeanderCalculator* _calc = nullptr;
    SeedGenerator* _seed = nullptr;
    MassBalance* _mb = nullptr;
    /// Nesting of the update cycle's restarts under way.
    int32_t _restartDepth = 0;
    std::vector<PathCell> _path;
    std::vector<PointPair> _contacts;
    FloodBuffers _flood;
};

}  // namespace ravol
