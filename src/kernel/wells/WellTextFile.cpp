/*
 * Reads a standard well text file into a core and writes a core back in the same format. Reading
 * takes the head position and the column layout from the keys, then turns each row into a sample
 * and checks that the last one reaches the announced bottom. Writing puts out the keys and then
 * the rows, in a column order the two writers must agree on, and goes through a temporary file
 * that replaces the old one only on success. Errors travel as a false result with a text in the
 * message.
 */
#include "kernel/wells/WellTextFile.h"

#include <cmath>
#include <cstdint>

#include "kernel/foundation/base/FailWith.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

enum class AttributeKind { Standard, Discrete, Continuous };

/// Where a file keeps its fields (columns counted from 1; 0 means absent).
struct Layout {
    // Stays Standard when the file gives FACIES_COLUMN, as readLayout then reads no flags.
    AttributeKind kind = AttributeKind::Standard;
    int32_t attribute = 0;
    bool deviated = false;
    int32_t xs = 0;
    int32_t ys = 0;
    int32_t zs = 0;
    int32_t depth = 0;
    int32_t age = 0;
};

/// What one row becomes.
struct Row {
    int32_t facies = 0;
    uint8_t grain = 0;
    std::string label = UNDEFINED_TEXT;
    double value = UNDEFINED_REAL;
    std::string attribute;
    int32_t age = 0;
    Point3D bottom;
};

/// The real of `key`; a failure names the key, the file and, when the value was written, the value.
bool readHeadValue(InDataFile& file, const std::string& key, const std::string& path, double& value,
                   std::string& message) {
    if (file.getDouble(key, value)) return true;
    const std::string& refusal = file.valueRefusal();
    return failWith(
        message, "Error when parsing " + key + " in file " + path + (refusal.empty() ? "" : ": " + refusal));
}

// Z_BOTTOM is handed back apart from the head, because it is not used to build samples; readCore
// compares it with the bottom they reach. Equal top and bottom elevations pass this test.
bool readHead(InDataFile& file, const std::string& path, Point3D& head, double& zBottom,
              std::string& message) {
    double x = 0.0;
    double y = 0.0;
    double zTop = 0.0;
    if (!readHeadValue(file, "X_WELL", path, x, message) ||
        !readHeadValue(file, "Y_WELL", path, y, message) ||
        !readHeadValue(file, "Z_BOTTOM", path, zBottom, message) ||
        !readHeadValue(file, "Z_TOP", path, zTop, message))
        return false;
    if (zBottom > zTop) return failWith(message, "Error: Z_TOP < Z_BOTTOM in file " + path);
    head = Point3D(x, y, zTop);
    return true;
}

// Must run before any row is read, since its last step moves the file to the Ascii section. The
// presence of XS_BOT decides the geometry: with it, YS_BOT and ZS_BOT become mandatory and
// DEPTH_COLUMN is not read; without it, DEPTH_COLUMN is mandatory.
bool readLayout(InDataFile& file, const std::string& path, Layout& layout, std::string& message) {
    const bool facies = file.getInt("FACIES_COLUMN", layout.attribute);
    if (!facies && !file.getInt("ATTRIBUTE_COLUMN", layout.attribute)) {
        return failWith(message, "Error when parsing ATTRIBUTE_COLUMN keyword in file " + path);
    }
    layout.deviated = file.getInt("XS_BOT", layout.xs);
    if (layout.deviated) {
        if (!file.getInt("YS_BOT", layout.ys))
            return failWith(message, "Error when parsing YS_BOT keyword in file " + path);
        if (!file.getInt("ZS_BOT", layout.zs))
            return failWith(message, "Error when parsing ZS_BOT keyword in file " + path);
    } else if (!file.getInt("DEPTH_COLUMN", layout.depth)) {
        return failWith(message, "Error when parsing DEPTH_COLUMN keyword in file " + path);
    }
    if (!file.getInt("AGE_COLUMN", layout.age)) layout.age = 0;
    // A column written otherwise than as a whole number is no missing column.
    if (!file.valueRefusal().empty())
        return failWith(message, "Error: " + file.valueRefusal() + " in file " + path);
    if (!facies) {
        int32_t discrete = 0;
        int32_t standard = 0;
        if (!file.getInt("DISCRETE_ATTRIBUTE", discrete) || !file.getInt("STANDARD_FACIES", standard)) {
            return failWith(
                message, "Error when parsing DISCRETE_ATTRIBUTE or STANDARD_FACIES keyword in file " + path);
        }
        // The discrete flag is tested first: 0 gives Continuous whatever STANDARD_FACIES says, 1
        // with 1 gives Standard, and 1 with 0 gives Discrete.
        if (discrete != 1) {
            layout.kind = AttributeKind::Continuous;
        } else {
            layout.kind = standard == 1 ? AttributeKind::Standard : AttributeKind::Discrete;
        }
    }
    if (!file.findSection("Ascii")) {
        return failWith(message,
                        "Error when parsing input file. Ascii section was not found in file " + path);
    }
    return true;
}

