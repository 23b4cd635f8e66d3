#pragma once

#include <cstdint>
#include <ostream>

#include "kernel/foundation/facies/FaciesInfo.h"

namespace ravol {

/// Number of grain-size classes kept by the sediment mass balance (0 to 14); the bound of an explicit class.
inline constexpr int MD_NB_CLASS_GR = 15;
/// Largest grain-size class that a grain range may name.
inline constexpr int FACIES_MAX_GRAIN = 15;
/// Grain-size class of the point bars that a channel leaves where it migrates and fills.
inline constexpr uint8_t POINT_BAR_GRAIN_CLASS = 10;

/// The facies byte of a deposit: the facies code in bits 0 to 3, the grain-size class in bits 4 to 7.
/// Class c stands for the normalised grain size (c + 1) x 0.0625 [-]. Two bytes compare equal when
/// their codes are equal, whatever their grain classes.
class Facies {
public:
    /// Code 0 (undefined), class 0.
    Facies() = default;
    /// Code `family` with the registered default grain class of that code.
    explicit Facies(uint8_t family);
    /// Code `family` with the grain class `gr` (below MD_NB_CLASS_GR).
    Facies(uint8_t family, uint8_t gr);

    uint8_t code() const { return _byte & 15; }
    static uint8_t code_of(int n) { return static_cast<uint8_t>(n & 15); }
    uint8_t grain_class() const { return static_cast<uint8_t>(_byte >> 4); }

    int raw() const { return _byte; }
    void set_raw(int value) { _byte = static_cast<uint8_t>(value); }

    bool operator==(const Facies& other) const { return code() == other.code(); }

    /// Normalised grain size of the class, in (0, 1].
    double grain_size() const { return grain_class_to_size(grain_class()); }
    /// Keeps the code; the class becomes that of the normalised size `x`.
    void set_grain_size(double x);
    /// floor(15 x), with x held in [0.0625, 1]: 0 to 15.
    static int size_to_grain_class(double x);
    /// (min(c, 15) + 1) x 0.0625, c taken as a byte.
    static double grain_class_to_size(int c);

    const FaciesInfo& info() const;
    static const FaciesInfo& info_of_code(int n);

    /// Writes the abbreviation of the code followed by one blank.
    void print(std::ostream& out) const;

    /// Codes 1 to 4 (CL, PB, SP, CSI).
    static bool isSandCode(uint8_t code) { return code >= 1 && code <= 4; }
    /// Codes 1, 2, 3, 9 and 10 (CL, PB, SP, MP, HP).
    static bool isChannelizedCode(uint8_t code) {
        return (code >= 1 && code <= 3) || code == 9 || code == 10;
    }

private:
    uint8_t _byte = 0;
};

}  // namespace ravol
