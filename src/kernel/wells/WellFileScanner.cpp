/*
 * Reads the attribute column of a well file and gathers the classes found there into a list that
 * can be shared by several files. The header keys give the column and the class type, then the
 * rows after the Ascii section are checked and collected in a local list. That list reaches the
 * target only once the whole file has been accepted: it replaces a target whose type is still
 * undefined and is merged into any other. Until then a failure changes nothing in the target but
 * its message.
 */
#include "kernel/wells/WellFileScanner.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {
namespace {

// Always returns false, so a caller can record the reason and leave in one statement.
bool fail(UserClassList& target, const std::string& text) {
    target.setMessage(text);
    return false;
}

// The first colour of the map, or a default one for an empty map, where front() would be undefined
// behaviour.
RGBColor newClassColor(const FaciesColorMap& colors) {
    return colors._map.empty() ? RGBColor() : colors._map.front()._color;
}

/// The attribute column and the class type given by the header keys.
bool readType(InDataFile& file, int32_t& column, UserClassType& type, UserClassList& target) {
    const std::string& path = file.getFileName();
    // FACIES_COLUMN settles the type by itself, so the two flags are read only with
    // ATTRIBUTE_COLUMN. There STANDARD_FACIES is tested first: flags 1 and 1 give STANDARD,
    // discrete 1 with standard 0 gives DISCRETE, and 0 with 0 gives CONTINUOUS.
    if (file.getInt("FACIES_COLUMN", column)) {
        type = UserClassList::STANDARD;
        return true;
    }
    if (!file.getInt("ATTRIBUTE_COLUMN", column)) {
        return fail(target, "Error when parsing ATTRIBUTE_COLUMN keyword in file " + path);
    }
    int32_t discrete = 0;
    int32_t standard = 0;
    if (!file.getInt("DISCRETE_ATTRIBUTE", discrete) || !file.getInt("STANDARD_FACIES", standard)) {
        return fail(target,
                    "Error when parsing DISCRETE_ATTRIBUTE or STANDARD_FACIES keyword in file " + path);
    }
    if (standard == 1) {
        type = UserClassList::STANDARD;
    } else {
        type = discrete == 1 ? UserClassList::DISCRETE : UserClassList::CONTINUOUS;
    }
    return true;
}

}  // namespace

bool WellFileScanner::scan(InDataFile& file, UserClassList& target, const FaciesColorMap& colors) {
    const bool scanned = scanRows(file, target, colors);
    // Done last so that the overlong line replaces any message from scanRows, whose parsing error
    // may be a mere consequence of the cut line.
    if (file.hasLongLine()) target.setMessage(file.longLineMessage());
    return scanned;
}

bool WellFileScanner::scanRows(InDataFile& file, UserClassList& target, const FaciesColorMap& colors) {
    const std::string& path = file.getFileName();
    int32_t column = 0;
    UserClassType type = UserClassList::UNDEFINED;
    if (!readType(file, column, type, target)) return false;
    // Holds this file's classes apart from the target, so that a bad row halfway through does not
    // leave some of them behind.
    UserClassList own;
    own.setType(type);
    if (!file.findSection("Ascii")) {
        return fail(target, "Error when parsing input file. Ascii section was not found in file " + path);
    }
    const std::string failure = "Error when reading well in file " + path;
    double min = UNDEFINED_REAL;
    double max = -UNDEFINED_REAL;
    std::string line;
    while (file.readLine(line)) {
        if (type == UserClassList::CONTINUOUS) {
            double value = 0.0;
            if (!file.getColumnDouble(column, value)) {
                return fail(target,
                            "Error when reading well in file  " + path + "\nValue is not a number\n" + line);
            }
            min = std::min(min, value);
            max = std::max(max, value);
        } else if (type == UserClassList::DISCRETE) {
            std::string word;
            if (!file.getColumnString(column, word))
                return fail(target, failure + "\nAttribute is empty\n" + line);
            // A name repeated on many rows yields one class, made at its first row.
            if (own.hasName(word)) continue;
            UserClass added(0, word);
            added._color = newClassColor(colors);
            added._userDefined = true;
            // A refused class is left out; its reason stays in the list's message.
            own.addClass(added);
        } else {
            int32_t code = 0;
            if (!file.getColumnInt(column, code))
                return fail(target, failure + "\nFacies is not an integer\n" + line);
            // Standard rows are only checked here and add no class to the list. Both 0 and
            // LAST_FACIES_CODE are accepted.
            if (code < 0 || code > LAST_FACIES_CODE) {
                return fail(target, failure + "\n\nUnknown facies id:\n" + line +
                                        "\n\nAvailable facies are:\n\n" +
                                        FaciesRegistry::instance().listText());
            }
        }
    }
    // The classes of a file cut short by an overlong line are not kept.
    if (file.hasLongLine()) return false;
    if (type == UserClassList::CONTINUOUS) {
        // A continuous attribute has no names to list, so a single class carries the range over
        // all rows.
        UserClass total;
        total._name = "total";
        total._attribute = "total";
        total._min = min;
        total._max = max;
        total._color = newClassColor(colors);
        own.addClass(total);
    }
    if (target.getType() == UserClassList::UNDEFINED) {
        target = own;
        return true;
    }
    return target.mergeFrom(own);
}

}  // namespace ravol
