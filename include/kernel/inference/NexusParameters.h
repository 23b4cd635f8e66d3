#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// The three targets of the non-expert inference (maximum channel depth [m], sand-body extension
/// index [-], net to gross [%]) with the grid switch, and the interval and coding of the wells they
/// are inferred from. Undefined values are 1e30 (reals) and INT_MAX (the index).
struct NexusParameters {
    double MaxDepth = UNDEFINED_REAL;
    int32_t SandBodyIndex = UNDEFINED_INT;
    double NetToGross = UNDEFINED_REAL;
    /// Let the inference set the grid to the channel width.
    bool adapt_grid = true;
    /// Beds thinner than this [m] are merged into their neighbours; 1e30 = no merging.
    double thinBedThickness = UNDEFINED_REAL;
    /// Lower and upper elevations of the well interval [m]; 1e30 = open.
    double bottomElevation = UNDEFINED_REAL;
    double topElevation = UNDEFINED_REAL;
    /// False: wells coded sand / non-sand; true: channelized / non-channelized facies.
    bool channelized = false;

    NexusParameters() = default;
    void reset() { *this = NexusParameters(); }

    /// "MaxDepth = ..., SandBodyIndex = ..., NetToGross = ..., " and the bounds; the flag asks for the
    /// one-line form, the only one there is.
    std::string toString(bool oneLine = true) const;
    /// " between {<bottom>m, <top>m}" with -Inf / +Inf for an open side; empty when both are open.
    std::string boundsToString() const;
};

}  // namespace ravol
