/*
 * Reads and writes a grid as text: a header of KVX_ keys, then one line of values per node.
 * Reading checks the whole header into a KvxHeader and compares the node count with the bytes left
 * before it touches the grid, then initialises the grid and lets a GridTextScanner fill it. The
 * first variable is stored, while the others are checked and dropped. Writing sends the header and
 * the values through one GridTextOutput, which commits its file at the end of a successful finish.
 * Failures return false, and those found here leave their message as the grid's last error.
 */
#include "kernel/foundation/grids/KvxGridFile.h"

#include <array>
#include <string>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/GridTextOutput.h"
#include "kernel/foundation/grids/GridTextScanner.h"

namespace ravol {

namespace {

using NumberText::general;
using NumberText::integer;
using NumberText::roundTrip;

const std::string INVALID_KVX = "Invalid KVX file: ";

/// What the header of a KVX file says.
struct KvxHeader {
    bool is3d = false;
    std::array<double, 3> location{};
    double rotation = 0.0;
    std::array<double, 3> origin{};
    // The third count stays 1 in a 2D file, so the product of the three counts is the node count
    // in both cases.
    std::array<int32_t, 3> counts{0, 0, 1};
    std::array<double, 3> lags{0.0, 0.0, UNDEFINED_REAL};
    CellOrder order;
    /// The text that stands for no value, one per variable.
    std::vector<std::string> undefinedTexts;
};

/// Reads the header keys one by one; the first failure keeps its message.
class KvxHeaderReader {
public:
    explicit KvxHeaderReader(InDataFile& file) : _file(file) { _file.setSeparator('\0'); }

    // KVX_DIM comes first because dimensions() tells the later steps how many fields to read.
    // KVX_VALUES comes last because readValues goes on from the place where that search leaves the
    // file. The chain stops at the first failure, so no later step replaces its message.
    bool read(KvxHeader& header) {
        return readDimension(header) && readVersion() &&
               readReals("KVX_LOCATION", "Wrong values for KVX_LOCATION", dimensions(),
                         header.location.data()) &&
               readReals("KVX_ROTATION", "Wrong value for KVX_ROTATION", 1, &header.rotation) &&
               readReals("KVX_ORIGIN", "Wrong values for KVX_ORIGIN", dimensions(), header.origin.data()) &&
               readCounts(header) && readLags(header) && readOrder(header) && readVariables(header) &&
               find("KVX_VALUES");
    }
    const std::string& error() const { return _error; }

private:
    // A line reported as too long takes the place of the key's own message. Otherwise the field
    // noted by unread() is added on a line of its own: "KVX_DIM x" gives the KVX_DIM message
    // followed by 'x' is not a whole number.
    bool fail(const std::string& text) {
        _error = _file.hasLongLine() ? _file.longLineMessage() : INVALID_KVX + text + _unread;
        return false;
    }
    // Field n of the key's line read whole; a field written otherwise is named in the failure.
    bool real(int n, double& value) {
        return _file.getColumnDouble(n, value) || unread(n, "a finite number");
    }
    bool whole(int n, int32_t& value) { return _file.getColumnInt(n, value) || unread(n, "a whole number"); }
    // Returns false in every case so that real() and whole() can end with it. The first bad field
    // is kept, and a field that is absent adds nothing to the message.
    bool unread(int n, const char* expected) {
        std::string word;
        if (_unread.empty() && _file.getColumnString(n, word))
            _unread = "\n  '" + word + "' is not " + expected;
        return false;
    }
    bool find(const std::string& key) {
        return _file.hasKey(key) || fail("could not find " + key + " keyword");
    }
    int dimensions() const { return _is3d ? 3 : 2; }

    bool readDimension(KvxHeader& header) {
        int32_t dim = 0;
        if (!find("KVX_DIM")) return false;
        if (!whole(2, dim) || (dim != 2 && dim != 3)) {
            return fail("Wrong value for KVX_DIM (must be 2 or 3)");
        }
        _is3d = header.is3d = dim == 3;
        return true;
    }

    bool readVersion() {
        int32_t version = 0;
        if (!find("KVX_VERSION")) return false;
        return (whole(2, version) && version == 1) || fail("Wrong value for KVX_VERSION (must be 1)");
    }

    // Words 2, 3, ... of the key's line as `count` reals.
    bool readReals(const std::string& key, const std::string& message, int count, double* values) {
        if (!find(key)) return false;
        for (int n = 0; n < count; ++n) {
            // Column 1 is the key itself, so value n stands in column 2 + n.
            if (!real(2 + n, values[n])) return fail(message);
        }
        return true;
    }

