#include "gui/console/FaciesColorFile.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol {
namespace {

/// The first blank-separated field of a line as an integer; 0 when it is no number.
int32_t leading_count(const std::string& line) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    int32_t count = 0;
    if (!NumberText::parseInt(first, count)) count = 0;
    return count;
}

/// Up to three reals of a colour line into red, green and blue; components without a number keep
/// their values.
void read_color(const std::string& line, RGBColor& color) {
    std::istringstream fields(line);
    for (double* component : {&color._red, &color._green, &color._blue}) {
        std::string word;
        if (!(fields >> word)) return;
        NumberText::parseDouble(word, *component);
    }
}

}  // namespace

std::string FaciesColorFile::save(const FaciesColorMap& colors, const std::string& path) {
    return OutDataFile::replace(path, [&colors](OutDataFile& out) {
        out.writeComment("Ravol Facies Colormap");
        out.writeComment("Number of facies");
        out.writeLine(NumberText::integer(static_cast<int64_t>(colors._map.size())) + " ");
        out.writeComment("Color of facies with RGB components");
        for (size_t i = 0; i < colors._map.size(); ++i) {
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
    while (count == -1 && in.readLine(line)) count = leading_count(line);
    const auto entries = static_cast<int64_t>(colors._map.size());
    if (count < 0 || count != entries) {
        alert = "I have " + NumberText::integer(entries) + " defined facies\nand you ask me to load " +
                NumberText::integer(count) + " facies";
        return Load::COUNT_REFUSED;
    }
    const std::vector<ColorEntry> before = colors._map;
    int32_t read = 0;
    while (read < count && in.readLine(line))
        read_color(line, colors._map[static_cast<size_t>(read++)]._color);
    if (read == count) return Load::LOADED;
    colors._map = before;
    alert = "I have " + NumberText::integer(count) + " defined facies\nand you provide me " +
            NumberText::integer(read) + " facies only";
    return Load::TOO_FEW_COLORS;
}

}  // namespace ravol
