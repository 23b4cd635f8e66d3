#pragma once

#include <cstdint>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The seed group: the seed of the kernel's random generator (`SIM_SEED`), which makes a run
/// repeatable. Its journal section "Simulation" holds the one item "Seed Value"; it opens the
/// journal's static part and the parameters of every sequence.
/// The operations that answer a bool answer true on failure.
struct SimuParams {
    /// The kernel's default seed.
    SimuParams();

    int32_t seed = 0;

    /// The kernel's current seed.
    void fromKernel();
    /// Sets `SIM_SEED`; true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// A seed from 0 to 2147483647; any other value fails, keeps the seed and is logged as an error
    /// with its line. A "*" keeps the seed too.
    bool readJournal(JournalReader& reader);
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
