#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

/// Description of one kind of facies: the abbreviation it is known by in files and tables,
/// its long name, its display colour, its code (the low four bits of a facies byte) and its
/// default grain-size class. A plain record copied by value; the default record is "UDF".
class FaciesInfo {
public:
    /// The default record: "UDF", "Undefined", code 0, grain class 0.
    FaciesInfo() = default;
    /// Fills the record and registers a copy in the facies registry (a refusal is ignored).
    FaciesInfo(const std::string& abbrev, const std::string& name, const RGBColor& color, uint8_t code,
               uint8_t grain);

    std::string _abbrev = "UDF";
    std::string _name = "Undefined";
    RGBColor _color = RGBColor{0.6, 0.6, 0.9};
    uint8_t _code = 0;
    uint8_t _grain = 0;
};

/// The built-in facies, registered during static initialisation (codes 1 to 13).
extern const FaciesInfo FACIES_CL;
extern const FaciesInfo FACIES_PB;
extern const FaciesInfo FACIES_SP;
extern const FaciesInfo FACIES_CSI;
extern const FaciesInfo FACIES_CCH;
extern const FaciesInfo FACIES_CSII;
extern const FaciesInfo FACIES_LV;
extern const FaciesInfo FACIES_OB;
extern const FaciesInfo FACIES_MP;
extern const FaciesInfo FACIES_HP;
extern const FaciesInfo FACIES_WL;
extern const FaciesInfo FACIES_DR;
extern const FaciesInfo FACIES_PL;

}  // namespace ravol
