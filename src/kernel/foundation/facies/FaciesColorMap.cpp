/*
 * Holds one colour table for facies and one for grain classes, and turns a facies sample into a
 * display colour. The tables are ordered lists searched by name, but position matters too: drawing
 * takes the facies code or grain class directly as the index. sampleColor picks the colouring mode
 * and leaves shading to helpers, which work from grain size or from age relative to _current_age.
 * Editing accessors check their index, while codeColor and shaded fall back to white or grey for a
 * code without an entry.
 */
#include "kernel/foundation/facies/FaciesColorMap.h"

#include <algorithm>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {

namespace {

const RGBColor WHITE{1.0, 1.0, 1.0};

const std::array<RGBColor, 16> GRAIN_CLASS_COLORS = {
    RGBColor{0.6, 0.6, 0.9},    RGBColor{0.47, 0.71, 0.2},  RGBColor{0.59, 0.75, 0.22},
    RGBColor{0.69, 0.8, 0.26},  RGBColor{0.78, 0.84, 0.3},  RGBColor{0.85, 0.86, 0.33},
    RGBColor{0.91, 0.89, 0.34}, RGBColor{0.93, 0.88, 0.29}, RGBColor{0.94, 0.88, 0.24},
    RGBColor{0.97, 0.87, 0.12}, RGBColor{1.0, 0.84, 0.05},  RGBColor{0.97, 0.69, 0.05},
    RGBColor{0.94, 0.54, 0.04}, RGBColor{0.93, 0.44, 0.05}, RGBColor{0.91, 0.32, 0.08},
    RGBColor{0.9, 0.22, 0.09}};

// Returns entries.size() when the name is absent, so callers compare with the size, not with -1.
int indexOf(const std::vector<ColorEntry>& entries, const std::string& name) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&name](const ColorEntry& entry) { return entry._name == name; });
    return static_cast<int>(found - entries.begin());
}

std::vector<std::string> namesOf(const std::vector<ColorEntry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const ColorEntry& entry : entries) names.push_back(entry._name);
    return names;
}

}  // namespace

FaciesColorMap::FaciesColorMap(bool empty) {
    if (!empty) resetToDefaults();
}

void FaciesColorMap::resetToDefaults() {
    _current_age = 0;
    _names.clear();
    _map.clear();
    _grmap.clear();
    const FaciesRegistry& registry = FaciesRegistry::instance();
    // Added in code order because codeColor uses the code as position in _map; a refused duplicate
    // abbreviation would shift every later code.
    for (int code = 0; code < registry.number_of_facies(); ++code) {
        const FaciesInfo& info = registry.get(static_cast<uint8_t>(code));
        addFacies(info._abbrev, info._name, info._color);
    }
    for (size_t c = 0; c < grain_class_labels.size(); ++c)
        addGrainClass(grain_class_labels[c], GRAIN_CLASS_COLORS[c]);
}

// Grows _map and _names together so that one index serves both.
bool FaciesColorMap::addFacies(const std::string& abbrev, const std::string& name, const RGBColor& color) {
    int index = 0;
    if (findFacies(abbrev, index)) return false;
    _map.push_back({abbrev, color});
    _names.push_back(name);
    return true;
}

bool FaciesColorMap::findFacies(const std::string& abbrev, int& index) const {
    index = indexOf(_map, abbrev);
    return index < static_cast<int>(_map.size());
}

void FaciesColorMap::checkFaciesIndex(int i) const {
    RAVOL_CHECK(i >= 0);
    RAVOL_CHECK(i < (MP_int)_map.size());
}

// The reference points into _map, so adding or removing facies can invalidate it.
RGBColor& FaciesColorMap::faciesColor(int i) {
    checkFaciesIndex(i);
    return _map[static_cast<size_t>(i)]._color;
}

const RGBColor& FaciesColorMap::faciesColorAt(int i) const {
    checkFaciesIndex(i);
    return _map[static_cast<size_t>(i)]._color;
}

RGBColor& FaciesColorMap::faciesColorByName(const std::string& abbrev) {
    // An unknown abbreviation arrives here as the table size and fails the index check.
    return faciesColor(indexOf(_map, abbrev));
}

