/*
 * Owns the single active channel of a simulated domain and drives it from its creation through
 * migration, cut-offs, avulsions and aggradation. A channel comes from a steepest-path walk, a
 * given centerline, a saved one or a single point, and the first, second and last of these finish
 * in initChannel. Later changes mostly end in updateChannel, which completes and trims the ends,
 * cuts loops, computes the flow, deposits and lists the cells. Parameters, domain margins, entry
 * points and the channel grid are shared state: margins must be set before the entries and the
 * grid are built, and the grid again once the width changes. Larger events are delegated to helper
 * objects that are given this network or its members.
 */
#include "kernel/channel/Network.h"

#include <algorithm>
#include <cmath>

#include "kernel/channel/AggradationEvents.h"
#include "kernel/channel/CenterlineAdmission.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelGrid.h"
#include "kernel/channel/LocalAvulsion.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/OverbankFlow.h"
#include "kernel/channel/RegionalAvulsion.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/deposition/RouteSearch.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/geometry/Line2D.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

namespace {

/// What a saved centerline carries on each point beyond its world position, in column order: the
/// local position (the world one does not come back to the same double), the base-level step [m]
/// and the flow's reals (`Flow::scalars`), which the run accumulated and interpolated.
const auto& POINT_STATE = CenterlineAdmission::STATE;
// First of the flow's columns. restoreCenterline also reads the widths from it, to find the widest
// point before it admits the positions.
constexpr size_t FLOW_COLUMN = CenterlineAdmission::FLOW_COLUMN;
// Shared by the check made in advance and by the laying itself, so both refuse a line of two
// points or fewer with the same words.
const char* const NOT_ENOUGH_POINTS = "Not enough points in the Centerline!";

/// The error that refuses a centerline for `refusal`.
std::string refusalOf(const Centerline& centerline, const std::string& refusal) {
    return "Refused " + centerline.source() + ": " + refusal;
}

/// The keywords that regional avulsions rescale, in their fixed order.
constexpr std::array<const char*, Network::REF_COUNT> REF_KEYWORDS = {
    kw::CHNL_WIDTH,       kw::CHNL_MAX_DEPTH,     kw::CHNL_WAVELENGTH,     kw::EROD_COEF,
    kw::AG_OB_CONST,      kw::AG_OB_MIN,          kw::AG_OB_MAX,           kw::AG_OB_NORM_MEAN,
    kw::AG_OB_NORM_STDEV, kw::AG_OB_LOGNORM_MEAN, kw::AG_OB_LOGNORM_STDEV, kw::AG_LV_WIDTH,
    kw::AG_EXP_DEC_THICK};
/// Where the channel's own keywords stand among them.
constexpr size_t REF_WIDTH = 0;
// These indices must follow the order of REF_KEYWORDS: scaledChannelKeywords reads _ref through
// them, and a reordered list would give the channel one keyword's value for another.
constexpr size_t REF_MAX_DEPTH = 1;
constexpr size_t REF_WAVELENGTH = 2;

/// Ranges of the private uniform generators, in creation order.
constexpr std::array<std::pair<double, double>, Network::UNIFORM_COUNT> UNIFORM_RANGES = {
    {{0.0, 1.0}, {10.0, 15.0}, {1.0, 1.3}, {3.0, 4.0}, {0.5, 1.5}, {0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}}};

/// One more nesting of the update cycle's restarts, undone on the way out.
class RestartScope {
public:
    // Holds a reference to the counter, not a copy, so the scope must be a local that ends before
    // the counter does. The destructor also runs when an exception leaves the nested update, which
    // keeps the depth exact.
    explicit RestartScope(int32_t& depth) : _depth(depth) { ++_depth; }
    ~RestartScope() { --_depth; }
    RestartScope(const RestartScope&) = delete;
    RestartScope& operator=(const RestartScope&) = delete;

private:
    int32_t& _depth;
};

}  // namespace

Network::Network(MeanderCalculator* calc, Parameters* parameters, Domain* dom, SeedGenerator* seed,
                 MassBalance* mb, UniformDistributionGenerator* random)
    : _params(parameters), _calc(calc), _seed(seed), _mb(mb) {
    RAVOL_CHECK(dom != NULL);
    // Without a calculator there is no tracer either, which is why logIteration and isDebugTracing
    // test for null before using it.
    _tracer = calc != nullptr ? calc->getTracer() : nullptr;
    // clear() builds the generators a second time, so the seed generator is handed to their
    // constructors twice for one network. Dropping either call could change the random sequences
    // that a given seed produces.
    createGenerators();
    // Has to come before the assignments below: it nulls the domain and the random generator and
    // puts INT_MAX in the iteration.
    clear();
    _dom = dom;
    _iteration = 0;
    _lastOverbank = 0;
    _lastAvulsion = 0;
    _random = random;
}

Network::~Network() {
    // clear() also creates generators from the seed generator, which must therefore still exist
    // when the network is destroyed.
    clear();
}

void Network::createGenerators() {
    // Without a seed generator the slots stay empty, and uniform() and gauss() then fail their
    // checks.
    if (_seed == nullptr) return;
    // The uniform generators are built in the order of the table and the Gaussian one last, all
    // from the same seed generator. Keep that order, or a given seed may no longer reproduce its
    // run.
    for (size_t k = 0; k < _uniform.size(); ++k) {
        _uniform[k] = std::make_unique<UniformDistributionGenerator>(*_seed, UNIFORM_RANGES[k].first,
                                                                     UNIFORM_RANGES[k].second);
    }
    _gauss = std::make_unique<GaussianDistributionGenerator>(*_seed, 0.0, 1.0);
}

void Network::clear() {
    _iteration = INT_MAX;
    _lastOverbank = 0;
    _lastAvulsion = 0;
    // Differs from any ordinary CHNL_MARGIN, so the next updateMargin with a domain sees a change
    // and computes the margins anew.
    _margin = 1e30;
    _marginWidth = 0.0;
    _baseLevel = 100000.0;
    // NaN compares unequal to every level, so the next goOnAtProfileLevel always takes the level
    // it is given.
    _profileLevel = std::numeric_limits<double>::quiet_NaN();
    _dom = nullptr;
    _cg.reset();
    _ch.reset();
    _cells.clear();
    // The key goes with the cells: left behind, it could make updateChannelCells take the emptied
    // list for an up-to-date one.
    _cellsKey.clear();
    _ghostEnded = true;
    _nbCutoff = _nbChuteCutoff = _nbAvulsion = _nbCutoffAvuls = _nbCutoffSum = 0;
    _tauCutAge = 0;
    _tauCutValue = _tauCutSinuo = _tauCutSinuoA = _tauCutTortuo = _tauCutWavelength = _tauCutMeanSbext = 0.0;
    createGenerators();
    _random = nullptr;
    _amap.reset();
    _amapLastI = INT_MAX;
    _amapLastJ = INT_MAX;
    _entries.clear();
    _ghost.reset();
    _ghostFill = 0.0;
}

// Numbers start at 1 while the slots start at 0: generator 2 is slot 1 and draws between 10 and
// 15. Numbers below 1 or above UNIFORM_COUNT fail the check.
UniformDistributionGenerator& Network::uniform(int32_t k) {
    RAVOL_CHECK(k >= 1 && k <= UNIFORM_COUNT);
    auto& generator = _uniform[static_cast<size_t>(k - 1)];
    RAVOL_CHECK(generator != nullptr);
    return *generator;
}

GaussianDistributionGenerator& Network::gauss() {
    RAVOL_CHECK(_gauss != nullptr);
    return *_gauss;
}

// Only the ownership changes. The channel grid and the cell list still describe the previous
// channel until a reset or an update follows.
void Network::setChannel(std::unique_ptr<Channel> channel) {
    _ch = std::move(channel);
}

