#pragma once

#include <span>

#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;
template <class Record>
class KeywordField;

/// The avulsion group: when the channel avulses, regionally or locally (a levee breach), whether
/// levees also breach during overbank flow, and how a breach develops into crevasse splays.
/// Its journal section "Avulsions" is the same in the static part and in every sequence.
/// The operations that answer a bool answer true on failure.
struct AvulsionParams {
    /// The kernel's defaults for the current system type.
    AvulsionParams();

    /// Levees also breach during overbank flow (`AV_LV_OB`).
    bool leveeBreachOverbank = false;
    /// A levee breach makes no crevasse splay (`AV_NO_SPLAY`).
    bool noSplay = false;
    /// Local avulsions, the levee breaches (`AV_LOC_FREQ`, `AV_LOC_PERIOD`, `AV_LOC_POISSON`)
    TimeProcessParams local;
    /// Regional avulsions (`AV_REG_FREQ`, `AV_REG_PERIOD`, `AV_REG_POISSON`)
    TimeProcessParams regional;
    /// Probability that a crevasse splay I turns into a crevasse splay II (`AV_LOC_PROB1`)
    double csiToCsiiProbability = 0.0;
    /// Probability of a new crevasse-splay channel (`AV_LOC_PROB2`)
    double newCsChannelProbability = 0.0;

    /// The fields the parameter store holds, with the page's description of the probabilities.
    static std::span<const KeywordField<AvulsionParams>> keywordFields();

    void fromKernel();
    /// Sets the keywords without any range check (the kernel checks them when a sequence starts);
    /// true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Reads also the journals without the no-splay item, whose word there is the first
    /// probability. A "*" keeps a number; in place of a bool it fails.
    bool readJournal(JournalReader& reader);
    /// The local process is written first, under "Levee breach", then the regional one.
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