/// `where` is the path, a line break and the row, which every row message ends with.
bool readAttribute(InDataFile& file, const Layout& layout, const std::string& where, Row& row,
                   std::string& message) {
    switch (layout.kind) {
        case AttributeKind::Continuous:
            if (!file.getColumnDouble(layout.attribute, row.value)) {
                return failWith(message, "Error: value is not a number in file " + where);
            }
            return true;
        case AttributeKind::Discrete:
            if (!file.getColumnString(layout.attribute, row.attribute)) {
                return failWith(message, "Error: attribute is empty in file " + where);
            }
            return true;
        case AttributeKind::Standard:
            break;
    }
    if (!file.getColumnInt(layout.attribute, row.facies)) {
        return failWith(message, "Error: facies is not an integer in file " + where);
    }
    // The range check has to come before the lookup by code below, which supplies the grain and
    // the label. Those two are filled for standard rows only.
    if (row.facies < 0 || row.facies > LAST_FACIES_CODE) {
        return failWith(message, "Error: facies id out of range in file " + where);
    }
    const FaciesInfo& info = Facies::info_of_code(row.facies);
    row.grain = info._grain;
    row.label = info._abbrev;
    return true;
}

// Without an age column the row keeps its age of 0. The value is read as unsigned, which leaves
// the upper limit to check before the cast to a signed integer: 2147483647 is accepted and
// 2147483648 refused.
bool readAge(InDataFile& file, const Layout& layout, const std::string& where, Row& row,
             std::string& message) {
    if (layout.age == 0) return true;
    uint32_t age = 0;
    if (!file.getColumnUInt(layout.age, age) || age > static_cast<uint32_t>(INT32_MAX)) {
        return failWith(message, "Error: age is not a valid number of iterations in file " + where);
    }
    row.age = static_cast<int32_t>(age);
    return true;
}

// In a vertical well the sample keeps the x and y of the head, and its elevation is the head
// elevation less the depth: a head at 100 and a depth of 30 give 70. In a deviated well all three
// coordinates come from the row, and one unreadable column refuses it.
bool readBottom(InDataFile& file, const Layout& layout, const Point3D& head, const std::string& where,
                Row& row, std::string& message) {
    double x = head.get_abscissa();
    double y = head.get_ordinate();
    double z = 0.0;
    bool read = false;
    if (layout.deviated) {
        read = file.getColumnDouble(layout.xs, x) && file.getColumnDouble(layout.ys, y) &&
               file.getColumnDouble(layout.zs, z);
    } else {
        double depth = 0.0;
        read = file.getColumnDouble(layout.depth, depth);
        z = head.get_z() - depth;
    }
    if (!read) return failWith(message, "Error: sample position is not a number in file " + where);
    row.bottom = Point3D(x, y, z);
    return true;
}

