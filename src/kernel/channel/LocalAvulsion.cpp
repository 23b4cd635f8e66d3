/*
 * Tries to break the channel out of its banks and give it a new course. A candidate point normally
 * passes a chain of tests: the bank must be low and win its tosses, a steepest path must lead away
 * from it, and that path must compare well with the old course on slope. An accepted path is
 * spliced into the channel, either rejoining it downstream or replacing its lower reach, and
 * splays may be laid beforehand. The candidate list is shared state that a splice shortens, and
 * the points of a path belong to this code until the channel takes them.
 */
#include "kernel/channel/LocalAvulsion.h"

#include <cmath>
#include <memory>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/Splay.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

// The network's private generators, by their number.
constexpr int32_t SPLAY_I_THICKNESS = 1;
// The number selects the generator, so swapping two of these values changes which random sequence
// feeds which draw and alters the results of a run.
constexpr int32_t SPLAY_I_LENGTH = 2;
constexpr int32_t SPLAY_II_LENGTH = 3;
constexpr int32_t SPLAY_I_SHAPE = 4;
constexpr int32_t SPLAY_II_SHAPE = 5;
constexpr int32_t BREACH_TOSS = 6;
constexpr int32_t SPLAY_II_TOSS = 7;
constexpr int32_t SLOPE_TOSS = 8;
/// Upper bound of the type II length factor.
constexpr double SPLAY_II_LENGTH_MAX = 1.3;
/// A rejoin closer than this many half-widths is a chute cutoff.
constexpr double CHUTE_HALF_WIDTHS = 20.0;

int32_t nearestIndex(double v) {
    return NumericCast::saturateRoundToInt32(v);
}

}  // namespace

LocalAvulsion::LocalAvulsion(Network& network)
    : _network(network), _domain(*network.domain()), _tracer(*network.tracer()) {}

Point2D LocalAvulsion::bankPointPlus(const ChannelPoint& point) {
    return Point2D(point.x(), point.y()) + (point.flow().width() / 2.0) * point.normal();
}

Point2D LocalAvulsion::bankPointMinus(const ChannelPoint& point) {
    return Point2D(point.x(), point.y()) - (point.flow().width() / 2.0) * point.normal();
}

// Callers build their text before this test, so a message costs its formatting even when the
// avulsion trace is off.
void LocalAvulsion::debug(const std::string& text) const {
    if (_tracer.isTraceAvulsion()) _tracer.debug(text);
}

// Only for a path that the channel has not taken over. The successor is read before the delete
// because the point is gone afterwards.
void LocalAvulsion::deleteChain(ChannelPoint* first) {
    while (first != nullptr) {
        ChannelPoint* next = first->next();
        delete first;
        first = next;
    }
}

void LocalAvulsion::traceBreachCandidates(Tracer& tracer, const std::vector<BreachCandidate>& candidates,
                                          const std::string& label) {
    if (!tracer.isTraceAvulsion()) return;
    tracer.message(6, label);
    for (const BreachCandidate& c : candidates) {
        tracer.message(6, "  max=" + NumberText::general(c.first) + " <=> {" +
                              NumberText::general(c.second->x()) + ", " + NumberText::general(c.second->y()) +
                              "}");
    }
}

// Works through the candidates from the front of the list, and each pass removes at least one, so
// the loop ends. The channel is reset once at the end, and only if some attempt changed its
// course.
void LocalAvulsion::run(bool noSplay, double p1, double p2, bool forced) {
    Channel* channel = _network.channel();
    if (channel == nullptr) return;
    _network.updateAlteredTopography();
    channel->findBreachCandidates(_candidates);
    traceBreachCandidates(_tracer, _candidates, "Maximum velocity perturbation :");
    bool succeeded = false;
    for (int32_t number = 1; !_candidates.empty(); ++number) {
        // Taken by value because a successful attempt erases entries from the list or clears it,
        // which would leave a reference dangling.
        const BreachCandidate candidate = _candidates.front();
        const Outcome outcome = attempt(candidate, number, noSplay, p1, p2, forced);
        succeeded = succeeded || outcome != Outcome::Dropped;
        // Chute cutoffs do not come here: they neither count as avulsions nor close the tally of
        // cutoffs since the last avulsion.
        if (outcome == Outcome::Avulsion) {
            ++_network._nbAvulsion;
            _network._nbCutoffSum += _network._nbCutoffAvuls;
            _network._nbCutoffAvuls = 0;
            _network._lastAvulsion = _network._iteration;
        }
        // After a splice the attempted candidate is already gone: this drops the next one.
        if (!_candidates.empty()) _candidates.erase(_candidates.begin());
    }
    if (succeeded) _network.resetChannel(true);
}