void Network::setGhost(std::unique_ptr<Channel> ghost) {
    _ghost = std::move(ghost);
}

// --- Parameters into the domain, reference parameters and the channel grid

void Network::initFromParameters() {
    // The domain must have the margin lines of the new parameters before the channel is tested
    // against them, since the test decides whether the channel survives.
    takeFlowFrame();
    abandonChannelOutsideLines();
    storeReferenceParameters();
}

void Network::takeFlowFrame() {
    // Both calls compare with what is already set and act on a change only, so repeating them with
    // the same parameters keeps the entries and the grid as they are.
    updateMargin();
    updateSlopeAndFlowDirection();
}

MarginLines Network::linesOfParameters() const {
    // Gives the lines that takeFlowFrame would set, without touching the domain, so that a
    // centerline can be refused beforehand. With an unchanged margin the domain's own cell counts
    // are used rather than a fresh product with the width, because updateMargin ignores a change
    // of width alone.
    const double margin = _params->getDouble(kw::CHNL_MARGIN);
    const auto [mx, my] = margin == _margin ? std::pair(_dom->getMarginX(), _dom->getMarginY())
                                            : marginCells(margin, _params->getDouble(kw::CHNL_WIDTH));
    return _dom->marginLinesFor(_params->getDouble(kw::CHNL_FLW_DIR), mx, my);
}

std::vector<Point2D> Network::channelPoints() const {
    std::vector<Point2D> points;
    points.reserve(static_cast<size_t>(_ch->pointCount()));
    for (const ChannelPoint* p = _ch->first(); p != nullptr; p = p->next())
        points.emplace_back(p->x(), p->y());
    return points;
}

void Network::abandonChannelOutsideLines() {
    if (_ch == nullptr || _dom == nullptr) return;
    // Updates trim the ends that pass a line, a point at a time, and complete the ends short of it.
    const MarginLines::Placement placement = _dom->marginLines().place(channelPoints());
    // The points between the lines and the order of the ends decide; a channel that merely has
    // some points beyond a line can still pass and is then trimmed by the updates.
    if (placement.liesAlongFlow()) return;
    _tracer->warning("Iteration " + NumberText::integer(_iteration) +
                     ": the channel no longer lies along the flow between the inlet and outlet lines that "
                     "CHNL_MARGIN and CHNL_FLW_DIR set (" +
                     NumberText::integer(placement.between) + " of its " +
                     NumberText::integer(_ch->pointCount()) +
                     " points between them): it is abandoned and a new channel is laid");
    abandonChannel(nullptr);
    // The cell list outlives the channel, so it is dropped separately, together with the marks
    // those cells still carry in the domain.
    forgetChannelCells();
}

void Network::updateMargin() {
    if (_dom == nullptr) return;
    const double m = _params->getDouble(kw::CHNL_MARGIN);
    // Only the margin factor is compared. When CHNL_WIDTH alone changes, as when a regional
    // avulsion rescales it, the margins keep the width they were computed with, which _marginWidth
    // remembers.
    if (m == _margin) return;
    setMargins(m, _params->getDouble(kw::CHNL_WIDTH));
}

std::optional<double> Network::earlierMarginWidth() const {
    // An empty result means that the margins can be computed again from the present keywords.
    // Otherwise the width returned is the one to hand to restoreMarginWidth to get the same
    // margins back.
    if (_dom == nullptr || _marginWidth == _params->getDouble(kw::CHNL_WIDTH)) return std::nullopt;
    return _marginWidth;
}

void Network::restoreMarginWidth(double width) {
    // The margin factor is still read from the parameters; only the width is the earlier one.
    if (_dom == nullptr || width == _marginWidth) return;
    setMargins(_params->getDouble(kw::CHNL_MARGIN), width);
}

std::pair<int32_t, int32_t> Network::marginCells(double margin, double width) const {
    // The margin is a multiple of the channel width, converted to cells along each axis: a width
    // of 200 m, a factor of 5 and cells of 50 m give 1000 / 50 = 20 cells. Values beyond the int32
    // range are saturated rather than left to an undefined conversion.
    return {NumericCast::saturateToInt32(width * margin / _dom->get_dx()),
            NumericCast::saturateToInt32(width * margin / _dom->get_dy())};
}

void Network::setMargins(double margin, double width) {
    _margin = margin;
    _marginWidth = width;
    const auto [mx, my] = marginCells(margin, width);
    // The domain comes first because the entries are built from it and the grid reads its margin
    // corners; in another order both would keep the old borders.
    _dom->setMargins(mx, my);
    _entries.build(*_dom);
    rebuildChannelGrid();
}

void Network::updateSlopeAndFlowDirection() {
    if (_dom == nullptr) return;
    const double s = _params->getDouble(kw::DOMAIN_SLOPE);
    const double d = _params->getDouble(kw::CHNL_FLW_DIR);
    // Written as negated equalities so that an undefined (NaN) value counts as a change. The direction
    // is compared with the one last given, not with the domain's azimuth, which is rounded to whole
    // degrees: a sequence that keeps its direction keeps the borders and entries it has.
    const bool directionChanged = !(d == _flowDirection);
    const bool slopeChanged = !(s == _dom->getSlope());
    _flowDirection = d;
    if (directionChanged || slopeChanged) _dom->setSlopeAndFlowDirection(s, d);
    // A change of slope alone leaves the entries and the grid in place; only a new direction calls
    // for building them again.
    if (directionChanged) {
        _entries.build(*_dom);
        rebuildChannelGrid();
    }
}

void Network::storeReferenceParameters() {
    std::array<double, REF_COUNT> ref{};
    for (size_t k = 0; k < REF_KEYWORDS.size(); ++k) ref[k] = _params->getDouble(REF_KEYWORDS[k]);
    // The scale is relative to the reference values, so new ones cancel it. With the same values
    // it is kept, and resumeChannelScale can apply it again.
    if (ref != _ref) _scale = 1.0;
    _ref = ref;
}

void Network::scaleChannelParameters(double scale) {
    // The scale always refers to the reference values, not to the present ones: two calls with 0.5
    // leave half the width, not a quarter. A scale of exactly 1 changes nothing, and one of 0.05
    // is raised to 0.1, so a reference width of 200 m becomes 20 m.
    if (_ch == nullptr || scale == 1.0) return;
    if (scale <= 0.1) {
        _tracer->warning("Scale factor too small, set to minimum value of 10%");
        scale = 0.1;
    }
    _scale = scale;
    applyScale();
    _tracer->debug("   New Channel Width: " + NumberText::general(scale * _ref[REF_WIDTH]) + "m (" +
                   NumberText::general(100.0 * scale) + "%)");
}

void Network::applyScale() {
    // Each value is computed from its reference, so repeated calls do not compound. The channel
    // must exist, which both callers have checked.
    for (size_t k = 0; k < REF_KEYWORDS.size(); ++k) _params->setValue(REF_KEYWORDS[k], _scale * _ref[k]);
    _ch->updateWellSettings();
}

void Network::restoreReferenceParameters() {
    // _scale is left as it is: the parameters return to their references while the network still
    // knows how the channel was scaled.
    for (size_t k = 0; k < REF_KEYWORDS.size(); ++k) _params->setValue(REF_KEYWORDS[k], _ref[k]);
}

void Network::resumeChannelScale() {
    // Concerns a channel laid with scaled keywords while the parameters hold the reference values
    // again. Nothing is done without a scale, when the channel already agrees with the parameters,
    // or when the parameters are no longer the references.
    if (_scale == 1.0 || !channelKeywordsChanged() || !holdsReferenceValues()) return;
    // With a scale of 0.8 and a reference width of 200 m, a channel laid at 160 m matches, and the
    // parameters go back to 160 m. If any of its keywords differs, the scale does not describe
    // this channel and is forgotten.
    if (_ch->keywords() == scaledChannelKeywords()) {
        applyScale();
    } else {
        _scale = 1.0;
    }
}

