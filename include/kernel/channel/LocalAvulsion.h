#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Vector2D.h"

namespace ravol {

class Channel;
class ChannelPoint;
class Domain;
class Network;
class Tracer;

/// A breach candidate: the velocity perturbation u1 [m/s] at a channel point where it is extreme.
using BreachCandidate = std::pair<double, ChannelPoint*>;

/// Levee breaches of the network's channel: where the flow pushes hardest against a bank the levee
/// may fail; a new route traced from the breach down the floodplain then rejoins the channel a
/// short way downstream (chute cutoff), replaces its downstream part (avulsion) or is dropped;
/// crevasse splays are laid at the breach.
/// Reads the channel, the domain's surface and erodibility, the network's private generators 1 to 8
/// and the attached wells; changes the channel, the domain's columns and the network's avulsion
/// counters. Positions in the domain's local frame [m].
class LocalAvulsion {
public:
    /// The breach test of one candidate, with what the route search then needs.
    struct Breach {
        bool possible = false;
        Point2D bank;
        Vector2D step;
        int32_t bankI = 0;
        int32_t bankJ = 0;
        int32_t outerI = 0;
        int32_t outerJ = 0;
    };

    explicit LocalAvulsion(Network& network);

    /// Tries every candidate in channel order; `noSplay` skips the splays, p1 is the chance of the
    /// second splay and p2 the continuation chance of splay channels; `forced` skips the tosses.
    void run(bool noSplay, double p1, double p2, bool forced);
    /// Splices the route starting at `first` into the channel at `join`, filling and deleting the
    /// loop from the front candidate down to the join, and drops the candidates of that loop.
    void joinNewPath(Channel& channel, ChannelPoint* first, std::vector<BreachCandidate>& candidates,
                     ChannelPoint* join);
    /// Writes the label and one line per candidate at the call-trace level, when avulsion tracing is on.
    static void traceBreachCandidates(Tracer& tracer, const std::vector<BreachCandidate>& candidates,
                                      const std::string& label);
    /// Levee height, erodibility and velocity tests of candidate `number`.
    Breach testBreach(const BreachCandidate& candidate, int32_t number, bool forced);

    /// Bank points at half the point's flow width along (plus) or against (minus) its normal.
    static Point2D bankPointPlus(const ChannelPoint& point);
    static Point2D bankPointMinus(const ChannelPoint& point);

    /// Ratio of the old channel's slope to the sum of both slopes, down to the domain's last column
    /// (1 from a breach at or beyond it).
    double slopeRatio(const ChannelPoint& breach, const ChannelPoint& first, const ChannelPoint* join) const;

private:
    enum class Outcome { Dropped, ChuteCutoff, Avulsion };

    Outcome attempt(const BreachCandidate& candidate, int32_t number, bool noSplay, double p1, double p2,
                    bool forced);
    /// Lays the splays at the route's first point; false when the second splay's toss fails.
    bool laySplays(const ChannelPoint& breach, const ChannelPoint& first, const Vector2D& step,
                   const ChannelPoint* join, double p1, double p2, bool forced);
    /// Bilinear interpolation at a local point of a value known at the cells, extrapolated outside.
    template <typename CellValue>
    double bilinear(const Point2D& local, CellValue value) const;
    void debug(const std::string& text) const;
    static void deleteChain(ChannelPoint* first);

    Network& _network;
    Domain& _domain;
    Tracer& _tracer;
    std::vector<BreachCandidate> _candidates;
};

}  // namespace ravol
