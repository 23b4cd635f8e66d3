#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "kernel/foundation/facies/Facies.h"

namespace ravol {

class BinaryReader;
class BinaryWriter;

/// Thickness of one step of a deposition unit [m].
inline constexpr double DU_STEP = 0.01;
/// Largest thickness of a unit [steps].
inline constexpr int DU_MAX_STEPS = 255;
/// Largest age gap a unit can carry [iterations].
inline constexpr int DU_MAX_AGE_DELTA = 255;

/// One unit of a deposition stack, three bytes: the facies byte, the thickness in steps of DU_STEP
/// (0 only in a unit that carries nothing but an age gap) and the iterations elapsed since the unit
/// below was deposited. Stored bottom first, packed in one contiguous buffer per column.
class DepositionUnit {
public:
    static constexpr uint64_t RECORD_BYTES = 3;
    /// The record is the unit's own three bytes in member order: a run of units is copied in one go.
    static constexpr bool RECORD_IS_OBJECT = true;

    DepositionUnit() = default;
    DepositionUnit(Facies facies, uint8_t steps, uint8_t ageDelta)
        : _facies(facies), _steps(steps), _age_delta(ageDelta) {}

    /// Thickness [m].
    double thickness() const { return _steps * DU_STEP; }
    uint8_t age_delta() const { return _age_delta; }

    /// Reads the three bytes in field order; false when the input ran short.
    bool read(BinaryReader& in);
    void write(BinaryWriter& out) const;

    /// "<abbrev> / <thickness>m / <age delta> it".
    std::string to_string() const;

    Facies _facies;
    uint8_t _steps = 0;
    uint8_t _age_delta = 0;
};

static_assert(sizeof(Facies) == 1 && sizeof(DepositionUnit) == DepositionUnit::RECORD_BYTES &&
                  std::is_trivially_copyable_v<DepositionUnit> && offsetof(DepositionUnit, _steps) == 1 &&
                  offsetof(DepositionUnit, _age_delta) == 2,
              "a deposition unit must stay its own three record bytes");

}  // namespace ravol