bool Network::holdsReferenceValues() const {
    for (size_t k = 0; k < REF_KEYWORDS.size(); ++k) {
        // The comparison is exact, and written as a negated equality so that a NaN counts as a
        // difference.
        if (!(_params->getDouble(REF_KEYWORDS[k]) == _ref[k])) return false;
    }
    return true;
}

ChannelKeywords Network::scaledChannelKeywords() const {
    // The slope and the dimension factor are not among the scaled keywords and come from the
    // parameters as they are. The products below must be formed as in applyScale, since the result
    // is compared for equality with what the channel was laid with.
    ChannelKeywords k = channelKeywords();
    k.width = _scale * _ref[REF_WIDTH];
    k.maxDepth = _scale * _ref[REF_MAX_DEPTH];
    k.wavelength = _scale * _ref[REF_WAVELENGTH];
    return k;
}

void Network::rebuildChannelGrid() {
    if (_ch == nullptr || _dom == nullptr) return;
    _cg.reset();
    const Point2D& up = _dom->getUpstreamMarginCorner();
    const Point2D& down = _dom->getDownstreamMarginCorner();
    const Point2D& bmin = _ch->boundingBoxMin();
    const Point2D& bmax = _ch->boundingBoxMax();
    // The box takes in the two margin corners as well as the channel, so that points added when
    // the ends are completed also have cells to fall in.
    const double minX = std::min({bmin.get_abscissa(), up.get_abscissa(), down.get_abscissa()});
    const double minY = std::min({bmin.get_ordinate(), up.get_ordinate(), down.get_ordinate()});
    const double maxX = std::max({bmax.get_abscissa(), up.get_abscissa(), down.get_abscissa()});
    const double maxY = std::max({bmax.get_ordinate(), up.get_ordinate(), down.get_ordinate()});
    // Square cells of one channel width tie the grid to the width at this moment; a channel whose
    // width changes needs a new grid.
    const double w = _ch->width();
    const double ox = std::floor(minX);
    const double oy = std::floor(minY);
    // A count that is not a finite int32 (no width, an undefined corner) is refused like an empty one.
    const auto count = [w](double extent) {
        int32_t n = 0;
        // The extra cell keeps the far edge inside: with a width of 100, an extent of 1000 gives
        // 10 + 1 = 11 cells, and a point exactly at 1000 falls in the last one, index 10. A count
        // that does not convert becomes 0 and fails the check below.
        if (!NumericCast::toInt32(std::ceil(extent / w) + 1.0, n)) n = 0;
        return n;
    };
    const int32_t nx = count(maxX - ox);
    const int32_t ny = count(maxY - oy);
    RAVOL_CHECK(nx > 0 && ny > 0);
    _cg = std::make_unique<ChannelGrid>(w, w, nx, ny, ox, oy);
    RAVOL_CHECK(_cg != NULL);
}

// --- Queries

double Network::currentMaxDepth() const {
    // Before there is a channel the keyword stands in for the depth; afterwards it is derived from
    // the channel's mean depth, which the calculator converts to a maximum.
    if (_ch == nullptr) return _params->getDouble(kw::CHNL_MAX_DEPTH);
    return _calc->maxFromMeanDepth(_ch->meanDepth());
}

double Network::initialMaxDepth() const {
    // Path walks and the altered topography use this depth rather than the current one, so they do
    // not follow the changes of the channel's mean depth.
    if (_ch == nullptr) return _params->getDouble(kw::CHNL_MAX_DEPTH);
    return _calc->maxFromMeanDepth(_ch->initialMeanDepth());
}

double Network::currentSinuosity() const {
    if (_ch == nullptr) return _calc->sinuosityConstant();
    return _ch->inflexionSinuosity();
}

void Network::logIteration(const std::string& event) const {
    if (_tracer != nullptr) _tracer->info("Iteration " + NumberText::integer(_iteration) + " : " + event);
}

bool Network::isDebugTracing(bool constructionOnly) const {
    if (_tracer == nullptr || !_tracer->isLevelEnabled(5)) return false;
    // With constructionOnly the avulsion trace does not count; otherwise either of the two
    // settings is enough.
    return constructionOnly ? _tracer->isTraceConstruction() : _tracer->isTraceAvulsionOrConstruction();
}

double Network::surfaceOfCell(int32_t i, int32_t j) const {
    return _dom->getExtrapolatedElevation(true, true, i, j);
}

UniformDistributionGenerator& Network::randomGenerator() const {
    // This is the generator given to the constructor, apart from the private ones made from the
    // seed. clear() drops it, after which this check fails.
    RAVOL_CHECK(_random != NULL);
    return *_random;
}

MassBalance& Network::balance() const {
    RAVOL_CHECK(_mb != NULL);
    return *_mb;
}

// --- Update cycle

void Network::updateChannel(bool deposit) {
    if (_ch == nullptr) return;
    // A change at the ends restarts the whole update: resetChannel applies the keywords, rebuilds
    // the grid and calls this method again one level deeper. That nested call also does the
    // cutting, the flow and the deposit, hence the return, without which the deposit would be made
    // twice. At the limit the update goes on with the ends as they are.
    if (manage_extremities(_ch.get())) {
        if (_restartDepth < MAX_UPDATE_RESTARTS) {
            RestartScope scope(_restartDepth);
            ++_restartCount;
            resetChannel(deposit);
            return;
        }
        logDeferredTrim();
    }
    // Loops are cut before the flow is computed, so that hydraulics, deposits and cells all refer
    // to the points that remain.
    detectNeckCutoffs(_ch.get(), false);
    settleChannel(deposit);
}

// Each restart trims one point beyond a margin line at each end. A reach that migrated along the
// outlet, beyond its line, can leave more points than the restarts trim: the rest lies outside the
// grid and its margins and is trimmed at the next update. A normal event, whatever the margins.
void Network::logDeferredTrim() const {
    if (_tracer == nullptr || !_tracer->isLevelEnabled(5)) return;
    _tracer->debug("Channel update restarted " + NumberText::integer(MAX_UPDATE_RESTARTS) +
                   " times at iteration " + NumberText::integer(_iteration) +
                   ": the rest of the channel ends' trimming waits for the next update");
}

void Network::settleChannel(bool deposit) {
    // The mean flow is renewed only at the iterations for which the channel says it is due; the
    // local hydraulics follow at every update.
    if (_ch->isHydraulicUpdateDue(_iteration)) _ch->updateMeanFlow();
    _ch->updateHydraulics();
    settleMeasures(deposit);
}

void Network::settleMeasures(bool deposit) {
    _ch->updateBoundingBox();
    _ch->updateElevationRange();
    // The cells are listed after the deposit on purpose of this order: depositChannel works with
    // the list made before the channel moved, which migrate() brings up to date just before the
    // move. Listing first would fill the water depth of the new cells instead.
    if (deposit) depositChannel();
    updateChannelCells();
}

void Network::clearCellMarks() {
    for (const ChannelCell& cell : _cells) {
        // The list can reach into the margins, outside the grid, where there is no cell to mark.
        if (_dom->isInside(cell.i, cell.j)) _dom->at(cell.i, cell.j)->setUpdated(false);
    }
}

void Network::depositChannel() {
    // Cleared here and again at the end, so that marks on the listed cells hold for one deposit
    // only.
    clearCellMarks();
    _ch->updateDeposits(*_dom, balance(), _iteration, _ghostEnded);
    if (_params->isGrPb()) {
        _dom->fillChannelWaterDepthWithGrain(*_ch, _cells, _iteration);
    } else {
        _dom->fillChannelWaterDepth(_cells, _iteration);
    }
    clearCellMarks();
}