// Weights the four surrounding nodes by closeness, and the weights sum to 1. At 2.25 cells along
// x, i is 2 and a is 0.25, so node 2 gets three quarters and node 3 one quarter. Near the grid
// edge this asks for nodes outside it, so the callback must accept such indices.
template <typename CellValue>
double LocalAvulsion::bilinear(const Point2D& local, CellValue value) const {
    const double x = local.get_abscissa() / _domain.get_dx();
    const double y = local.get_ordinate() / _domain.get_dy();
    const int32_t i = NumericCast::saturateToInt32(std::floor(x));
    const int32_t j = NumericCast::saturateToInt32(std::floor(y));
    const double a = x - i;
    const double b = y - j;
    return value(i, j) * (1 - a) * (1 - b) + value(i + 1, j) * a * (1 - b) + value(i, j + 1) * (1 - a) * b +
           value(i + 1, j + 1) * a * b;
}

// Decides whether the bank gives way at a candidate and records the geometry that the path search
// and the splays reuse. A forced breach skips the wells and the tosses, but must still lie between
// the domain borders and pass the levee test.
LocalAvulsion::Breach LocalAvulsion::testBreach(const BreachCandidate& candidate, int32_t number,
                                                bool forced) {
    Breach breach;
    const double u1 = candidate.first;
    const ChannelPoint& c = *candidate.second;
    const Point2D position(c.x(), c.y());
    if (_domain.isPastUpstreamBorder(position) || _domain.isPastDownstreamBorder(position)) return breach;
    debug("   Attempt for Levee Breach Iter " + NumberText::integer(_network._iteration) + " #" +
          NumberText::integer(number) + " at point " + c.to_string() + " with normal " +
          c.normal().to_string());
    // The sign of the velocity perturbation picks the bank, and zero counts as left.
    const bool left = u1 >= 0.0;
    breach.bank = left ? bankPointPlus(c) : bankPointMinus(c);
    Vector2D outward = breach.bank - position;
    outward.normalize();
    breach.step = outward * _domain.getCellDiagonal();
    const double dx = _domain.get_dx();
    const double dy = _domain.get_dy();
    breach.bankI = nearestIndex(breach.bank.get_abscissa() / dx);
    breach.bankJ = nearestIndex(breach.bank.get_ordinate() / dy);
    // One cell diagonal is long enough to reach another node after rounding. With square cells of
    // 50 and a normal along x, the step of about 70.7 is 1.41 cells, which rounds to the next
    // node.
    const Point2D outer = Point2D(breach.bankI * dx, breach.bankJ * dy) + breach.step;
    breach.outerI = nearestIndex(outer.get_abscissa() / dx);
    breach.outerJ = nearestIndex(outer.get_ordinate() / dy);

    const auto surface = [this](int32_t i, int32_t j) {
        return _domain.getExtrapolatedElevation(true, true, i, j);
    };
    const double f = bilinear(breach.bank, surface);
    const double b = surface(breach.bankI, breach.bankJ);
    const double r = surface(breach.outerI, breach.outerJ);
    const double z = c.z();
    const double M = _network.currentMaxDepth();
    const std::string side = left ? "left bank" : "right bank";
    const std::string levee = " (" + NumberText::general(z) + " ~> " + NumberText::general(f) + " ~> " +
                              NumberText::general(r) + ")";
    // The bank may stand at most a fifth of the maximum depth above the point, and the ground
    // beyond must be lower than the bank. With z at 10 and M at 5, a bank above 11 is refused.
    if (f > z + M / 5 || b > z + M / 5 || r > f - 1e-6 || r > b - 1e-6) {
        debug("     No Levee Breach at " + side + " point [" + breach.bank.to_string() + "] : ");
        debug("       The levee is too high" + levee);
        return breach;
    }
    debug("     Possible Levee Breach at " + side + " point [" + breach.bank.to_string() + "] : ");
    debug("       The levee is Ok" + levee);

    const auto erodibility = [this](int32_t i, int32_t j) {
        return _domain.getExtrapolatedErodibility(i, j);
    };
    const double e = bilinear(breach.bank, erodibility) / _domain.getErodibilityCoef();
    const Channel& channel = *_network.channel();
    // Grows from 0 towards 1 with the perturbation: a mean velocity of 1 and a perturbation of
    // 0.25 give 0.25 / 1.25 = 0.2.
    const double q = std::fabs(u1) / (channel.meanVelocity() + std::fabs(u1));
    bool repulsive = false;
    for (const Well* well : channel.wells()) {
        if (well->influenceFactor(c) < 1.0) {
            repulsive = true;
            break;
        }
    }
    if (forced) {
        debug("     Forced Levee Breach at point: No toss on erodibility and velocity.");
    } else if (repulsive) {
        debug("     No Levee Breach at point: Repulsive well too close.");
        return breach;
    } else {
        UniformDistributionGenerator& toss = _network.uniform(BREACH_TOSS);
        // Both tosses must win. The second number is drawn only if the first one passes, so
        // reordering or splitting this test shifts the random sequence.
        if (!(toss.draw() < e && toss.draw() < q)) {
            debug("     No Levee Breach at point: Toss on erodibility or velocity.");
            return breach;
        }
        debug("     Possible Levee Breach at point: Toss on erodibility and velocity OK.");
    }
    breach.possible = true;
    return breach;
}

