#pragma once

#include <cstdint>
#include <vector>

#include "kernel/deposition/PathCell.h"

namespace ravol {

class Network;

/// A regional avulsion: the river leaves its course for a new route traced from an inlet cell on
/// the upstream border of the margin-widened domain down to the downstream margin. A route that
/// runs into the old channel takes over its downstream part; the old channel, or what is left of
/// it, is abandoned and plugged.
/// Reads the domain's altered topography and the inlet cells; rescales the reference channel
/// keywords, replaces the network's channel, fills the old one into the domain's columns and
/// updates the network's avulsion counters.
class RegionalAvulsion {
public:
    explicit RegionalAvulsion(Network& network);

    /// Tries the inlet cells with the channel dimensions scaled by `scale`; true when the channel
    /// was replaced.
    bool run(double scale);
    /// Chance that a route wholly in the margins is kept when the old channel lies there too.
    double marginChance() const;

private:
    Network& _network;
    std::vector<PathCell> _path;
};

}  // namespace ravol