void Network::updateChannelCells() {
    if (_ch == nullptr) return;
    if (_params->isGrPb()) {
        // Graded cells also carry the points' flows and curvatures.
        _cellsKey.clear();
        _ch->computeCellsGraded(*_dom, _cells);
        return;
    }
    // A migration starts by listing the cells of the channel the last update left, usually unchanged.
    if (_cellsKey.update(*_ch, *_dom)) return;
    _ch->computeCells(*_dom, _cells);
}

bool Network::manage_extremities(Channel* channel) {
    if (channel == nullptr || _dom == nullptr) return false;
    const bool tracing = isDebugTracing(true);
    if (tracing) _tracer->debug(channel->trace("Before manage_extremities", true));
    // Both results are stored before they are combined: joined directly with ||, a completed
    // upstream end would skip the downstream one and the trimming. Trimming comes last so that it
    // also sees the points just added.
    const bool up = completeUpstream(channel);
    const bool down = completeDownstream(channel);
    const bool trimmed = channel->trimEnds(_dom->getUpstreamMarginCorner(), _dom->getDownstreamMarginCorner(),
                                           _dom->getFlowCos(), _dom->getFlowSin());
    if (tracing) _tracer->debug(channel->trace("After manage_extremities", true));
    return up || down || trimmed;
}

bool Network::completeUpstream(Channel* channel) {
    return completeEnd(channel, true);
}

bool Network::completeDownstream(Channel* channel) {
    return completeEnd(channel, false);
}

// Extends one end along a steepest path towards its margin line and returns true only when points
// were added. An end that is past the line, close enough to it or without a route is left alone.
bool Network::completeEnd(Channel* channel, bool upstream) {
    if (channel == nullptr || _dom == nullptr) return false;
    ChannelPoint* end = upstream ? channel->first() : channel->last();
    if (end == nullptr) return false;
    ChannelPoint* other = upstream ? end->next() : end->prev();
    if (other == nullptr) return false;
    const bool tracing = isDebugTracing(false);
    const Point2D e(end->x(), end->y());
    // Points outwards, from the neighbour to the end, and so gives the direction in which the
    // channel would leave.
    Vector2D v(e.get_abscissa() - other->x(), e.get_ordinate() - other->y());
    // Points less than 1e-6 apart give no usable direction, and dividing by their distance below
    // would blow up the step. The search therefore moves inwards until a point lies far enough
    // away.
    while (v.norm() < 1e-6) {
        if (tracing) {
            const std::string head =
                upstream ? "Channel first points are equal: first=" : "Channel last points are equal: last=";
            _tracer->debug(head + static_cast<const Point3D&>(*end).to_string() +
                           (upstream ? " | next=" : " | previous=") +
                           static_cast<const Point3D&>(*other).to_string());
        }
        other = upstream ? other->next() : other->prev();
        if (other == nullptr) {
            _tracer->warning("Not enough channel points!");
            // When all points coincide the flow direction takes over, reversed at the upstream end
            // because the channel leaves that end against the flow.
            const double sign = upstream ? -1.0 : 1.0;
            v = Vector2D(sign * _dom->getFlowCos(), sign * _dom->getFlowSin());
            break;
        }
        v = Vector2D(e.get_abscissa() - other->x(), e.get_ordinate() - other->y());
    }
    v = v * (_dom->getCellDiagonal() / v.norm());
    const auto isPast = [this, upstream](const Point2D& p) {
        return upstream ? _dom->isPastUpstreamMargin(p) : _dom->isPastDownstreamMargin(p);
    };
    if (isPast(e)) return false;
    const Line2D& line = upstream ? _dom->getUpstreamMarginLine() : _dom->getDownstreamMarginLine();
    // An end within half a width of the line counts as having reached it: for a channel 100 m
    // wide, an end 40 m away is left and one 60 m away goes on to the next tests.
    if (channel->halfWidth() > line.distance(e)) return false;
    const Point2D n(e.get_abscissa() + v.get_abscissa(), e.get_ordinate() + v.get_ordinate());
    // One step beyond the end already crosses the line, so there is nothing left to route.
    if (isPast(n)) return false;
    int32_t wnx = 0;
    int32_t wny = 0;
    if (!_dom->getWidenedSize(wnx, wny)) return false;
    const double dx = _dom->get_dx();
    const double dy = _dom->get_dy();
    // The grid covers the domain and its margins, so its origin is shifted back: with 4 margin
    // cells of 50 m it starts at -200 m.
    Grid2D<PointPair> pairs(dx, dy, wnx, wny, -_dom->getMarginX() * dx, -_dom->getMarginY() * dy, 1);
    // The channel's own points are registered so that a walk running back into the channel is
    // noticed and reported through cut.
    channel->fillPairGrid(pairs);
    if (tracing)
        _tracer->debug(upstream ? "   Channel Upstream Completion" : "   Channel Downstream Completion");
    ChannelPoint* cut = nullptr;
    RouteStatus status = RouteStatus::NOT_WALKED;
    ChannelPoint* chain = findSteepestPath(e, cellOf(e), cellOf(n), cut, status, &pairs, nullptr, upstream);
    // The route is accepted only if it ended normally and did not meet the channel; joining a path
    // that crosses it would create a loop at the end.
    if (chain != nullptr && cut == nullptr && status == RouteStatus::OK) {
        if (upstream) {
            channel->prependPoints(chain);
        } else {
            channel->appendPoints(chain);
        }
        return true;
    }
    if (tracing) {
        _tracer->debug(std::string(upstream ? "     Upstream Completion Failed: "
                                            : "     Downstream Completion Failed: ") +
                       Domain::pathFailureName(status));
    }
    // The chain was not given to the channel, so it is still owned here and has to be freed.
    deleteChain(chain);
    return false;
}

Point2D Network::cellOf(const Point2D& local) const {
    Point2D index = local;
    _dom->local_to_index(index, true);
    return index;
}

void Network::deleteChain(ChannelPoint* first) {
    while (first != nullptr) {
        // The successor is read before the point is deleted. Use this only on a chain that no
        // channel owns.
        ChannelPoint* next = first->next();
        delete first;
        first = next;
    }
}

// Walks from previousCell through startCell and turns the cells into a chain of points that
// includes end. The result is null when the walk fails or finds no cell; cut and status tell the
// caller how it ended.
ChannelPoint* Network::findSteepestPath(const Point2D& end, const Point2D& previousCell,
                                        const Point2D& startCell, ChannelPoint*& cut, RouteStatus& status,
                                        const Grid2D<PointPair>* channelCells, Channel* target,
                                        bool upstream) {
    if (_dom == nullptr) return nullptr;
    const double depth = initialMaxDepth();
    const std::vector<double> fractions = _params->getSedLoadFractions();
    cut = nullptr;
    status = RouteStatus::NOT_WALKED;
    if (isDebugTracing(false)) {
        _tracer->debug(std::string(upstream ? "     Finding increasing steepest path from ["
                                            : "     Finding decreasing steepest path from [") +
                       previousCell.to_string() + "] => [" + startCell.to_string() + "]...");
    }
    const int32_t pi = NumericCast::saturateToInt32(previousCell.get_abscissa());
    const int32_t pj = NumericCast::saturateToInt32(previousCell.get_ordinate());
    const int32_t ci = NumericCast::saturateToInt32(startCell.get_abscissa());
    const int32_t cj = NumericCast::saturateToInt32(startCell.get_ordinate());
    // The end point takes the surface elevation of the cell it lies in, not the elevation the
    // channel has there.
    const double z0 = surfaceOfCell(pi, pj);
    // The sum is formed in 64 bits, since doubling a large cell count could overflow an int32.
    _path.reserve(static_cast<size_t>(2 * int64_t{_dom->get_nx()} + _dom->get_ny()));
    const bool ok = _dom->findSteepestPath(channelCells, randomGenerator(), pi, pj, ci, cj, cut, _path,
                                           status, depth, upstream);
    ChannelPoint* first = buildChain(end, z0, fractions, upstream);
    if (target != nullptr && first != nullptr) target->takePoints(first, true);
    if (!ok) {
        deleteChain(first);
        return nullptr;
    }
    ChannelPoint* cp_join = cut;
    // A walk that reports a cut-off must also name the point where it met the channel, because
    // callers join the path there.
    if (status == RouteStatus::CUTOFF) RAVOL_CHECK(cp_join != NULL);
    return first;
}