bool readRows(InDataFile& file, const std::string& path, const Layout& layout, Core& core,
              std::string& message) {
    // The first sample begins at the head, so a first row at depth 0 has no length and is skipped
    // like any other such row.
    Point3D previous = core.getHead();
    std::string line;
    while (file.readLine(line)) {
        const std::string where = path + "\n" + line;
        Row row;
        if (!readAttribute(file, layout, where, row, message) ||
            !readAge(file, layout, where, row, message) ||
            !readBottom(file, layout, core.getHead(), where, row, message)) {
            return false;
        }
        // Distance is measured from the last sample kept, since a skipped row does not move the
        // previous point. Several tiny steps in a row therefore add up until they reach MP_EPSILON
        // and give a sample. The row has been parsed in full by then, so a malformed one is an
        // error even if it has no length.
        if (previous.distance(row.bottom) < MP_EPSILON) {
            if (core.getTracer())
                core.getTracer()->warning("Core sample with null length is ignored in well file " + where);
            continue;
        }
        if (!core.addSample(row.facies, row.bottom.get_abscissa(), row.bottom.get_ordinate(),
                            row.bottom.get_z(), row.age, row.grain, row.label, row.value, row.attribute)) {
            return false;
        }
        previous = row.bottom;
    }
    return true;
}

void writeNumber(OutDataFile& file, double value, int width) {
    file.writeText(NumberText::roundTrip(value), width);
}

/// The bottom elevation the reader will recompute from the written head and last row.
double writtenBottom(const Core& core) {
    if (!core.isVertical()) return core.getBottom();
    // Not simplified to getBottom(): writeRow stores the depth as top less bottom and readBottom
    // subtracts it from the top again, and in floating point the result can differ slightly from
    // the starting value. Repeating both subtractions makes Z_BOTTOM follow the same rounding.
    return core.getZ() - (core.getZ() - core.getBottom());
}

// One sample with a value is enough to make the whole file continuous. For a standard core the
// answer has no effect, as writeKeys and writeRow test isStandard() first.
bool hasValues(const Core& core) {
    for (const CoreSample& sample : core.samples()) {
        if (sample._value != UNDEFINED_REAL) return true;
    }
    return false;
}

void writeIntro(OutDataFile& file, const std::string& header) {
    file.writeSeparator();
    file.writeComment(header);
    file.writeComment("Coordinates, depth and thickness are expressed in meters");
    file.writeSeparator();
}

void writeKeys(OutDataFile& file, const Core& core, bool continuous) {
    file.writeComment("");
    file.writeComment("Well Location");
    file.writeDouble("X_WELL", core.getLocation().get_abscissa());
    file.writeDouble("Y_WELL", core.getLocation().get_ordinate());
    file.writeComment("");
    file.writeComment("Bottom elevation");
    file.writeDouble("Z_BOTTOM", writtenBottom(core));
    file.writeComment("Top elevation");
    file.writeDouble("Z_TOP", core.getZ());
    file.writeComment("");
    file.writeComment("Deposits listed from top to bottom");
    file.writeComment("Warning:");
    const bool standard = core.isStandard();
    // Column 1 is the attribute, and the rest are numbered as they are declared. A standard
    // vertical core gets depth 2, height 3, age 4 and facies name 5; a deviated one gets
    // coordinates 2 to 4, height 5, age 6 and name 7. writeRow must put out its fields in exactly
    // this order.
    int32_t next = 2;
    if (core.isVertical()) {
        file.writeComment("  Depth = bottom sample distance from top of the pillar (Z_TOP)");
        file.writeInt("ATTRIBUTE_COLUMN", 1);
        file.writeInt("DEPTH_COLUMN", next++);
    } else {
        file.writeComment("  [X|Y|Z]_bottom = sample bottom geographical location");
        file.writeInt("ATTRIBUTE_COLUMN", 1);
        file.writeInt("XS_BOT", next++);
        file.writeInt("YS_BOT", next++);
        file.writeInt("ZS_BOT", next++);
    }
    file.writeInt("HEIGHT_COLUMN", next++);
    if (standard) {
        file.writeInt("AGE_COLUMN", next++);
        file.writeInt("FACIES_ID", next);
    }
    file.writeComment("");
    file.writeComment(standard ? "Standard well format:" : "Non standard well format:");
    // The flags come out as 1 and 1 for a standard core, 1 and 0 for a discrete one, and 0 and 0
    // for a continuous one, which readLayout maps back to the same three kinds.
    file.writeInt("DISCRETE_ATTRIBUTE", standard || !continuous ? 1 : 0);
    file.writeInt("STANDARD_FACIES", standard ? 1 : 0);
    file.writeComment("");
    file.writeSection("Ascii");
}

