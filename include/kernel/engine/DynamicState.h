#pragma once

#include <cstdint>
#include <optional>

#include "kernel/deposition/Domain.h"

namespace ravol {

class Network;

/// What a run changes and a later run needs to go on where a saved one stopped, apart from the random
/// generator and the time processes: the iteration, the base level [m], the iterations from which the
/// wells may force avulsions again, and the network's event counters and last neck-cutoff record.
/// Iterations are unsigned; the counters are plain integers. It also holds what the run carries
/// from one sequence to the next that the parameters and the channel's points do not: the current
/// channel's own state, the scale of the last regional avulsion, whether the channel keywords are
/// still due to the channel, the sinuosities the mass balance's input was computed from, whether
/// the deposits were eroded down to the upper limit and the time processes are due to be drawn again,
/// the domain border's elevation ranges that bound the elevations extrapolated beyond the grid, a
/// base level an incision lowered, the sand-body extension indices taken so far, and the width the
/// margins were set from.
struct DynamicState {
    /// The current channel's state beyond its points: the iteration its keywords were given (its
    /// hydraulic updates count from it), its elevation range [m], and the mean flow depth [m] and
    /// velocity [m/s] of its last hydraulic update; the friction coefficient its flow was set up with,
    /// under the expert settings then in force, and the number of points of each curvature of its last
    /// update (none and 0 in files of earlier versions), which the saved parameters do not hold.
    struct ChannelState {
        int32_t birth = 0;
        double minElevation = 0.0;
        double maxElevation = 0.0;
        double meanDepth = 0.0;
        double meanVelocity = 0.0;
        std::optional<double> friction;
        int32_t curvaturePoints = 0;
    };

    /// The counters, the last overbank and avulsion iterations, the cutoff record, the scale, the
    /// incised base level, the margins' width and the current channel's state of the network; the
    /// other values keep theirs.
    void takeFrom(const Network& network);
    /// Sets the same values back into the network (the base level only when incised, over the profile's
    /// level set before; the margins only when set at another width; the channel's state only when it
    /// has a channel, but the number of curvature points, which the channel is laid with);
    /// iterations beyond its signed range stop at its largest iteration.
    void giveTo(Network& network) const;

    uint32_t iteration = 0;
    /// Equilibrium-profile elevation [m].
    double baseLevel = 0.0;
    uint32_t nextLocalAvulsion = 0;
    uint32_t nextRegionalAvulsion = 0;
    uint32_t lastOverbank = 0;
    int32_t cutoffs = 0;
    int32_t chuteCutoffs = 0;
    int32_t avulsions = 0;
    /// Neck cutoffs since the last avulsion.
    int32_t cutoffsSinceAvulsion = 0;
    /// Neck cutoffs summed at each avulsion.
    int32_t cutoffsSum = 0;
    /// The recorded neck cutoff: iteration, abstract time, sinuosity, inflexion sinuosity, tortuosity,
    /// wavelength [m] and amplitude [m].
    uint32_t cutoffIteration = 0;
    double cutoffTime = 0.0;
    double cutoffSinuosity = 0.0;
    double cutoffInflexionSinuosity = 0.0;
    double cutoffTortuosity = 0.0;
    double cutoffWavelength = 0.0;
    double cutoffAmplitude = 0.0;
    uint32_t lastAvulsion = 0;
    std::optional<ChannelState> channel;
    double channelScale = 1.0;
    bool channelKeywordsDue = true;
    std::optional<double> inputSinuosity;
    std::optional<double> endedSinuosity;
    /// The deposits were eroded down to the upper limit in force.
    bool upperLimitEroded = false;
    /// An edit that counted as an iteration (the erosion down to the upper limit) left the time
    /// processes to be drawn again from its iteration when the next sequence starts.
    bool processesDue = false;
    std::optional<Domain::BorderElevations> borders;
    /// The base level [m, above the domain's reference] an incision lowered below the profile's, which
    /// holds until the profile moves.
    std::optional<double> incisedBaseLevel;
    /// The sand-body extension indices taken every 100 iterations since the run began: their sum and
    /// count, from which the end of a sequence gives their mean.
    double sandBodyIndexSum = 0.0;
    uint32_t sandBodyIndexCount = 0;
    /// The channel width [m] the margins were set from, when a later sequence changed the width alone.
    std::optional<double> marginWidth;
};

}  // namespace ravol