ChannelPoint* Network::buildChain(const Point2D& end, double z0, const std::vector<double>& fractions,
                                  bool upstream) const {
    // No cells means no chain at all, not a chain holding the end point alone.
    if (_path.empty()) return nullptr;
    const double dx = _dom->get_dx();
    const double dy = _dom->get_dy();
    ChannelPoint* first = nullptr;
    ChannelPoint* last = nullptr;
    const auto add = [&](const Point3D& position) {
        last = new ChannelPoint(_calc, fractions, 0.0, position, last, nullptr);
        if (first == nullptr) first = last;
    };
    const Point3D endPoint(end.get_abscissa(), end.get_ordinate(), z0);
    // The chain always runs downstream. A walk that gave cells A then B from an end E becomes E,
    // A, B at the outlet side; upstream the walk went against the flow, so its cells are reversed
    // and the chain is B, A, E.
    if (!upstream) add(endPoint);
    const auto addCell = [&](const PathCell& cell) { add(Point3D(cell.i * dx, cell.j * dy, cell.z)); };
    if (upstream) {
        std::for_each(_path.rbegin(), _path.rend(), addCell);
    } else {
        std::for_each(_path.begin(), _path.end(), addCell);
    }
    if (upstream) add(endPoint);
    return first;
}

bool Network::detectNeckCutoffs(Channel* channel, bool deleteOnly) {
    if (_dom == nullptr || channel == nullptr || _cg == nullptr) return false;
    // The points are registered first and the contacts then looked up, on a grid that must have
    // been built for this channel's width and extent.
    _cg->indexPoints(*channel);
    _contacts.clear();
    _cg->findContacts(*channel, _contacts);
    // The points between the two of a contact are never walked and stay registered: the usual case
    // after a cut-off, nothing the user can act on.
    const int32_t left = _cg->entryCount();
    if (left != 0 && _tracer->isLevelEnabled(5))
        _tracer->debug("Channel grid is not empty (" + NumberText::integer(left) + ")");
    for (size_t k = 0; k < _contacts.size(); ++k) {
        ChannelPoint* r = _contacts[k].first;
        // Contacts that share a point are merged: (P3, P9) followed by (P9, P15) is cut once, from
        // P3 to P15. Cut one by one, the second would start from a point at which the channel has
        // just been changed.
        ChannelPoint* s = _contacts[k].second;
        while (k + 1 < _contacts.size() && _contacts[k + 1].first == s) s = _contacts[++k].second;
        cutLoop(*channel, r, s, deleteOnly);
    }
    // Reports contacts, not counted meanders: a loop too short for the statistics still gives
    // true.
    return !_contacts.empty();
}

void Network::cutLoop(Channel& channel, ChannelPoint* first, ChannelPoint* last, bool deleteOnly) {
    // Takes the points out with no deposit, no statistics and no count.
    if (deleteOnly) {
        channel.removeLoop(first, last);
        return;
    }
    // Abscissas run along the channel, so this is the length of the loop, not the gap between the
    // two points.
    const double ds = last->abscissa() - first->abscissa();
    const double w = channel.width();
    // The factor decides only whether the loop counts as a meander cut-off. With a width of 100 m
    // a loop of 250 m counts at factor 2 but not at 3, the value for turbidites and lobes; it is
    // cut and filled either way.
    const double f = _params->isTurbidite() || _params->isLobe() ? 3.0 : 2.0;
    if (ds > f * w) {
        _tracer->debug("New meander cutoff at ds=" + NumberText::general(ds) +
                       " at age=" + NumberText::integer(_iteration));
        // Zero stands for statistics not yet taken. They are measured before the fill below, while
        // the loop is still part of the channel.
        if (_tauCutValue == 0.0) takeFirstCutoffStatistics(channel);
        ++_nbCutoffAvuls;
        ++_nbCutoff;
    }
    channel.fillCutoffLoop(first, last, *_dom, balance(), _iteration, 0.2);
}

void Network::takeFirstCutoffStatistics(const Channel& channel) {
    const double w = channel.width();
    _tauCutAge = _iteration;
    _tauCutValue =
        _iteration * _calc->meanderMigrationRate(w, channel.wavelengthParameter(), _dom->getSlope(),
                                                 _params->getDouble(kw::EROD_COEF));
    _tauCutSinuo = channel.sinuosity(true, _dom);
    // Without two inflexions the tortuosity is not defined: a straight reach counts as 1.
    int32_t chords = 0;
    _tauCutTortuo = channel.findInflexions(chords) > 0.0 ? channel.tortuosity(true, _dom) : 1.0;
    _tauCutSinuoA = channel.inflexionSinuosity();
    _tauCutWavelength = channel.wavelength();
    _tauCutMeanSbext = channel.amplitude();
}

void Network::abandonChannel(int32_t* side) {
    if (_ch == nullptr) return;
    if (_params->getNoAbandonedChannelFilling()) {
        _ch->fillAbandoned(*_dom, balance(), _iteration, 0, -1.0);
    } else {
        // A null side is passed on as 0; the setting that turns filling off goes through the same
        // call with -1.0 in place of 0.005.
        _ch->fillAbandoned(*_dom, balance(), _iteration, side != nullptr ? *side : 0, 0.005);
    }
    // The points go with the channel, so no pointer to them may be used after this call. The grid
    // and the cell list are not touched.
    _ch.reset();
}

void Network::forgetChannelCells() {
    // The marks can be cleared only while the list still tells which cells carry them.
    clearCellMarks();
    _cells.clear();
    _cellsKey.clear();
}

// --- Channel keywords

void Network::setChannelHydraulics(double maxDepth, double width, double wavelength, double slope,
                                   double dimFac) {
    if (_ch == nullptr || _dom == nullptr) return;
    // The parameters come before the flow, which is computed first in its initial state and then
    // as a mean flow.
    _ch->setHydraulicParameters(maxDepth, width, wavelength, slope, dimFac);
    _ch->setBirth(_iteration);
    _ch->computeInitialFlow();
    _ch->updateMeanFlow();
}

ChannelKeywords Network::channelKeywords() const {
    // The braces fill the fields by position, so the order here must follow the one in which
    // ChannelKeywords declares them.
    return {_params->getDouble(kw::CHNL_MAX_DEPTH), _params->getDouble(kw::CHNL_WIDTH),
            _params->getDouble(kw::CHNL_WAVELENGTH), _params->getDouble(kw::DOMAIN_SLOPE),
            _params->getDouble(kw::CHNL_DIM_FAC)};
}

bool Network::channelKeywordsChanged() const {
    return _ch != nullptr && !(_ch->keywords() == channelKeywords());
}

void Network::applyChannelKeywords() {
    const ChannelKeywords k = channelKeywords();
    setChannelHydraulics(k.maxDepth, k.width, k.wavelength, k.slope, k.dimFac);
}

void Network::applyChannelParameters() {
    if (_dom == nullptr || _ch == nullptr) return;
    const double d = _params->getDouble(kw::CHNL_MAX_DEPTH);
    const double w = _params->getDouble(kw::CHNL_WIDTH);
    // A channel shrinking to less than a quarter of its depth or width is moved down first. At 10
    // m deep, a new depth of 2 m does this and one of 3 m does not, the limit being 2.5 m. It must
    // happen before the keywords are applied, while the channel still has its old dimensions.
    if (d < 0.25 * currentMaxDepth() || w < 0.25 * _ch->width()) {
        _tracer->info("move_channel_down");
        _ch->move_channel_down(*_dom, balance(), d);
    }
    applyChannelKeywords();
    // The grid's cells must be as wide as the channel, or contacts of a widened channel are missed
    // depending on where the last grid began, which a continued run does not know.
    rebuildChannelGrid();
    updateChannel(true);
}

