#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

/// Type of a keyword of the parameter store; a keyword lives in the map of its type.
enum class ParameterType { Boolean, Integer, Real };

/// A keyword's value in the turbidite and lobes systems, with its own range when that differs.
struct TurbiditeColumn {
    bool defined = false;
    double value = 0.0;
    bool ownRange = false;
    double minimum = 0.0;
    double maximum = 0.0;
};

/// A keyword's definition for one system type, as a reset applies it.
struct KeywordDefinition {
    std::string_view keyword;
    ParameterType type = ParameterType::Real;
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::string_view parent;
    int32_t parentValue = 0;
};

/// The hard limits of a numeric keyword, the same for every system type: no input outside them is
/// taken, whatever FORCE_SIMU says. The range of the range check lies within them or is open beyond.
struct HardLimits {
    double minimum = 0.0;
    double maximum = 0.0;
};

/// One row of the keyword table: the fluvial definition, the turbidite column and the hard limits.
/// Booleans carry 0 or 1 and no range; an empty parent means the entry is always in force.
struct KeywordRow : KeywordDefinition {
    TurbiditeColumn turbidite;
    HardLimits hard;
};

/// An expert setting's keyword and its hard limits.
struct ExpertRow {
    std::string_view keyword;
    HardLimits hard;
};

/// The configuration vocabulary of the simulation: every keyword that a reset defines, in reset order,
/// with its fluvial definition and, where they differ, its turbidite and lobes definition.
/// The domain grid group is defined only by a full reset.
class ParameterTable {
public:
    static constexpr int32_t GRAIN_SIZE_CLASS_COUNT = 15;
    using SedimentLoad = std::array<int32_t, GRAIN_SIZE_CLASS_COUNT>;

    /// Keyword of the per-class sediment-load percentages [%], indexed 0 (finest) to 14.

    /// The eight domain grid rows, in reset order.
    static std::span<const KeywordRow> domainGridRows();
    /// Every other row, in reset order.
    static std::span<const KeywordRow> rows();
    /// The domain grid keywords that the turbidite and lobes systems define again, in reset order.
    static std::span<const std::string_view> turbiditeDomainGridOrder();
    /// The other keywords that the turbidite and lobes systems define again, in reset order.
    static std::span<const std::string_view> turbiditeOrder();

    static const SedimentLoad& fluvialSedimentLoad();
    static const SedimentLoad& turbiditeSedimentLoad();

    /// The row of a keyword, or null when the table has none.
    static const KeywordRow* find(std::string_view keyword);
    /// True for the keyword of one class's sediment-load percentage, "SED_LOAD_VOL_0" to "SED_LOAD_VOL_14".
    static bool isSedimentLoadKeyword(std::string_view keyword);
    /// True for a keyword that the store holds as a number: a row's or a sediment-load class's.
    static bool isNumericKeyword(std::string_view keyword);

    /// The hard limits of a keyword row, a per-class sediment load or an expert setting; none for
    /// any other keyword.
    static std::optional<HardLimits> hardLimits(std::string_view keyword);
    /// Empty when `keyword` has no hard limits or `value` is finite and within them; otherwise
    /// "<keyword> = <value> " and why (`InputLimits::check`).
    /// Covers the keyword rows, the per-class sediment loads and the expert settings.
    static std::string checkHardLimits(std::string_view keyword, double value);

    /// The definition of a row for the fluvial system, or for the turbidite and lobes systems.
    static KeywordDefinition fluvialDefinition(const KeywordRow& row);
    static KeywordDefinition turbiditeDefinition(const KeywordRow& row);
};

}  // namespace ravol
