#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/facies/Facies.h"

namespace ravol {

class BinaryReader;
class BinaryWriter;

/// One unit of a conditioning well: a facies byte, a real thickness [m] and a full age [iterations].
/// Its binary form takes 13 bytes: the facies byte, the thickness (f64) and the age (i32).
class WellUnit {
public:
    static constexpr uint64_t RECORD_BYTES = 13;
    static constexpr bool RECORD_IS_OBJECT = false;

    WellUnit() = default;
    WellUnit(Facies facies, double thickness, int32_t age)
        : _facies(facies), _thickness(thickness), _age(age) {}

    /// Reads the 13 bytes; false when the input ran short.
    bool read(BinaryReader& in);
    void write(BinaryWriter& out) const;

    /// "<abbrev> / <thickness>m / <age> it".
    std::string toString() const;

    Facies _facies;
    double _thickness = 0.0;
    int32_t _age = 0;
};

}  // namespace ravol
