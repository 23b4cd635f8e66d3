#pragma once

#include <span>

#include "kernel/foundation/random/DistributionParams.h"
#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;
template <class Record>
class KeywordField;

/// The equilibrium-profile group: the base level of the simulation, its initial elevation, when it
/// moves and by how much each time. Its journal section "Equilibrium Profile" is the same in the
/// static part and in every sequence. The operations that answer a bool answer true on failure.
struct EquilibriumProfileParams {
    /// The kernel's defaults for the current system type.
    EquilibriumProfileParams();

    /// Initial elevation of the profile [m] (`AG_EP_INIT_ELEV`)
    double initialElevation = 0.0;
    /// When the profile moves (`AG_EP_FREQ`, `AG_EP_PERIOD`, `AG_EP_POISSON`)
    TimeProcessParams changes;
    /// Elevation change at each move [m] (`AG_EP_DIST` and its seven values)
    DistributionParams variation;

    /// The fields the parameter store holds, each with its keyword or set of keywords.
    static std::span<const KeywordField<EquilibriumProfileParams>> keywordFields();

    void fromKernel();
    /// Sets the keywords without any range check (the kernel checks them when a sequence starts);
    /// true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Stops at the first value that fails. A "*" keeps a value.
    bool readJournal(JournalReader& reader);
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
