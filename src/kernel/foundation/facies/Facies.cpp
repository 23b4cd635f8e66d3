/*
 * Packs a facies code into the low four bits of a byte and a grain class into the high four. Grain
 * sizes are converted to and from sixteen classes, and descriptions come from FaciesRegistry by
 * code. Changing the size leaves the code alone.
 */
#include "kernel/foundation/facies/Facies.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {

Facies::Facies(uint8_t family) {
    RAVOL_CHECK(family < number_of_facies());
    // Takes the family's registered grain class: family 1 with grain 13 gives 13 * 16 + 1 = 209.
    _byte = static_cast<uint8_t>((FaciesRegistry::instance().get(family)._grain << 4) | (family & 15));
}

Facies::Facies(uint8_t family, uint8_t gr) {
    RAVOL_CHECK(family < number_of_facies());
    RAVOL_CHECK(gr < MD_NB_CLASS_GR);
    _byte = static_cast<uint8_t>(gr * 16 + (family & 15));
}

void Facies::set_grain_size(double x) {
    _byte = static_cast<uint8_t>((size_to_grain_class(x) << 4) | code());
}

int Facies::size_to_grain_class(double x) {
    // Written so that NaN falls to the smallest class instead of reaching an undefined conversion.
    const double held = x >= 0.0625 ? std::min(x, 1.0) : 0.0625;
    // 0.5 gives floor(7.5) = 7, which converts back to 8 * 0.0625 = 0.5.
    return static_cast<int>(std::floor(15.0 * held));
}

double Facies::grain_class_to_size(int c) {
    // The cast wraps, so -1 becomes 255 and is capped to class 15, size 1.0.
    const int byte = static_cast<uint8_t>(c);
    return (std::min(byte, 15) + 1) * 0.0625;
}

const FaciesInfo& Facies::info() const {
    return FaciesRegistry::instance().get(code());
}

const FaciesInfo& Facies::info_of_code(int n) {
    return FaciesRegistry::instance().get(code_of(n));
}

void Facies::print(std::ostream& out) const {
    out << info()._abbrev << ' ';
}

}  // namespace ravol
