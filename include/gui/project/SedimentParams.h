#pragma once

#include <array>
#include <cstdint>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The sediment group: the load the channel carries, a global mean concentration (`SED_LOAD_MEAN`)
/// and the share of each of the 15 grain-size classes (`SED_LOAD_VOL`, finest class first) [%].
/// Its journal section "Sediment" holds 16 items: "Global Concentration", then "Sediment volume for
/// class #1" to "#15". The operations that answer a bool answer true on failure.
struct SedimentParams {
    static constexpr int32_t CLASS_COUNT = 15;

    /// The kernel's default concentration and its current class shares (not their defaults), so
    /// that shares applied once stay with the groups built later.
    SedimentParams();

    double meanConcentration = 0.0;
    /// Share of class k + 1 at index k [%].
    std::array<int32_t, CLASS_COUNT> classPercentages{};

    void fromKernel();
    /// Sets the keywords without any range check (the kernel checks them when a sequence starts);
    /// true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Stops at the first value that fails; the shares not yet read keep their values. A "*" keeps
    /// a value.
    bool readJournal(JournalReader& reader);
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