// Takes one candidate from the breach test to the splice. The path found here is owned by this
// method: each refusal after the search must delete it, and each success hands it to the channel.
LocalAvulsion::Outcome LocalAvulsion::attempt(const BreachCandidate& candidate, int32_t number, bool noSplay,
                                              double p1, double p2, bool forced) {
    const Breach breach = testBreach(candidate, number, forced);
    if (!breach.possible) return Outcome::Dropped;
    Channel& channel = *_network.channel();
    ChannelPoint* c = candidate.second;

    int32_t mx = 0;
    int32_t my = 0;
    if (!_domain.getWidenedSize(mx, my)) return Outcome::Dropped;
    const int32_t marginX = _domain.getMarginX();
    const int32_t marginY = _domain.getMarginY();
    Grid2D<PointPair> pairs(_domain.get_dx(), _domain.get_dy(), mx, my, -marginX * _domain.get_dx(),
                            -marginY * _domain.get_dy(), 1);
    // The grid covers the domain plus its margins and must be filled before the search, which uses
    // it to find where the path meets the channel.
    channel.fillPairGrid(pairs);
    ChannelPoint* join = nullptr;
    RouteStatus status = RouteStatus::NOT_WALKED;
    ChannelPoint* first = _network.findSteepestPath(breach.bank, Point2D(breach.bankI, breach.bankJ),
                                                    Point2D(breach.outerI, breach.outerJ), join, status,
                                                    &pairs, nullptr, false);
    if (first == nullptr) {
        debug("     Local Avulsion Failure: " + Domain::pathFailureName(status));
        return Outcome::Dropped;
    }
    debug("     Local Avulsion Attempt: " + Domain::pathFailureName(status));
    if (join != nullptr && join != channel.last()) {
        const char* failure = nullptr;
        // A path must rejoin clearly downstream of the breach. Meeting the breach point or a
        // neighbour would cut off nothing, and meeting a point upstream of it would turn the
        // channel back on itself.
        if (join == c || join == c->prev() || join == c->next()) {
            failure = "   Local Avulsion Failure: Cutoff near levee breach point";
        } else if (channel.countPoints(join, c) > 0) {
            failure = "   Local Avulsion Failure: Upstream cutoff";
        }
        if (failure != nullptr) {
            debug(failure);
            deleteChain(first);
            return Outcome::Dropped;
        }
        const double distance = Point2D(join->x(), join->y()).distance(Point2D(c->x(), c->y()));
        // With a half-width of 50, a rejoin nearer than 1000 is spliced at once, without splays,
        // the length test or the slope toss.
        if (distance < CHUTE_HALF_WIDTHS * channel.halfWidth()) {
            joinNewPath(channel, first, _candidates, join);
            _tracer.info("   Local Avulsion Success - Chute cutoff (no splay)");
            ++_network._nbChuteCutoff;
            return Outcome::ChuteCutoff;
        }
    }
    int32_t routeLength = 0;
    // Counting stops at three because only the minimum matters.
    for (const ChannelPoint* p = first; p != nullptr && routeLength < 3; p = p->next()) ++routeLength;
    if (routeLength < 3) {
        deleteChain(first);
        return Outcome::Dropped;
    }
    // Splays are laid before the slope toss, so a breach that fails to divert the channel still
    // leaves its deposits in the domain.
    if (!noSplay && !laySplays(*c, *first, breach.step, join, p1, p2, forced)) {
        deleteChain(first);
        return Outcome::Dropped;
    }
    // The ratio acts as the chance of refusal. The negated comparison also refuses a NaN ratio,
    // which arises when the breach is the last point and the old course has no length.
    if (!forced && !(_network.uniform(SLOPE_TOSS).draw() > slopeRatio(*c, *first, join))) {
        debug("   Local Avulsion Success - No new path downstream : Slope ratio too high");
        deleteChain(first);
        return Outcome::Dropped;
    }
    if (join != nullptr) {
        _tracer.info("   Local Avulsion Success - New path joining current channel");
        joinNewPath(channel, first, _candidates, join);
    } else {
        _tracer.info("   Local Avulsion Success - New path downstream");
        const double k = _network.parameters()->getNoAbandonedChannelFilling() ? -1.0 : 0.005;
        channel.fillAbandonedFrom(c, _domain, *_network.massBalance(), _network._iteration, k);
        channel.appendPoints(first);
        // The remaining candidates were found on the course just abandoned, so they are dropped,
        // which also ends the loop in run.
        _candidates.clear();
    }
    return Outcome::Avulsion;
}