void Network::initChannel(bool deposit) {
    // The keywords come first because completing the ends depends on the channel's width and
    // depth.
    applyChannelKeywords();
    // The result is not needed: the reset that follows runs whether or not the ends changed.
    manage_extremities(_ch.get());
    resetChannel(deposit);
    // Cleared last, so that loops cut while the new channel settles do not count as events of the
    // run.
    clearEventCounters();
}

void Network::clearEventCounters() {
    _nbCutoff = _nbChuteCutoff = _nbAvulsion = _nbCutoffAvuls = _nbCutoffSum = 0;
    _tauCutAge = 0;
    _tauCutValue = _tauCutSinuo = _tauCutSinuoA = _tauCutTortuo = _tauCutWavelength = _tauCutMeanSbext = 0.0;
}

void Network::resetChannel(bool deposit) {
    // The grid's cells take the channel's width, so the keywords must be applied before it is
    // rebuilt, and the update needs the new grid to find contacts.
    applyChannelKeywords();
    rebuildChannelGrid();
    updateChannel(deposit);
}

// --- Creation and replacement of the channel

int32_t Network::createChannelAutomatically(std::string& message) {
    logIteration("Automatic channel creation");
    // Returns 0 once the channel is laid; otherwise 4, with the reason both traced and left in
    // message.
    if (createSteepestChannel()) {
        initChannel(true);
        return 0;
    }
    message =
        "Cannot construct initial route for the channel. Check your topography/erodibility file or please, "
        "build "
        "the channel centerline manually!";
    _tracer->error(message);
    return 4;
}

bool Network::createSteepestChannel() {
    if (_dom == nullptr) return false;
    const double depth = initialMaxDepth();
    // The walk needs the topography as altered for the depth a channel would have, so it is
    // computed before the entries are weighted and tried.
    updateAlteredTopography();
    int32_t wnx = 0;
    int32_t wny = 0;
    // Without margins there is no border to start from nor a line to reach.
    if (!_dom->getWidenedSize(wnx, wny)) return false;
    _path.reserve(static_cast<size_t>(2 * (int64_t{wnx} + wny)));
    _entries.weight(*_dom, depth);
    const bool tracing = isDebugTracing(true);
    EntryPoints::Entry entry;
    // Tries one entry after another until a walk succeeds or pick() has none to give. The counter
    // serves the trace only, and without a seed generator no attempt is made.
    for (int32_t k = 1; _seed != nullptr && _entries.pick(*_seed, entry); ++k) {
        int32_t i1 = entry.i;
        int32_t j1 = entry.j;
        // One step along the flow from the entry gives the walk its second cell, and with it its
        // first direction.
        _dom->stepAlongFlow(i1, j1, false);
        if (tracing) {
            _tracer->debug("   Attempt for Creating New Channel Iter " + NumberText::integer(_iteration) +
                           " #" + NumberText::integer(k) + " from " + NumberText::integer(entry.i) + ", " +
                           NumberText::integer(entry.j) + " to " + NumberText::integer(i1) + ", " +
                           NumberText::integer(j1));
        }
        RouteStatus status = RouteStatus::NOT_WALKED;
        ChannelPoint* cut = nullptr;
        const bool ok = _dom->findSteepestPath(nullptr, randomGenerator(), entry.i, entry.j, i1, j1, cut,
                                               _path, status, depth, false);
        if (ok && !_path.empty()) {
            if (tracing)
                _tracer->debug("     Steepest Channel Creation Attempt: " + Domain::pathFailureName(status));
            _ch = std::make_unique<Channel>(_calc, pathPositions(entry.i, entry.j));
            _tracer->info("   Steepest Channel Creation Success");
            return true;
        }
        if (tracing)
            _tracer->debug("     Steepest Channel Creation Failure: " + Domain::pathFailureName(status));
    }
    _tracer->info("   Steepest Channel Creation Failed !!!");
    // A failed creation leaves the network without a channel, even if it had one before.
    _ch.reset();
    return false;
}

std::vector<Point3D> Network::pathPositions(int32_t i0, int32_t j0) const {
    const double dx = _dom->get_dx();
    const double dy = _dom->get_dy();
    std::vector<Point3D> positions;
    // The walk's cells do not include the one it started from, so the entry is put in front: a
    // path of 10 cells gives 11 positions.
    positions.reserve(_path.size() + 1);
    positions.emplace_back(i0 * dx, j0 * dy, surfaceOfCell(i0, j0));
    for (const PathCell& cell : _path) positions.emplace_back(cell.i * dx, cell.j * dy, cell.z);
    return positions;
}

// Converts the points to local coordinates and returns the first refusal, or an empty text when
// all are admitted. After a refusal positions holds only the points before the refused one and
// must not be used.
std::string Network::localPositions(const Centerline& centerline, std::vector<Point3D>& positions) const {
    // The widest a channel laid with the keywords gets: its width grows downstream by the factor.
    const double widest =
        _params->getDouble(kw::CHNL_WIDTH) * std::max(1.0, _params->getDouble(kw::CHNL_DIM_FAC));
    // With a width of 200 m, a factor of 1.5 has the line admitted for 300 m, while a factor of
    // 0.8 keeps the 200 m.
    const CenterlineAdmission admission(*_dom, centerline.size(), widest);
    positions.reserve(static_cast<size_t>(centerline.size()));
    for (int k = 0; k < centerline.size(); ++k) {
        const Point3D p = centerline.getPoint(k);
        const Point2D local = _dom->geoToLocal(Point2D(p.get_abscissa(), p.get_ordinate()));
        const Point3D position(local.get_abscissa(), local.get_ordinate(), p.get_z());
        const std::string refusal = admission.positionRefusal(position, k);
        if (!refusal.empty()) return refusalOf(centerline, refusal);
        positions.push_back(position);
    }
    return "";
}

std::string Network::centerlineRefusal(const Centerline& centerline) const {
    // Tells in advance why a centerline would be refused, changing neither the channel nor the
    // domain. Without a domain there is nothing to check against, and the answer is empty.
    if (_dom == nullptr) return "";
    std::vector<Point3D> positions;
    const std::string refusal = localPositions(centerline, positions);
    if (!refusal.empty()) return refusal;
    if (positions.size() <= 2) return NOT_ENOUGH_POINTS;
    return flowRefusal(centerline, positions);
}

std::string Network::flowRefusal(const Centerline& centerline, const std::vector<Point3D>& positions) const {
    std::vector<Point2D> points;
    points.reserve(positions.size());
    for (const Point3D& p : positions) points.emplace_back(p.get_abscissa(), p.get_ordinate());
    // The lines come from the present parameters, not from the domain, which may still have those
    // of the sequence before.
    const MarginLines::Placement placement = linesOfParameters().place(points);
    if (placement.liesAlongFlow()) return "";
    std::vector<std::string> why;
    // Several reasons can hold at once, as for a line drawn against the flow, whose first point
    // lies past the outlet and whose last lies past the inlet. They are collected and joined with
    // ", and ".
    if (placement.between < 3) {
        why.push_back(NumberText::integer(placement.between) + " of its " +
                      NumberText::integer(static_cast<int64_t>(points.size())) +
                      " points lie between them (a channel needs 3)");
    }
    if (placement.firstPastOutlet) why.emplace_back("its first point lies past the outlet line");
    if (placement.lastPastInlet) why.emplace_back("its last point lies past the inlet line");
    std::string words;
    for (const std::string& w : why) words += (words.empty() ? "" : ", and ") + w;
    return refusalOf(centerline, "the channel cannot be laid along the flow that CHNL_FLW_DIR = " +
                                     NumberText::roundTrip(_params->getDouble(kw::CHNL_FLW_DIR)) +
                                     " gives, between the inlet and outlet lines that CHNL_MARGIN = " +
                                     NumberText::roundTrip(_params->getDouble(kw::CHNL_MARGIN)) +
                                     " sets: " + words);
}