    bool readCounts(KvxHeader& header) {
        if (!find("KVX_NB_NODES")) return false;
        bool valid = true;
        for (int n = 0; n < dimensions(); ++n) {
            int32_t count = 0;
            // whole() is called before `valid` is tested, so the counts after a bad one are still
            // read and can be shown in the message.
            valid = whole(2 + n, count) && valid;
            header.counts[static_cast<size_t>(n)] = count;
            valid = valid && count >= 2 && count <= GRID_MAX_NODES_PER_AXIS;
        }
        // The product is formed from checked counts alone, since three arbitrary 32-bit counts
        // could overflow even 64 bits. The cast makes the whole product 64-bit: 100 x 50 in 2D
        // gives 100 * 50 * 1 = 5000 nodes.
        const int64_t nodes =
            valid ? static_cast<int64_t>(header.counts[0]) * header.counts[1] * header.counts[2] : 0;
        if (valid && nodes <= GRID_MAX_NODES) return true;
        std::string text = "Wrong value for KVX_NB_NODES:\n  NX = " + integer(header.counts[0]) +
                           "\n  NY = " + integer(header.counts[1]);
        if (_is3d) text += "\n  NZ = " + integer(header.counts[2]);
        // The total is shown when each count is fine by itself and their product alone is too
        // large.
        if (valid) text += "\n  " + integer(nodes) + " nodes, more than " + integer(GRID_MAX_NODES);
        return fail(text);
    }

    bool readLags(KvxHeader& header) {
        if (!find("KVX_LAGS")) return false;
        bool valid = true;
        for (int n = 0; n < dimensions(); ++n) {
            double lag = 0.0;
            const bool read = real(2 + n, lag);
            // A lag that cannot be read is shown as 0 in the message, and the loop goes on so that
            // the remaining lags are shown too.
            header.lags[static_cast<size_t>(n)] = read ? lag : 0.0;
            valid = valid && read && lag > 0.0;
        }
        if (valid) return true;
        std::string text = "Wrong value for KVX_LAGS:\n  LAGX = " + general(header.lags[0]) +
                           "\n  LAGY = " + general(header.lags[1]);
        if (_is3d) text += "\n LAGZ = " + general(header.lags[2]);
        return fail(text);
    }

    bool readOrder(KvxHeader& header) {
        if (!find("KVX_ORDER")) return false;
        std::array<std::string, 3> tokens;
        for (size_t n = 0; n < 3; ++n) {
            if (!_file.getColumnString(static_cast<int>(n) + 2, tokens[n])) {
                return fail("Wrong values for KVX_ORDER (All three axis must be defined even for 2D grids)");
            }
        }
        if (header.order.setTokens(tokens)) return true;
        return fail("Wrong value for KVX_ORDER:\n  #1 = " + tokens[0] + "\n  #2 = " + tokens[1] +
                    "\n  #3 = " + tokens[2]);
    }

    bool readVariables(KvxHeader& header) {
        int32_t count = 0;
        if (!find("KVX_NB_VARIABLES")) return false;
        if (!whole(2, count) || count < 1 || count > 3) return fail("Wrong value for KVX_NB_VARIABLES");
        for (int32_t k = 1; k <= count; ++k) {
            const std::string undefined = "KVX_UNDEFINED_" + integer(k);
            std::string text;
            // KVX_UNDEFINED_k is sought second because the field read next belongs to the key
            // found last. The variable's name has to be present but is not kept.
            if (!find("KVX_VARIABLE_" + integer(k)) || !find(undefined)) return false;
            if (!_file.getColumnString(2, text)) return fail("Wrong value for " + undefined);
            // The number of texts gathered here is also the number of values readValues expects on
            // each line.
            header.undefinedTexts.push_back(text);
        }
        return true;
    }

