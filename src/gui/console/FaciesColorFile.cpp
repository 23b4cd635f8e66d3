/*
 * Saves the colours of a facies map to a text file and loads them back into a map that already has
 * its facies. Colours are matched by position alone: the names are written as comments and not
 * compared on loading. load leaves the map either fully updated or as it was, with alert
 * explaining a refusal.
 */
#include "gui/console/FaciesColorFile.h"

#include <cstdint>
#include <vector>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {
namespace {

/// The refusal of a value of the file that is not what it holds.
std::string refused(const std::string& what, const std::string& path, const std::string& value,
                    const std::string& expected) {
    return "Refused " + what + " in " + path + ": '" + shownValue(value) + "' is not " + expected;
}

}  // namespace

std::string FaciesColorFile::save(const FaciesColorMap& colors, const std::string& path) {
    return OutDataFile::replace(path, [&colors](OutDataFile& out) {
        out.writeComment("Ravol Facies Colormap");
        out.writeComment("Number of facies");
        out.writeLine(NumberText::integer(static_cast<int64_t>(colors._map.size())) + " ");
        out.writeComment("Color of facies with RGB components");
        for (size_t i = 0; i < colors._map.size(); ++i) {
            // The name list may be shorter than the map; a missing name is written as an empty
            // text.
            const std::string name = i < colors._names.size() ? colors._names[i] : "";
            out.writeComment(name + " (" + colors._map[i]._name + ")");
            writeColor(out, colors._map[i]._color);
        }
    });
}

FaciesColorFile::Load FaciesColorFile::load(FaciesColorMap& colors, const std::string& path,
                                            std::string& alert) {
    InDataFile in(path);
    std::string line;
    int32_t count = -1;
    // The search ends with the file: a file without a data line keeps the count at -1.
    while (count == -1 && in.readLine(line)) {
        if (!NumberText::parseIntExact(withoutComment(line), count)) {
            alert = refused("the number of facies", path, withoutComment(line), "a whole number");
            return Load::NUMBER_REFUSED;
        }
    }
    const auto entries = static_cast<int64_t>(colors._map.size());
    // The count has to equal the number of entries in the map, so the colour loop below cannot
    // index past its end.
    if (count < 0 || count != entries) {
        alert = "I have " + NumberText::integer(entries) + " defined facies\nand you ask me to load " +
                NumberText::integer(count) + " facies";
        return Load::COUNT_REFUSED;
    }
    // Colours are read straight into the map, so this copy undoes them when a later line is bad or
    // missing. With 5 announced and 3 colour lines, read stops at 3, the map is restored and the
    // alert names 5 and 3.
    const std::vector<ColorEntry> before = colors._map;
    int32_t read = 0;
    // The count is tested before readLine, so lines after the last colour are left unread.
    for (; read < count && in.readLine(line); ++read) {
        ColorEntry& entry = colors._map[static_cast<size_t>(read)];
        if (!RGBColor::fromText(withoutComment(line), entry._color)) {
            colors._map = before;
            alert = refused("the colour of facies " + entry._name, path, withoutComment(line),
                            "three numbers (red, green and blue)");
            return Load::NUMBER_REFUSED;
        }
    }
    if (read == count) return Load::LOADED;
    colors._map = before;
    alert = "I have " + NumberText::integer(count) + " defined facies\nand you provide me " +
            NumberText::integer(read) + " facies only";
    return Load::TOO_FEW_COLORS;
}

}  // namespace ravol