bool Network::replaceCenterline(const Centerline& centerline, bool deposit) {
    if (_dom == nullptr) return false;
    std::vector<Point3D> positions;
    // All points are checked before anything is replaced, so a refused line leaves the present
    // channel as it is.
    if (const std::string refusal = localPositions(centerline, positions); !refusal.empty()) {
        _tracer->error(refusal);
        return false;
    }
    return layCenterline(positions, deposit);
}

bool Network::admitted(const Centerline& centerline, const std::string& refusal) const {
    if (refusal.empty()) return true;
    _tracer->error(refusalOf(centerline, refusal));
    return false;
}

bool Network::layCenterline(const std::vector<Point3D>& positions, bool deposit) {
    // Tested before the domain or the channel is touched, since the steps below cannot be taken
    // back.
    if (!hasEnoughPoints(positions)) return false;
    // Laid along the flow it was checked against, that of the sequence it starts.
    takeFlowFrame();
    updateAlteredTopography();
    replaceChannel(positions);
    initChannel(deposit);
    return true;
}

bool Network::placeChannelAsSaved(const std::vector<Point3D>& positions) {
    if (!hasEnoughPoints(positions)) return false;
    replaceChannel(positions);
    // The run left the channel trimmed, completed, cut and resampled with the flows its points hold:
    // doing it again would move its ends, so only what its points imply is computed anew.
    const ChannelKeywords k = channelKeywords();
    _ch->takeHydraulicParameters(k.maxDepth, k.width, k.wavelength, k.slope, k.dimFac);
    _ch->setBirth(_iteration);
    // restoreCenterline writes the saved flows onto the points after this, so the initial flow
    // must not be computed later than that.
    _ch->computeInitialFlow();
    return true;
}

void Network::settleChannelAsSaved() {
    // The points keep the flows of the run's last mean-flow update, which may be iterations old,
    // and the places its last resampling left.
    _ch->updateSavedHydraulics();
    _ch->updateMeanDepthAndVelocity();
    // No reset runs on this way, so the grid has to be built here for the next search for
    // contacts.
    rebuildChannelGrid();
    // Without a deposit: bringing a saved channel back must not add sediment to the domain.
    settleMeasures(false);
    clearEventCounters();
}

bool Network::hasEnoughPoints(const std::vector<Point3D>& positions) const {
    if (positions.size() > 2) return true;
    _tracer->error(NOT_ENOUGH_POINTS);
    return false;
}

void Network::replaceChannel(const std::vector<Point3D>& positions) {
    // The new channel is built before the old one is abandoned, so an error in building it leaves
    // the old one in place.
    auto channel = std::make_unique<Channel>(_calc, positions);
    int32_t side = 0;
    abandonChannel(&side);
    _ch = std::move(channel);
}

bool Network::restoreCenterline(const Centerline& centerline) {
    if (_dom == nullptr) return false;
    std::array<int, CenterlineAdmission::COLUMN_COUNT> column{};
    // Columns are found by name, so their order in the centerline does not matter; column[k] says
    // where the k-th state value is kept.
    for (size_t k = 0; k < POINT_STATE.size(); ++k) {
        column[k] = centerline.variableIndex(POINT_STATE[k].name);
        // A centerline of an earlier version holds its world positions only.
        if (column[k] < 0) return replaceCenterline(centerline, false);
    }
    const std::vector<std::vector<double>>& values = centerline.variableValues();
    // Takes the index in POINT_STATE first and the point second, and hides the centerline's own
    // column order.
    const auto value = [&](size_t k, int i) {
        return values[static_cast<size_t>(column[k])][static_cast<size_t>(i)];
    };
    const int count = centerline.size();
    // This first pass checks the saved state and finds the widest width, which the admission of
    // the positions needs; hence two passes over the points. Both end before any parameter or the
    // channel is changed.
    double widest = 0.0;
    for (int i = 0; i < count; ++i) {
        for (size_t k = CenterlineAdmission::POSITION_COLUMNS; k < POINT_STATE.size(); ++k) {
            if (!admitted(centerline, CenterlineAdmission::stateRefusal(k, value(k, i), i, count)))
                return false;
        }
        widest = std::max(widest, value(FLOW_COLUMN, i));
    }
    // The saved widths are those the run resampled the channel with.
    const CenterlineAdmission admission(*_dom, count, widest);
    std::vector<Point3D> positions;
    positions.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The saved local coordinates are used directly, and only the elevation comes from the
        // centerline's own point.
        const Point3D position(value(0, i), value(1, i), centerline.getPoint(i).get_z());
        if (!admitted(centerline, admission.positionRefusal(position, i))) return false;
        positions.push_back(position);
    }
    // A channel that a regional avulsion scaled had the scaled keywords, which the saved parameters
    // do not hold: it is laid with them, as the run left it.
    const bool scaled = _scale != 1.0 && holdsReferenceValues();
    if (scaled) {
        for (size_t k = 0; k < REF_KEYWORDS.size(); ++k) _params->setValue(REF_KEYWORDS[k], _scale * _ref[k]);
    }
    // Its curvatures came from the run's last update, over a number of points that the saved
    // parameters do not hold either.
    const int32_t curvaturePoints = _params->getCurvaturePointsNb();
    // Zero or less means that no number was saved, and the parameters' own stays in force.
    if (_savedCurvaturePoints > 0) _params->setCurvaturePointsNb(_savedCurvaturePoints);
    const bool laid = placeChannelAsSaved(positions);
    if (laid) {
        int i = 0;
        std::array<double, Flow::SCALAR_COUNT> flow{};
        // Point and index advance together, which relies on the channel having been laid with the
        // saved points in their order, neither trimmed nor resampled.
        for (ChannelPoint* p = _ch->first(); p != nullptr; p = p->next(), ++i) {
            p->setBaseStep(value(2, i));
            for (size_t k = 0; k < flow.size(); ++k) flow[k] = value(FLOW_COLUMN + k, i);
            p->flow().setScalars(flow);
        }
        settleChannelAsSaved();
    }
    // Put back whether or not the channel was laid, as are the reference values below. The scale
    // itself stays in _scale, so resumeChannelScale can recognise the channel later.
    _params->setCurvaturePointsNb(curvaturePoints);
    if (scaled) restoreReferenceParameters();
    return laid;
}

bool Network::replaceCenterlineFromPoint(const Point2D& world) {
    if (_dom == nullptr) return false;
    if (const std::string refusal = CenterlineAdmission::startRefusal(*_dom, world); !refusal.empty()) {
        _tracer->error(refusal);
        return false;
    }
    // Traced along the flow of the sequence it starts, which would abandon a channel traced otherwise.
    takeFlowFrame();
    updateAlteredTopography();
    const Point2D index = _dom->geoToIndex(world);
    // The point falls on a node: both indices fit.
    const int32_t i = NumericCast::saturateToInt32(index.get_abscissa());
    const int32_t j = NumericCast::saturateToInt32(index.get_ordinate());
    const double z = surfaceOfCell(i, j);
    // The channel starts at the grid node, not at the exact point given, so that its position and
    // the elevation read above belong together.
    const Point2D p0 = _dom->index_to_local(i, j);
    const double step = _dom->getCellDiagonal();
    const Point3D first(p0.get_abscissa(), p0.get_ordinate(), z);
    // A second point one cell diagonal down the flow, because completeEnd takes its direction from
    // two points. It has the same elevation as the first.
    const Point3D second(p0.get_abscissa() + _dom->getFlowCos() * step,
                         p0.get_ordinate() + _dom->getFlowSin() * step, z);
    auto channel = std::make_unique<Channel>(_calc, std::vector<Point3D>{first, second});
    int32_t side = 0;
    abandonChannel(&side);
    // With only two points to begin with, unchanged ends mean that no route was found towards
    // either line.
    if (!manage_extremities(channel.get())) {
        _tracer->error("Cannot create the centerline from the given point!");
        return false;
    }
    _ch = std::move(channel);
    initChannel(true);
    return true;
}

