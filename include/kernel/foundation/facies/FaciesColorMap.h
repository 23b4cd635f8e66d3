#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/RGBColor.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// The labels of the 16 grain-size classes, in class order.
inline const std::array<std::string, 16> grain_class_labels = {" 0 - Undefined",
                                                               " 1 - Clay (11-14)",
                                                               " 2 - Clay (9-10)",
                                                               " 3 - Clay (8)",
                                                               " 4 - Silt (7)",
                                                               " 5 - Silt (6)",
                                                               " 6 - Silt (5)",
                                                               " 7 - Silt (4)",
                                                               " 8 - Very Fine Sand (3)",
                                                               " 9 - Fine Sand (2)",
                                                               "10 - Medium Sand (1)",
                                                               "11 - Coarse Sand (0)",
                                                               "12 - Very Coarse Sand (-1)",
                                                               "13 - Gravel (-2)",
                                                               "14 - Pebble (-3,-5)",
                                                               "15 - Cobble (-6,-8)"};

/// A name (facies abbreviation or grain-size label) and its colour.
struct ColorEntry {
    std::string _name;
    RGBColor _color;
};

/// Colours of facies and grain-size classes, and the colour of a deposit under one of five codings:
/// 0 by facies, 1 by grain-size class, 2 by facies shaded by grain size, 3 by facies, grain size and
/// age, 4 by age alone. In the default map facies entry i belongs to code i and grain entry i to class i.
/// Invariant: abbreviations are unique in _map (with _names of the same length), labels unique in _grmap.
/// Every look-up by index or class is bounds-checked.
class FaciesColorMap {
public:
    /// An empty map, or the default one unless `empty`.
    explicit FaciesColorMap(bool empty = false);

    /// The registered facies in code order, then the 16 grain-size classes; age shading off.
    void resetToDefaults();

    bool addFacies(const std::string& abbrev, const std::string& name, const RGBColor& color);
    /// Index of the first entry with the abbreviation, or the number of entries; true when found.
    bool findFacies(const std::string& abbrev, int& index) const;
    RGBColor& faciesColor(int i);
    const RGBColor& faciesColorAt(int i) const;
    RGBColor& faciesColorByName(const std::string& abbrev);
    const std::string& faciesAbbreviation(int i) const;
    std::vector<std::string> getFaciesAbbreviations() const;
    bool removeFacies(int i);
    /// White when the code has no entry.
    RGBColor codeColor(uint8_t code) const;
    RGBColor faciesByteColor(Facies f) const { return codeColor(f.code()); }

    bool addGrainClass(const std::string& label, const RGBColor& color);
    RGBColor& grainColor(uint8_t c);
    RGBColor& grainColorByLabel(const std::string& label);
    const std::string& grainLabel(int i) const;
    std::vector<std::string> getGrainLabels() const;
    std::vector<std::string> getGrainNames() const { return getGrainLabels(); }
    bool removeGrainClass(int i);

    /// Colour of a deposit of facies byte `f` and age `age` [iterations] under `coding`.
    RGBColor sampleColor(Facies f, uint32_t age, int coding) const;
    /// The facies colour darkened as the grain coarsens (factor 0.96875 for class 0 down to 0.5).
    RGBColor grainShadedColor(Facies f) const;
    /// Overbank and levee by grain size and age, point bar by age, others darkened by age.
    RGBColor ageShadedColor(Facies f, uint32_t age) const;

    /// Age taken as full scale by the age codings [iterations]; 0 turns age shading off.
    int32_t _current_age = 0;
    /// Long name of each facies entry.
    std::vector<std::string> _names;
    std::vector<ColorEntry> _map;
    std::vector<ColorEntry> _grmap;

private:
    /// The facies colour of `code` scaled by `s`, or grey `s` when the code has no entry.
    RGBColor shaded(uint8_t code, double s) const;
    void checkFaciesIndex(int i) const;
};

}  // namespace ravol
