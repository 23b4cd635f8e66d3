/*
 * Keeps facies records under two keys, abbreviation and code, and defines the built-in ones. Each
 * constant at the end registers itself through its constructor, which calls instance() and add().
 * Lookups by code fall back to a default record, while findCode reports a miss by returning false.
 */
#include "kernel/foundation/facies/FaciesRegistry.h"

#include <cstdio>

namespace ravol {

FaciesRegistry::FaciesRegistry() {
    // Must not use the five-argument FaciesInfo constructor, which would re-enter instance() while
    // the registry is still being built.
    add(FaciesInfo());
}

FaciesRegistry& FaciesRegistry::instance() {
    // Built on first call, so constants initialised in other files can register in any order.
    static FaciesRegistry registry;
    return registry;
}

bool FaciesRegistry::add(const FaciesInfo& info) {
    if (number_of_facies() >= MAX_RECORDS) return false;
    // Both keys are tested before either insertion, so the two maps hold the same records.
    if (_by_abbrev.count(info._abbrev) != 0 || _by_code.count(info._code) != 0) return false;
    _by_abbrev.emplace(info._abbrev, info);
    _by_code.emplace(info._code, info);
    return true;
}

const FaciesInfo& FaciesRegistry::get(uint8_t b) const {
    static const FaciesInfo undefined;
    // Only the low four bits count, so a packed byte works too: 209 & 15 = 1.
    const auto found = _by_code.find(static_cast<uint8_t>(b & 15));
    return found == _by_code.end() ? undefined : found->second;
}

bool FaciesRegistry::findCode(const std::string& abbrev, uint8_t& code) const {
    const auto found = _by_abbrev.find(abbrev);
    if (found == _by_abbrev.end()) return false;
    code = found->second._code;
    return true;
}

std::string FaciesRegistry::listText() const {
    std::string text;
    for (const auto& [abbrev, info] : _by_abbrev) {
        char head[64];
        std::snprintf(head, sizeof head, "%2d - %3s - ", static_cast<int>(info._code), abbrev.c_str());
        if (!text.empty()) text += '\n';
        text += head + info._name;
    }
    return text;
}

// The built-ins live beside the registry so that any use of the registry links them in.
const FaciesInfo FACIES_CL("CL", "Channel Lag", RGBColor{1.0, 0.5, 0.0}, 1, 13);
// The last two arguments are code and default grain class.
const FaciesInfo FACIES_PB("PB", "Point Bar / LAPs", RGBColor{1.0, 1.0, 0.0}, 2, 10);
const FaciesInfo FACIES_SP("SP", "Sand Plug", RGBColor{0.75, 0.75, 0.55}, 3, 9);
const FaciesInfo FACIES_CSI("CSI", "Crevasse Splay I", RGBColor{0.8, 0.5, 0.2}, 4, 9);
const FaciesInfo FACIES_CCH("CCh", "Splay II Channels", RGBColor{0.8, 1.0, 0.2}, 5, 8);
const FaciesInfo FACIES_CSII("CSII", "Crevasse Splay II", RGBColor{0.8, 0.8, 0.2}, 6, 7);
const FaciesInfo FACIES_LV("LV", "Levee", RGBColor{0.4, 0.8, 0.2}, 7, 6);
const FaciesInfo FACIES_OB("OB", "Overbank", RGBColor{0.0, 1.0, 0.0}, 8, 3);
const FaciesInfo FACIES_MP("MP", "Mud Plug", RGBColor{0.0, 0.8, 0.5}, 9, 2);
const FaciesInfo FACIES_HP("HP", "Hemipelagic Plug", RGBColor{0.5, 0.5, 0.5}, 10, 2);
const FaciesInfo FACIES_WL("WL", "Wetland", RGBColor{0.85, 0.45, 0.85}, 11, 1);
const FaciesInfo FACIES_DR("DR", "Draping", RGBColor{0.6, 0.8, 0.9}, 12, 1);
const FaciesInfo FACIES_PL("PL", "Pelagic", RGBColor{1.0, 0.8, 1.0}, 13, 1);

}  // namespace ravol