const std::string& FaciesColorMap::faciesAbbreviation(int i) const {
    checkFaciesIndex(i);
    return _map[static_cast<size_t>(i)]._name;
}

std::vector<std::string> FaciesColorMap::getFaciesAbbreviations() const {
    return namesOf(_map);
}

bool FaciesColorMap::removeFacies(int i) {
    if (i < 0 || i >= static_cast<int>(_map.size())) return false;
    // Later entries move down one place, so after removing 3, code 3 shows the colour that
    // belonged to 4.
    _map.erase(_map.begin() + i);
    _names.erase(_names.begin() + i);
    return true;
}

RGBColor FaciesColorMap::codeColor(uint8_t code) const {
    return code < _map.size() ? _map[code]._color : WHITE;
}

bool FaciesColorMap::addGrainClass(const std::string& label, const RGBColor& color) {
    if (indexOf(_grmap, label) < static_cast<int>(_grmap.size())) return false;
    _grmap.push_back({label, color});
    return true;
}

RGBColor& FaciesColorMap::grainColor(uint8_t c) {
    RAVOL_CHECK(c < _grmap.size());
    return _grmap[c]._color;
}

RGBColor& FaciesColorMap::grainColorByLabel(const std::string& label) {
    const int i = indexOf(_grmap, label);
    RAVOL_CHECK(i < (MP_int)_grmap.size());
    return _grmap[static_cast<size_t>(i)]._color;
}

const std::string& FaciesColorMap::grainLabel(int i) const {
    RAVOL_CHECK(i >= 0 && i < (MP_int)_grmap.size());
    return _grmap[static_cast<size_t>(i)]._name;
}

std::vector<std::string> FaciesColorMap::getGrainLabels() const {
    return namesOf(_grmap);
}

bool FaciesColorMap::removeGrainClass(int i) {
    if (i < 0 || i >= static_cast<int>(_grmap.size())) return false;
    _grmap.erase(_grmap.begin() + i);
    return true;
}

RGBColor FaciesColorMap::sampleColor(Facies f, uint32_t age, int coding) const {
    switch (coding) {
        case 1:
            return f.grain_class() < _grmap.size() ? _grmap[f.grain_class()]._color : WHITE;
        case 2:
            return grainShadedColor(f);
        case 3:
            return ageShadedColor(f, age);
        case 4: {
            if (_current_age == 0) return RGBColor{0.31, 0.78, 0.73};
            // The factor grows with age: 50 out of 100 gives 0.3 + 0.35 = 0.65, and the current
            // age gives full colour.
            const double s = 0.3 + 0.7 * age / _current_age;
            return RGBColor{0.31 * s, 0.78 * s, 0.73 * s};
        }
        default:
            return faciesByteColor(f);
    }
}

RGBColor FaciesColorMap::shaded(uint8_t code, double s) const {
    // A code without an entry still shows the shading, as a grey of level s.
    if (code >= _map.size()) return RGBColor{s, s, s};
    const RGBColor& color = _map[code]._color;
    return RGBColor{color._red * s, color._green * s, color._blue * s};
}

RGBColor FaciesColorMap::grainShadedColor(Facies f) const {
    // Coarse grain is darker: size 1.0 keeps half the colour, size 0.5 keeps 0.75.
    return shaded(f.code(), 0.5 + 0.5 * (1.0 - f.grain_size()));
}

RGBColor FaciesColorMap::ageShadedColor(Facies f, uint32_t age) const {
    // No current age means nothing to divide by, so grain size shades instead.
    if (_current_age == 0) return grainShadedColor(f);
    const double a = static_cast<double>(age) / _current_age;
    // These facies skip the table: grain size sets red and age sets green.
    if (f.code() == FACIES_OB._code || f.code() == FACIES_LV._code) return RGBColor{f.grain_size(), a, 0.0};
    if (f.code() == FACIES_PB._code) return RGBColor{1.0, a, 0.0};
    // Unlike mode 4, colour darkens as age rises: age 0 is full, the current age is half.
    return shaded(f.code(), 0.5 + 0.5 * (1.0 - a));
}

}  // namespace ravol
