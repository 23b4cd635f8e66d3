#pragma once

#include <cstdint>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The grain-size group: how the grain size of the point bars varies (not at all, by a Rouse
/// profile, by a proxy, or by an optimized formula with its class bounds and power), the Rouse
/// threshold, and whether the initial concentration is computed the quick way.
/// Its journal section "Grain Size" is the same in the static part and in every sequence; its
/// first item, read by the caller, tells journals that have the section from older ones.
/// The operations that answer a bool answer true on failure.
struct GrainsizeParams {
    /// The kernel's defaults.
    GrainsizeParams();

    /// (`GR_QUICK_C0`)
    bool quickC0 = false;
    /// Threshold of the Rouse profile (`GR_THRESHOLD`)
    double rouseThreshold = 0.0;
    /// Variable grain size in point bars (`GR_PB`); alone, the Rouse profile.
    bool pb = false;
    /// With `pb`: the proxy (`GR_PB_PROXY`).
    bool pbProxy = false;
    /// With `pb`: the optimized formula (`GR_PB_OPTIM`), its grain-size classes
    /// (`GR_PB_OPTIM_MIN`, `GR_PB_OPTIM_MAX`) and its power (`GR_PB_OPTIM_ALPHA`).
    bool pbOptim = false;
    int32_t optimMinClass = 0;
    int32_t optimMaxClass = 0;
    double optimAlpha = 0.0;

    void fromKernel();
    /// Sets every keyword whatever the flags, without any range check (the kernel checks them
    /// when a sequence starts); true only when no kernel is installed. `initial` is not used by
    /// this group.
    bool applyToKernel(bool initial) const;
    /// `quickC0Read` is the first item, which the caller has read. The items of an unset flag are
    /// not read and keep their values. A "*" keeps a number; in place of a bool it fails.
    bool readJournal(JournalReader& reader, bool quickC0Read);
    /// Three items when `pb` is false, five without `pbOptim`, eight with it.
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