void writeRow(OutDataFile& file, const Core& core, const CoreSample& sample, bool continuous) {
    const uint8_t code = Facies::code_of(sample._facies);
    if (core.isStandard()) {
        file.writeText(NumberText::integer(code), 3);
    } else if (continuous) {
        writeNumber(file, sample._value, 12);
    } else {
        file.writeText(sample._attribute, 12);
    }
    if (core.isVertical()) {
        // Written as a depth below the top, the inverse of what readBottom does for a vertical
        // well.
        writeNumber(file, core.getZ() - sample._bottom, 7);
    } else {
        writeNumber(file, sample._bottomXY.get_abscissa(), 7);
        writeNumber(file, sample._bottomXY.get_ordinate(), 7);
        writeNumber(file, sample._bottom, 7);
    }
    writeNumber(file, sample._height, 7);
    // These two fields exist only where writeKeys has declared AGE_COLUMN and FACIES_ID.
    if (core.isStandard()) {
        file.writeText(NumberText::integer(sample._age), 8);
        file.writeText(Facies::info_of_code(code)._abbrev, 4);
    }
    file.writeLine("");
}

bool readCore(InDataFile& file, const std::string& path, Core& core, std::string& message) {
    Point3D head;
    double zBottom = 0.0;
    Layout layout;
    if (!readHead(file, path, head, zBottom, message) || !readLayout(file, path, layout, message))
        return false;
    // Location and elevation must be set before the rows are read, because readRows takes the head
    // of the core as its starting point.
    core.setLocation(head);
    core.setZ(head.get_z());
    if (!readRows(file, path, layout, core, message)) return false;
    if (core.samples().empty()) return failWith(message, "Error: no deposits read");
    // Guards against a file whose rows stop short of, or go past, the announced bottom by more
    // than MP_EPSILON. With Z_BOTTOM at 50 and a last sample ending at 60, the read fails and both
    // numbers are reported.
    if (std::fabs(core.getBottom() - zBottom) > MP_EPSILON) {
        return failWith(
            message,
            "The bottom of the well has not been reached! Well Bottom = " + NumberText::general(zBottom) +
                " Last Sample Bottom = " + NumberText::general(core.getBottom()) + " in file " + path);
    }
    return true;
}

}  // namespace

// The core is cleared even if the file then cannot be opened. Samples are added as the rows are
// read, so after a failure the core may hold the head and the rows before the faulty one; its
// content counts only when the result is true.
bool WellTextFile::read(Core& core, const std::string& path, std::string& message) {
    core.clear();
    InDataFile file(path);
    if (!file.is_open()) return failWith(message, "Cannot read well file " + path);
    return file.finish(readCore(file, path, core, message), message);
}

// The rows go to a temporary path and take the place of the target on commit, so a failed write
// does not commit a partial file. A core whose top lies below its bottom is refused before
// anything is written, with a message that takes precedence over the one for a file that did not
// open.
bool WellTextFile::write(const Core& core, const std::string& path, const std::string& header,
                         std::string& message) {
    FileReplacement replacement(path);
    bool written = false;
    {
        // Lives in its own block so that the stream is gone before the temporary file is moved
        // into place.
        OutDataFile file(replacement.tempPath());
        if (!file.is_open()) message = "Cannot write well file " + path;
        if (core.getZ() < core.getBottom()) {
            message = "Invalid core elevations: top elevation (" + NumberText::general(core.getZ()) +
                      ") is lower than bottom elevation (" + NumberText::general(core.getBottom()) + ")";
        } else if (file.is_open()) {
            const bool continuous = hasValues(core);
            writeIntro(file, header);
            writeKeys(file, core, continuous);
            for (const CoreSample& sample : core.samples()) writeRow(file, core, sample, continuous);
            // Closed before fail() is asked, so that an error while the last data goes out is
            // counted too.
            file.close();
            written = !file.fail();
            if (!written) message = "Cannot write well file " + path;
        }
    }
    if (written && replacement.commit()) return true;
    // Reached with written set only when the commit failed; the earlier failures have already
    // given their own message.
    if (written) message = "Cannot write well file " + path;
    return false;
}

}  // namespace ravol
