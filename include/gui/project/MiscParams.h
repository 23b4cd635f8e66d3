#pragma once

#include <cstdint>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The options of the Miscellaneous page that shape the model: the well conditioning, the channel's
/// migration and the filling of abandoned channels, the parameter store's expert settings. Each value
/// is the store's own, with its "off" value where the page's box is clear (2147483647 for the
/// migration conditioning distance, 0 for the sinuosity period, -1 for the scour factor and the
/// friction coefficient, 1e30 for the bank erodibility). The page's trace and statistics options are
/// the window's and not held here.
/// Its journal section "Miscellaneous" closes the static part and every sequence. It is read by
/// label: each item is looked up by its label, whatever its place; an item the journal lacks keeps
/// its value, with one warning for the section; an item the record does not know is skipped with a
/// warning. A journal written before the section existed has none: every option keeps its default.
/// The operations that answer a bool answer true on failure.
struct MiscParams {
    /// The store's values after a reset.
    MiscParams();

    bool condAvWells = true;
    bool condWellsAvMp = false;
    bool condWellsBlockAv = true;
    double condWellsBlockAvRatio = 0.5;
    int32_t condMigWellsFactor = 0;
    bool condWellsForceAv = true;
    int32_t curvaturePoints = 0;
    int32_t sinuosityInterval = 0;
    double scourFactor = 0.0;
    double frictionCoeff = 0.0;
    double bankErodCoeff = 0.0;
    bool noAbandonedChannelFilling = false;
    bool oldFillingAlgorithm = false;

    /// The store's current values.
    void fromKernel();
    /// Sets every expert setting; the store's setters log and replace what they refuse. True only
    /// when no kernel is installed; `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// The items that stand next in the journal under the section's label, in any order; nothing
    /// when the next item is another section's. A "*" keeps a value.
    bool readJournal(JournalReader& reader);
    void writeJournal(JournalWriter& writer) const;

    bool operator==(const MiscParams&) const = default;
};

}  // namespace ravol
