/*
 * Moves the channel to a new course that starts at a picked entry cell and follows the steepest
 * path over the domain widened by its margins. The old channel's segments are first laid on a
 * grid, which the path search reads to find where a route meets the channel. One attempt is made
 * per picked entry until a route is accepted or no entry is left. On success the old reach is
 * spliced and filled before the network takes the new channel, because both steps still work on
 * the old one.
 */
#include "kernel/channel/RegionalAvulsion.h"

#include <memory>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

namespace {

/// True when a cell of the domain proper (widened index shifted by the margins) holds a segment.
bool holdsChannelInside(const Domain& dom, const Grid2D<PointPair>& pairs) {
    const int32_t mx = dom.getMarginX();
    const int32_t my = dom.getMarginY();
    for (int32_t j = 0; j < dom.get_ny(); ++j) {
        for (int32_t i = 0; i < dom.get_nx(); ++i) {
            // With margins of 3 and 2, domain cell (0, 0) is read at (3, 2) of the widened grid.
            if (pairs.at(i + mx, j + my)->second != nullptr) return true;
        }
    }
    return false;
}

}  // namespace

RegionalAvulsion::RegionalAvulsion(Network& network) : _network(network) {}

// The share of the margins in the widened half perimeter: margins of 10 on both axes around 100 x
// 100 cells give 40 / (40 + 200), about 0.17. Without margins the chance is 0.
double RegionalAvulsion::marginChance() const {
    const Domain& dom = *_network.domain();
    const double margins = 2.0 * (dom.getMarginX() + dom.getMarginY());
    return margins / (margins + dom.get_nx() + dom.get_ny());
}

bool RegionalAvulsion::run(double scale) {
    Domain* dom = _network.domain();
    Channel* old = _network.channel();
    if (dom == nullptr || old == nullptr) return false;
    Tracer& tracer = *_network.tracer();
    const bool tracing = tracer.isTraceAvulsion();
    MeanderCalculator* calc = _network.calculator();
    // The scaling and the topography update are not undone here when run returns false later on.
    _network.scaleChannelParameters(scale);
    const double d = _network.initialMaxDepth();
    _network.updateAlteredTopography();
    const std::vector<double> fractions = _network.parameters()->getSedLoadFractions();

    int32_t nx = 0;
    int32_t ny = 0;
    if (!dom->getWidenedSize(nx, ny)) return false;
    const double dx = dom->get_dx();
    const double dy = dom->get_dy();
    Grid2D<PointPair> pairs(dx, dy, nx, ny, -dom->getMarginX() * dx, -dom->getMarginY() * dy, 1);
    old->fillPairGrid(pairs);
    const bool oldInside = holdsChannelInside(*dom, pairs);

    EntryPoints& entries = _network.entries();
    entries.weight(*dom, d);
    EntryPoints::Entry entry;
    for (int32_t n = 1; entries.pick(*_network.seedGenerator(), entry); ++n) {
        const int32_t i0 = entry.i;
        const int32_t j0 = entry.j;
        int32_t i1 = i0;
        int32_t j1 = j0;
        // The step changes its arguments in place, so it works on copies: the path search needs
        // both the inlet cell and the next one.
        dom->stepAlongFlow(i1, j1, false);
        if (tracing) {
            tracer.debug("   Attempt for Regional Avulsion Iter " + NumberText::integer(_network._iteration) +
                         " #" + NumberText::integer(n) + " from " + NumberText::integer(i0) + ", " +
                         NumberText::integer(j0) + " to " + NumberText::integer(i1) + ", " +
                         NumberText::integer(j1));
        }
        RouteStatus status = RouteStatus::NOT_WALKED;
        ChannelPoint* cp_join = nullptr;
        _path.clear();
        bool ok = dom->findSteepestPath(&pairs, *_network.random(), i0, j0, i1, j1, cp_join, _path, status, d,
                                        false);

        // The new course: the inlet cell, then the route's cells.
        ChannelPoint* first = new ChannelPoint(
            calc, fractions, 0.0,
            Point3D(i0 * dx, j0 * dy, dom->getExtrapolatedElevation(true, true, i0, j0)), nullptr, nullptr);
        ChannelPoint* last = first;
        bool routeInside = false;
        for (const PathCell& cell : _path) {
            last = new ChannelPoint(calc, fractions, 0.0, Point3D(cell.i * dx, cell.j * dy, cell.z), last,
                                    nullptr);
            routeInside = routeInside || dom->isInside(cell.i, cell.j);
        }
        // Built before the outcome is known, so that a failed attempt drops the course at its
        // continue.
        auto course = std::make_unique<Channel>(calc, *old, first);

        if (ok && !oldInside && !routeInside) {
            // When neither the old channel nor the new route touches the domain proper, the
            // avulsion is kept only with the margins' chance.
            ok = _network.random()->draw() < marginChance();
            status = RouteStatus::BOTH_IN_MARGINS;
        }
        if (!ok) {
            if (tracing) tracer.debug("     Regional Avulsion Failure: " + Domain::pathFailureName(status));
            continue;
        }
        const bool joined = status == RouteStatus::CUTOFF;
        if (joined) {
            RAVOL_CHECK(cp_join != NULL);
            if (tracing)
                tracer.debug("     New route crosses channel downstream at " + cp_join->to_string() + "!");
            Channel* downstream = old->split(cp_join);
            course->appendChannel(downstream);
            // The split may hand back the old channel itself, which the network still holds, so
            // only a separate object is deleted.
            if (downstream != old) delete downstream;
        }
        const bool noFilling = _network.parameters()->getNoAbandonedChannelFilling();
        // With filling on, a joined route passes 1 and 0.005, an unjoined one 0 and 0.005; with
        // filling off it is 0 and -1.0.
        old->fillAbandoned(*dom, *_network.massBalance(), _network._iteration, noFilling || !joined ? 0 : 1,
                           noFilling ? -1.0 : 0.005);
        _network.setChannel(std::move(course));
        ++_network._nbAvulsion;
        // The cutoffs counted since the last avulsion go into the sum before their counter
        // restarts at 0.
        _network._nbCutoffSum += _network._nbCutoffAvuls;
        _network._nbCutoffAvuls = 0;
        _network._lastAvulsion = _network._iteration;
        if (tracing) tracer.debug("     Regional Avulsion Attempt: " + Domain::pathFailureName(status));
        _network.resetChannel(true);
        return true;
    }
    return false;
}

}  // namespace ravol
