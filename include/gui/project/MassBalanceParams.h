#pragma once

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

class JournalReader;
class JournalWriter;

/// The mass-balance group: the kernel's sediment mass balance on or off, and its intensity
/// coefficient. Its journal section "Mass Balance" is the same in the static part and in every
/// sequence. The operations that answer a bool answer true on failure.
struct MassBalanceParams {
    /// The kernel's default activation, and the coefficient unset (not the kernel's default).
    MassBalanceParams();

    /// (`MASS_BAL_ACTIVE`)
    bool active = false;
    /// Intensity coefficient, 1e30 when unset (`MASS_BAL_COEF`)
    double coefficient = UNDEFINED_REAL;

    void fromKernel();
    /// Sets both keywords, an unset coefficient as 1e30, without any range check (the kernel
    /// checks them when a sequence starts); true only when no kernel is installed. `initial` is
    /// not used by this group.
    bool applyToKernel(bool initial) const;
    /// An inactive section has no coefficient, which keeps its value. A "*" keeps the
    /// coefficient; in place of the activation it fails.
    bool readJournal(JournalReader& reader);
    /// The coefficient only when active.
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
