#pragma once

#include <cstdint>
#include <string>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The erodibility group: how erodible the floodplain is for the migrating channel. One
/// coefficient everywhere, an erodibility map imported into the project and taken as absolute or
/// relative values, or a map that the kernel rebuilds from the room left below the upper limit.
/// Its journal section "Erodibility" is the same in the static part and in every sequence.
/// The operations that answer a bool answer true on failure.
struct ErodibilityParams {
    static constexpr int32_t CONSTANT = 0;
    static constexpr int32_t ABSOLUTE_MAP = 1;
    /// Each defined map value v becomes (v - offset) x coefficient / m, m the mean of (v - offset).
    static constexpr int32_t RELATIVE_MAP = 2;
    /// Rebuilt by the kernel up to the imported upper limit (`ZUL_TYPE` 3).
    static constexpr int32_t UPPER_LIMIT = 3;

    /// The kernel's default coefficient and offset, the constant mode, no map.
    ErodibilityParams();

    /// (`EROD_COEF`)
    double coefficient = 0.0;
    /// Subtracted from the relative map values (`EROD_OFFSET`)
    double offset = 0.0;
    int32_t mode = CONSTANT;
    /// Plain name of the map in the project's erodibility folder, for the two map modes; the
    /// project hands the map to the kernel.
    std::string mapFile;

    /// The kernel's coefficient and offset; the upper-limit mode when `ZUL_TYPE` is 3, otherwise
    /// the constant mode. The map file stays as it is.
    void fromKernel();
    /// Sets the coefficient and the offset, and `ZUL_TYPE` 3 in the upper-limit mode, over what the
    /// surface group set; true only when no kernel is installed. `initial` is not used by this
    /// group.
    bool applyToKernel(bool initial) const;
    /// Unknown "From" words are logged and fail. A "*" keeps a value; in place of the word it
    /// fails.
    bool readJournal(JournalReader& reader);
    /// The offset in the relative mode only; "none" for the map outside the map modes and for a
    /// map without a name. A mode outside the four is logged as fatal before the section opens,
    /// and the section, if still written, has no "From" item.
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