bool Network::exportCenterline(Centerline& out) const {
    if (_ch == nullptr || _dom == nullptr) return false;
    for (size_t k = 0; k < POINT_STATE.size(); ++k)
        out.nameVariable(static_cast<int>(k), POINT_STATE[k].name);
    std::vector<double> values;
    for (const ChannelPoint* p = _ch->first(); p != nullptr; p = p->next()) {
        const Point2D world = _dom->localToGeo(Point2D(p->x(), p->y()));
        // The order must be that of POINT_STATE: local x and y, the base-level step, then the
        // flow's reals from FLOW_COLUMN on. restoreCenterline reads them back by these positions.
        values = {p->x(), p->y(), p->baseStep()};
        for (const double v : p->flow().scalars()) values.push_back(v);
        out.addPoint(world.get_abscissa(), world.get_ordinate(), p->z(), values);
    }
    return true;
}

bool Network::erodibilityMapFromCenterline(GridReal& out, double coefficient, double factorX,
                                           double factorY) const {
    if (_ch == nullptr || _dom == nullptr) return false;
    return _dom->fillErodibilityFromCenterline(out, *_ch, coefficient, factorX, factorY);
}

void Network::updateAlteredTopography() {
    if (_dom == nullptr) return;
    // The shared random generator is passed along, so an extra call can change the draws that
    // later steps get.
    _dom->computeAlteredTopography(initialMaxDepth(), randomGenerator());
}

// --- Migration, tectonics and base level

void Network::freeMigration(uint32_t n) {
    migrate(n, false);
}

void Network::conditionalMigration(uint32_t n) {
    migrate(n, true);
}

void Network::migrate(uint32_t n, bool conditioned) {
    if (_ch == nullptr) return;
    if (_tracer != nullptr && _tracer->isTraceMigration()) {
        logIteration(conditioned ? "Conditional Migration" : "Free Migration");
    }
    // The cells are listed before the channel moves, because the deposit of the update below works
    // on the cells it is leaving.
    updateChannelCells();
    // In floating point: a 32-bit product would wrap beyond 136 iterations.
    const double dt = static_cast<double>(n) * SECONDS_PER_ITERATION;
    if (conditioned) {
        _ch->migrateConditioned(*_dom, dt);
    } else {
        _ch->migrate(*_dom, dt);
    }
    updateChannel(true);
}

void Network::applyTectonicDeformation(uint32_t n) {
    if (_dom == nullptr) return;
    // The domain deforms even without a channel. The channel follows it afterwards, so that both
    // have moved by the same n before the update deposits.
    _dom->applyTectonics(n);
    updateAlteredTopography();
    if (_ch == nullptr) return;
    _ch->applyTectonics(_dom, n);
    updateChannel(true);
}

void Network::moveTowardBaseLevel(double x) {
    // A negative x does nothing, while 0 still clears the steps of the listed points but moves
    // none of them.
    if (x < 0.0 || _ch == nullptr) return;
    std::vector<BaseLevelGap> gaps;
    _ch->baseLevelGaps(_baseLevel, gaps);
    if (gaps.empty()) return;
    // Sorted by rising gap so that the largest can be reached from the back; the stable sort keeps
    // points with equal gaps in the order they were listed.
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const BaseLevelGap& a, const BaseLevelGap& b) { return a.gap < b.gap; });
    // Steps of an earlier call are cleared on all listed points, including those that will not
    // move this time.
    for (const BaseLevelGap& g : gaps) g.point->setBaseStep(0.0);
    // The largest gap closes by x and the others only down to the same remainder: gaps of 2, 5 and
    // 9 with x = 6 give c = 3, so 9 moves by 6, 5 moves by 2 and 2 stays. The remainder never
    // falls below 0, so no point goes past the base level.
    const double c = std::max(0.0, gaps.back().gap - x);
    for (auto it = gaps.rbegin(); it != gaps.rend() && it->gap > c; ++it) {
        const double move = it->gap - c;
        // Points above the base level are lowered at once; for the others the move is handed to
        // the point as a base-level step.
        if (it->z > _baseLevel) {
            it->point->set_z(it->z - move);
        } else {
            it->point->applyBaseStep(move);
        }
    }
}

void Network::setProfileLevel(double level) {
    _profileLevel = level;
    _baseLevel = level;
}

void Network::goOnAtProfileLevel(double level) {
    // The same level again leaves _baseLevel where it has got to by then; only a new profile level
    // resets both.
    if (level != _profileLevel) setProfileLevel(level);
}

void Network::endGhostMigration() {
    if (_dom == nullptr || _ch == nullptr) return;
    // Set even without a ghost, and before the reset below, whose deposit passes the flag on to
    // updateDeposits.
    _ghostEnded = true;
    if (_ghost == nullptr) return;
    _ch->replacePoints(_ghost->first());
    _ghost.reset();
    // The points have been replaced, so the keywords, the grid and the whole update have to be
    // done again for them.
    resetChannel(true);
}

// --- Events

void Network::overbankFlow(double thdec0, double grdec0, double gr0, double c, bool randomised) {
    if (_dom == nullptr || _ch == nullptr) return;
    OverbankFlow flood(*_dom, *_ch, *_params, *_tracer, *_mb, gauss(), _iteration, _flood);
    // The iteration is recorded only when the flood reports that it took place, so _lastOverbank
    // does not count refused ones.
    if (flood.run(thdec0, grdec0, gr0, c, randomised)) _lastOverbank = _iteration;
}

void Network::localAvulsion(bool noSplay, double p1, double p2, bool forced) {
    if (_dom == nullptr || _ch == nullptr) return;
    // The event object is a temporary given the network itself, so it acts on the same channel and
    // domain, and none of its own members outlives the call.
    LocalAvulsion(*this).run(noSplay, p1, p2, forced);
}

void Network::joinNewPath(Channel* channel, ChannelPoint* first,
                          std::vector<std::pair<double, ChannelPoint*>>& candidates, ChannelPoint* join) {
    RAVOL_CHECK(channel != NULL);
    LocalAvulsion(*this).joinNewPath(*channel, first, candidates, join);
}

void Network::traceBreachCandidates(const std::vector<std::pair<double, ChannelPoint*>>& candidates,
                                    const std::string& label) const {
    LocalAvulsion::traceBreachCandidates(*_tracer, candidates, label);
}

bool Network::regionalAvulsion(double scale) {
    return RegionalAvulsion(*this).run(scale);
}

void Network::drape(double thickness, int32_t code) {
    AggradationEvents(*this).drape(thickness, code);
}

void Network::aggradeChannel(double thickness) {
    AggradationEvents(*this).aggradeChannel(thickness);
}

void Network::depositPeat(double share) {
    AggradationEvents(*this).depositPeat(share);
}

void Network::pelagicDrape(double intensity) {
    AggradationEvents(*this).pelagicDrape(intensity);
}

void Network::incise(double depth) {
    AggradationEvents(*this).incise(depth);
}

void Network::ghostMigration(uint32_t years, double thickness) {
    AggradationEvents(*this).ghostMigration(years, thickness);
}

}  // namespace ravol