    InDataFile& _file;
    bool _is3d = false;
    std::string _error;
    std::string _unread;
};

// Reads one value line per node in the file's order, from the line after "KVX_VALUES", and nothing
// after the last node.
bool readValues(GridReal& grid, InDataFile& file, const KvxHeader& header) {
    // Counting the lines already passed makes faults give line numbers of the file, not of the
    // value section: after a header of 12 lines, the first value line is 13.
    GridTextScanner scanner(file, GridTextScanner::linesBefore(file, file.tellg()));
    const int64_t count =
        scanner.readNodeLines(grid, header.order, header.undefinedTexts.size(), header.undefinedTexts);
    // The result can be ignored because a word after the last node sets the fault tested next. A
    // short count skips this step, so it gets its own message below.
    if (scanner.fault().empty() && count == grid.node_count()) scanner.endsHere();
    if (!scanner.fault().empty()) {
        grid.set_last_error(INVALID_KVX + scanner.fault());
        return false;
    }
    if (count == grid.node_count()) return true;
    grid.set_last_error(INVALID_KVX + "Wrong number of values!\n" +
                        GridTextScanner::countMessage(count, grid.node_count()));
    return false;
}

}  // namespace

bool KvxGridFile::read(GridReal& grid, const std::string& path) {
    InDataFile file(path);
    return read(grid, file);
}

// The grid is left as it was, apart from its last error, if the header or the length test fails.
// Once initialised, it keeps its new shape and the nodes read so far even when a value line is
// refused.
bool KvxGridFile::read(GridReal& grid, InDataFile& file) {
    const std::string& path = file.getFileName();
    if (!file.good()) {
        grid.set_last_error("Cannot read grid file " + path);
        return false;
    }
    KvxHeader header;
    KvxHeaderReader reader(file);
    if (!reader.read(header)) {
        grid.set_last_error(reader.error());
        return false;
    }
    // readCounts has already held this product to GRID_MAX_NODES, so it cannot overflow.
    const int64_t nodes = static_cast<int64_t>(header.counts[0]) * header.counts[1] * header.counts[2];
    if (!GridTextScanner::fitsInFile(file, nodes)) {
        grid.set_last_error(INVALID_KVX + "Wrong number of values!\nThe file is too short for " +
                            integer(nodes) + " values.");
        return false;
    }
    const auto& [nx, ny, nz] = header.counts;
    const auto& [dx, dy, dz] = header.lags;
    const auto& [ox, oy, oz] = header.origin;
    if (header.is3d) {
        grid.init_3d(dx, dy, dz, nx, ny, nz, ox, oy, oz, UNDEFINED_REAL);
    } else {
        grid.init_2d(dx, dy, nx, ny, ox, oy, UNDEFINED_REAL);
    }
    // A 2D file's location is read as two values, so the height is set to 0.
    grid.set_location(header.location[0], header.location[1], header.is3d ? header.location[2] : 0.0);
    grid.set_rotation(header.rotation);
    grid.set_undefined_text(header.undefinedTexts.front());
    // The scanner turns the file's text for no value into UNDEFINED_REAL, so this has to be the
    // grid's undefined value whatever number the text spells.
    grid.set_undefined_value(UNDEFINED_REAL);
    return readValues(grid, file, header);
}

// The same order string goes into the header and to finish(), which keeps KVX_ORDER true to the
// value lines. It is parsed in finish(), after the header is written, and a bad one returns before
// the commit.
bool KvxGridFile::write(GridReal& grid, const std::string& path, Tracer* log, const std::string& order) {
    GridTextOutput output(grid, path);
    if (!output.open()) return false;
    const bool is3d = grid.is_3d();
    const auto third = [is3d](const std::string& text) { return is3d ? " " + text : std::string(); };
    const Point3D& location = grid.get_location();
    OutDataFile& file = output.file();
    file.writeLine(std::string("KVX_DIM ") + (is3d ? "3" : "2"));
    file.writeLine("KVX_VERSION 1");
    // Three values are written even for a 2D grid, where reading takes the first two.
    file.writeLine("KVX_LOCATION " + roundTrip(location.get_abscissa()) + " " +
                   roundTrip(location.get_ordinate()) + " " + roundTrip(location.get_z()));
    file.writeLine("KVX_ROTATION " + roundTrip(grid.get_rotation()));
    file.writeLine("KVX_ORIGIN " + roundTrip(grid.get_ox()) + " " + roundTrip(grid.get_oy()) +
                   third(roundTrip(grid.get_oz())));
    file.writeLine("KVX_NB_NODES " + integer(grid.get_nx()) + " " + integer(grid.get_ny()) +
                   third(integer(grid.get_nz())));
    file.writeLine("KVX_LAGS " + roundTrip(grid.get_dx()) + " " + roundTrip(grid.get_dy()) +
                   third(roundTrip(grid.get_dz())));
    file.writeLine("KVX_ORDER " + order);
    const std::vector<GridReal*>& variables = grid.get_variables();
    // The grid itself is variable 1, so the count is one more than its extra variables.
    file.writeLine("KVX_NB_VARIABLES " + integer(static_cast<int64_t>(variables.size()) + 1));
    file.writeLine("KVX_VARIABLE_1 " + grid.get_variable_name());
    file.writeLine("KVX_UNDEFINED_1 " + grid.get_undefined_text());
    for (size_t n = 0; n < variables.size(); ++n) {
        // Extra variables are numbered from 2, so variables[0] is KVX_VARIABLE_2, in the same
        // order as the values on each line.
        const std::string number = integer(static_cast<int64_t>(n) + 2);
        file.writeLine("KVX_VARIABLE_" + number + " " + variables[n]->get_variable_name());
        file.writeLine("KVX_UNDEFINED_" + number + " " + variables[n]->get_undefined_text());
    }
    file.writeLine("KVX_VALUES ");
    return output.finish(log, order);
}

}  // namespace ravol