bool LocalAvulsion::laySplays(const ChannelPoint& breach, const ChannelPoint& first, const Vector2D& step,
                              const ChannelPoint* join, double p1, double p2, bool forced) {
    // The splays take the flow of the breached channel at the breach.
    const double W = breach.flow().width();
    const double h = breach.flow().meanDepth();
    const Point2D origin(first.x(), first.y());
    MeanderCalculator& calc = *_network.calculator();
    SeedGenerator& seed = *_network.seedGenerator();
    MassBalance& mb = *_network.massBalance();
    const int32_t iteration = _network._iteration;

    debug("   Crevasse Splay Type I");
    double L = W / 2.0 * _network.uniform(SPLAY_I_LENGTH).draw();
    if (join != nullptr) {
        const double reach = Point2D(join->x(), join->y()).distance(origin);
        if (L > SPLAY_II_LENGTH_MAX * reach) L = reach / SPLAY_II_LENGTH_MAX;
    }
    const double shapeI = 1.0 / _network.uniform(SPLAY_I_SHAPE).draw();
    const double thicknessI = h * _network.uniform(SPLAY_I_THICKNESS).draw();
    Splay splayI(calc, seed, origin, step, L, shapeI, breach.z() - breach.baseStep(), thicknessI, 0.7, W / L,
                 0.0, 1.0);
    splayI.setGrainRange(11, 8, 0.5);
    splayI.depositLobe(_domain, mb, iteration, 4);

    // The parameter p1 is the chance of going on: at 0.3 the draw must exceed 0.7. It therefore
    // also limits how often the channel finds a new course when splays are enabled.
    if (!forced && !(_network.uniform(SPLAY_II_TOSS).draw() > 1.0 - p1)) {
        debug("   No Splay II evaluation : User toss");
        return false;
    }
    debug("   Crevasse Splay Type II");
    const double L2 = L * _network.uniform(SPLAY_II_LENGTH).draw();
    const double shapeII = _network.uniform(SPLAY_II_SHAPE).draw();
    Splay splayII(calc, seed, origin, step, L2, shapeII, breach.z(), 0.1 * h, 0.6, 2.0 * W / L2, 0.0, 1.0);
    splayII.setGrainRange(8, 5, 0.5);
    splayII.depositLobe(_domain, mb, iteration, 6);
    const Channel& channel = *_network.channel();
    splayII.buildChannels(_domain, mb, iteration, channel.initialDischarge(), channel.slope(),
                          channel.frictionCoefficient(), p2);
    return true;
}

// Compares the mean gradients of the old and new courses from the breach. Gradients of 0.001 for
// the old and 0.003 for the new give 0.25, so a steeper new path lowers the ratio and the chance
// of refusal.
double LocalAvulsion::slopeRatio(const ChannelPoint& breach, const ChannelPoint& first,
                                 const ChannelPoint* join) const {
    const double xLimit = (_domain.get_nx() - 1) * _domain.get_dx();
    if (breach.x() >= xLimit) {
        debug("   Slope ratio at maximal value - Centerline breach point out of the domain!");
        return 1.0;
    }
    const auto planar = [](const ChannelPoint& p) { return Point2D(p.x(), p.y()); };
    const ChannelPoint* end = join != nullptr ? join : _network.channel()->last();
    const ChannelPoint* x = &breach;
    double sOld = 0.0;
    while (x != end && x->x() < xLimit && x->next() != nullptr) {
        sOld += planar(*x).distance(planar(*x->next()));
        x = x->next();
    }
    const ChannelPoint* y = &first;
    double sNew = planar(breach).distance(planar(first));
    // The new path is followed only until it has come as far along x as the old one, so that both
    // gradients cover a similar reach.
    while (y->x() < x->x() && y->next() != nullptr) {
        sNew += planar(*y).distance(planar(*y->next()));
        y = y->next();
    }
    const double sx = _domain.getSlopeX();
    const double sy = _domain.getSlopeY();
    // Point elevations do not include the regional tilt, so the fall due to the domain slopes is
    // added to the difference in z.
    const auto drop = [&](const ChannelPoint& p) {
        return breach.z() - p.z() + sx * (p.x() - breach.x()) + sy * (p.y() - breach.y());
    };
    const double gOld = drop(*x) / sOld;
    const double gNew = drop(*y) / sNew;
    return gOld / (gNew + gOld);
}

// Replaces the reach between the breach and the rejoin with the new path. The breach must still be
// at the front of the candidate list, since the splice point is read from there.
void LocalAvulsion::joinNewPath(Channel& channel, ChannelPoint* first,
                                std::vector<BreachCandidate>& candidates, ChannelPoint* join) {
    RAVOL_CHECK(join != NULL);
    RAVOL_CHECK(!candidates.empty());
    ChannelPoint* q = candidates.front().second;
    Channel* rest = channel.split(join);
    RAVOL_CHECK(rest != &channel);
    const std::unique_ptr<Channel> downstream(rest);
    // Candidates from the breach to the split are about to lose their points, so they must go
    // before the loop is filled. Those beyond the rejoin stay valid and are kept.
    std::erase_if(candidates, [&](const BreachCandidate& c) { return channel.countPoints(q, c.second) > 0; });
    channel.fillCutoffLoop(q, channel.last(), _domain, *_network.massBalance(), _network._iteration, 0.05);
    channel.appendPoints(first);
    // The downstream part goes on last so that the points run in flow order. The emptied channel
    // object is then released by its owner.
    channel.appendChannel(downstream.get());
}

}  // namespace ravol
