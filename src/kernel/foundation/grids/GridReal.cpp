/*
 * Stores one real value per node over the geometry of GridParams, in a single array where x runs
 * fastest, then y, then z. Stores go through a clamp to the accepted real range and widen cached
 * extremes that remember the node they came from. Other grids can be linked as variables, and
 * geometry changes and resets are passed on to them. Files are recognised by their format and
 * handed to the matching reader, and what was read is then checked against the input limits.
 * Failures return false and leave their reason in the last error.
 */
#include "kernel/foundation/grids/GridReal.h"

#include <algorithm>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/AsciiGridFile.h"
#include "kernel/foundation/grids/Cps3GridFile.h"
#include "kernel/foundation/grids/GridTextOutput.h"
#include "kernel/foundation/grids/GslibGridFile.h"
#include "kernel/foundation/grids/KvxGridFile.h"

namespace ravol {

namespace {

// Coverage warnings of one resampling stop after this many lines (and a "..." line).
constexpr int MAX_RESAMPLING_COVERAGE_WARNINGS = 10;
// Half the side of the block of source nodes searched around an uncovered node.
constexpr int64_t SEARCH_RADIUS = 2;
// Columns stored together by the z-fastest setter: 16 doubles, two cache lines of a level.
constexpr int32_t Z_FASTEST_COLUMNS = 16;

std::string pointText(int64_t i, int64_t j) {
    return Point2D(static_cast<double>(i), static_cast<double>(j)).to_string();
}

}  // namespace

GridReal::GridReal(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, double fill)
    : GridParams(dx, dy, nx, ny, ox, oy) {
    GridReal::fill(fill);
}

GridReal::GridReal(const GridParams& geometry) : GridParams(geometry) {
    GridReal::fill(UNDEFINED_REAL);
}

GridReal::GridReal(const GridReal& other)
    : GridParams(other), _values(other._values), _extremes(other._extremes), _lastError(other._lastError) {}

// Linked variables are not taken over from the other grid, and those of this grid are unlinked
// without being changed.
GridReal& GridReal::operator=(const GridReal& other) {
    if (this == &other) return *this;
    GridParams::operator=(other);
    _values = other._values;
    _extremes = other._extremes;
    _variableName = other._variableName;
    _undefinedText = other._undefinedText;
    _undefinedValue = other._undefinedValue;
    _lastError = other._lastError;
    _variables.clear();
    return *this;
}

// The linked grids are reset as well, before they are unlinked, so whoever holds one of them finds
// it emptied.
void GridReal::reset() {
    GridParams::reset();
    reset_caches();
    _values.clear();
    _variableName = "Var";
    _undefinedText = "NA";
    _undefinedValue = UNDEFINED_REAL;
    _lastError.clear();
    for (GridReal* variable : _variables) variable->reset();
    _variables.clear();
}

// The old values are lost: each node of the new geometry becomes undefined, here and in the linked
// grids, which pass the change on to their own variables.
void GridReal::set_geometry(const GridParams& geometry) {
    GridParams::set_geometry(geometry);
    reset_caches();
    _values.assign(static_cast<size_t>(node_count()), UNDEFINED_REAL);
    for (GridReal* variable : _variables) variable->set_geometry(geometry);
}

void GridReal::init_3d(double dx, double dy, double dz, int32_t nx, int32_t ny, int32_t nz, double ox,
                       double oy, double oz, double fill) {
    set_3d(dx, dy, dz, nx, ny, nz, ox, oy, oz);
    follow_geometry(fill);
}

void GridReal::init_2d(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, double fill) {
    set_2d(dx, dy, nx, ny, ox, oy);
    follow_geometry(fill);
}

// Called once the new counts are set, since the storage is sized from them. A linked grid first
// takes the geometry, which leaves it undefined, and is then filled with the same value.
void GridReal::follow_geometry(double fill) {
    reset_caches();
    GridReal::fill(fill);
    for (GridReal* variable : _variables) {
        variable->set_geometry(*this);
        variable->fill(fill);
    }
}

// With clamp, the value is brought to the nearest bound and the result is always true; without it,
// an outside value is left alone and refused. The undefined value is let through first, so that
// clamping cannot turn it into an ordinary number.
bool GridReal::check_range(double& value, bool clamp) const {
    if (value == UNDEFINED_REAL) return true;
    if (value < MP_MIN_REAL_VALUE) {
        if (!clamp) return false;
        value = MP_MIN_REAL_VALUE;
    } else if (value > MP_MAX_REAL_VALUE) {
        if (!clamp) return false;
        value = MP_MAX_REAL_VALUE;
    }
    return true;
}

void GridReal::fill(double value) {
    check_range(value, true);
    _values.assign(static_cast<size_t>(node_count()), value);
    // Every node holds the same value: only the first store, node (0, 0, 0), can move the caches.
    if (!_values.empty()) widen_caches(value, 0, 0);
}

// The outer index runs along x and the inner one along y: rows[i][j] goes to node (i, j). The
// first row fixes the count along y. A later row of another length stops the copy, with the new
// counts already in place and the nodes from that row on at zero.
void GridReal::set_values_2d(const std::vector<std::vector<double>>& rows) {
    // An empty input changes nothing, so that the counts and the values never disagree.
    if (rows.empty() || rows.front().empty() || rows.size() > INT32_MAX || rows.front().size() > INT32_MAX) {
        _lastError = "Wrong 2D array size";
        return;
    }
    _nz = 1;
    _nx = static_cast<int32_t>(rows.size());
    _ny = static_cast<int32_t>(rows.front().size());
    _values.assign(static_cast<size_t>(node_count()), 0.0);
    for (int32_t i = 0; i < _nx; ++i) {
        const std::vector<double>& row = rows[static_cast<size_t>(i)];
        if (row.size() != static_cast<size_t>(_ny)) {
            _lastError = "Wrong 2D array size";
            return;
        }
        for (int32_t j = 0; j < _ny; ++j) set_value(i, j, 0, row[static_cast<size_t>(j)]);
    }
}

// Takes the values level by level, and in a level one column of constant x after the other. The
// size must match the node count exactly, otherwise an exception is thrown before anything
// changes.
void GridReal::set_values_y_fastest(int64_t size, const double* values) {
    if (!(size == node_count()))
        throw KernelException::invariant("size == _nx * _ny * _nz", __FILE__, __LINE__);
    _values.resize(static_cast<size_t>(size));
    int64_t n = 0;
    for (int32_t k = 0; k < _nz; ++k)
        for (int32_t i = 0; i < _nx; ++i)
            for (int32_t j = 0; j < _ny; ++j) set_value(i, j, k, values[n++]);
}

template <typename T>
void GridReal::set_values_z_fastest(int64_t size, const T* values) {
    if (!(size == node_count()))
        throw KernelException::invariant("size == _nx * _ny * _nz", __FILE__, __LINE__);
    _values.resize(static_cast<size_t>(size));
    if (_values.empty()) return;
    // Finds the value of a node in the given order and clamps it. With 4 by 3 by 2 nodes, node (1,
    // 2, 1) is read at (1 * 3 + 2) * 2 + 1 = 11 and stored at 1 + 4 * (2 + 3 * 1) = 21.
    const auto given = [&](int32_t i, int32_t j, int32_t k) {
        auto value = static_cast<double>(values[(static_cast<int64_t>(i) * _ny + j) * _nz + k]);
        check_range(value, true);
        return value;
    };
    // One row along y a step of the pool, a few columns at a time along x, so that each level is stored
    // along the array, not one node a level.
    ThreadPool::shared().forEach(static_cast<size_t>(_ny), [&](size_t row) {
        const auto j = static_cast<int32_t>(row);
        for (int32_t i0 = 0; i0 < _nx; i0 += Z_FASTEST_COLUMNS) {
            const int32_t i1 = std::min(_nx, i0 + Z_FASTEST_COLUMNS);
            for (int32_t k = 0; k < _nz; ++k) {
                for (int32_t i = i0; i < i1; ++i) _values[index_of(i, j, k)] = given(i, j, k);
            }
        }
    });
    // The caches take the values in the order given, as one store after the other would: each column
    // along x gathers its extremes on the pool, and they are taken here in order.
    std::vector<Extremes> columns(static_cast<size_t>(_nx));
    ThreadPool::shared().forEach(columns.size(), [&](size_t column) {
        const auto i = static_cast<int32_t>(column);
        for (int32_t j = 0; j < _ny; ++j)
            for (int32_t k = 0; k < _nz; ++k) columns[column].widen(given(i, j, k), i, j);
    });
    // Taken one after the other on the calling thread, in increasing x. With equal extremes the
    // earliest node is then kept, whatever order the pool finished in.
    for (const Extremes& column : columns) _extremes.widen(column);
}

template void GridReal::set_values_z_fastest<double>(int64_t, const double*);
template void GridReal::set_values_z_fastest<uint8_t>(int64_t, const uint8_t*);
template void GridReal::set_values_z_fastest<int32_t>(int64_t, const int32_t*);

// The array must have room for node_count() values. The count is set only on success; after a
// failure it keeps its old value while part of the array may already be written.
bool GridReal::get_values_y_fastest(int64_t& count, double* values) const {
    int64_t n = 0;
    for (int32_t k = 0; k < _nz; ++k)
        for (int32_t i = 0; i < _nx; ++i)
            for (int32_t j = 0; j < _ny; ++j)
                if (!get_value(i, j, k, values[n++])) return false;
    count = n;
    return true;
}

void GridReal::add_constant(double constant) {
    for (double& value : _values) value += constant;
}

// Only the pointer is kept, so the other grid must stay alive as long as it is linked. Horizontal
// geometry must match, but location, rotation and levels are not compared.
bool GridReal::add_variable(GridReal* other) {
    if (other == nullptr || !isCompatibleWith(*other, false, false)) return false;
    // A grid reaching back to this one would make the geometry changes recurse for ever.
    if (other->reaches(this)) return false;
    _variables.push_back(other);
    return true;
}

// Follows the links downwards from this grid, itself included, which is why a grid cannot be added
// to itself. The search ends because add_variable never lets a cycle form.
bool GridReal::reaches(const GridReal* target) const {
    if (this == target) return true;
    return std::any_of(_variables.begin(), _variables.end(),
                       [target](const GridReal* variable) { return variable->reaches(target); });
}

// Any count of zero or less gives zero nodes. The first factor is widened so that the product is
// formed in 64 bits.
int64_t GridReal::node_count() const {
    if (_nx <= 0 || _ny <= 0 || _nz <= 0) return 0;
    return static_cast<int64_t>(_nx) * _ny * _nz;
}

// Values already stored are kept in place and only added nodes become undefined.
void GridReal::ensure_storage() {
    _values.resize(static_cast<size_t>(node_count()), UNDEFINED_REAL);
}

// The counts can be set through GridParams without any storage following, so the array size is
// tested too. The signs are tested first because index_of casts to unsigned, where -1 would become
// a huge index.
bool GridReal::in_range(int32_t i, int32_t j, int32_t k) const {
    return i >= 0 && i < _nx && j >= 0 && j < _ny && k >= 0 && k < _nz && index_of(i, j, k) < _values.size();
}

size_t GridReal::index_of(int32_t i, int32_t j, int32_t k) const {
    return static_cast<size_t>(i) +
           static_cast<size_t>(_nx) * (static_cast<size_t>(j) + static_cast<size_t>(_ny) * k);
}

std::string GridReal::range_message(int32_t i, int32_t j) const {
    using NumberText::integer;
    return "Indexes [" + integer(i) + "," + integer(j) + "] out of range [" + integer(_nx) + "," +
           integer(_ny) + "]";
}

// The result is undefined whenever false is returned. A failed read writes the last error even on
// a const grid, so out-of-range reads from several threads are not independent.
bool GridReal::get_value(int32_t i, int32_t j, int32_t k, double& value) const {
    value = UNDEFINED_REAL;
    if (!in_range(i, j, k)) {
        using NumberText::integer;
        _lastError = "Indexes [" + integer(i) + "," + integer(j) + "," + integer(k) + "] out of range [" +
                     integer(_nx) + "," + integer(_ny) + "," + integer(_nz) + "]";
        return false;
    }
    value = _values[index_of(i, j, k)];
    return true;
}

bool GridReal::get_value_2d(int32_t i, int32_t j, double& value) const {
    value = UNDEFINED_REAL;
    if (!in_range(i, j, 0)) {
        _lastError = range_message(i, j);
        return false;
    }
    value = _values[index_of(i, j, 0)];
    return true;
}

// Testing the first and the last level covers those between, since the index grows with k. With no
// level at all, the last one is -1 and the call fails.
bool GridReal::get_column(int32_t i, int32_t j, std::vector<double>& column) const {
    column.clear();
    if (!in_range(i, j, 0) || !in_range(i, j, _nz - 1)) {
        _lastError = range_message(i, j);
        return false;
    }
    for (int32_t k = 0; k < _nz; ++k) column.push_back(_values[index_of(i, j, k)]);
    return true;
}

// An index outside the grid is passed to get_value, which writes the message and returns false.
bool GridReal::set_value(int32_t i, int32_t j, int32_t k, double value) {
    if (!in_range(i, j, k)) {
        double ignored = 0.0;
        return get_value(i, j, k, ignored);
    }
    check_range(value, true);
    _values[index_of(i, j, k)] = value;
    widen_caches(value, i, j);
    return true;
}

// Despite taking two indices, it stores the value on each level of the column. The extremes are
// widened once, as they keep only i and j.
bool GridReal::set_value_2d(int32_t i, int32_t j, double value) {
    if (!in_range(i, j, 0) || !in_range(i, j, _nz - 1)) {
        _lastError = range_message(i, j);
        return false;
    }
    check_range(value, true);
    for (int32_t k = 0; k < _nz; ++k) _values[index_of(i, j, k)] = value;
    widen_caches(value, i, j);
    return true;
}

// Strict comparisons make the first node to reach an extreme the one remembered. Nothing narrows
// here: storing 3 over a node that held the maximum 8 leaves the maximum at 8.
void GridReal::Extremes::widen(double value, int32_t i, int32_t j) {
    if (value == UNDEFINED_REAL) return;
    if (value < min) {
        min = value;
        minI = i;
        minJ = j;
    }
    if (value > max) {
        max = value;
        maxI = i;
        maxJ = j;
    }
}

void GridReal::Extremes::widen(const Extremes& later) {
    // Ties keep the earlier store, as one store after the other would.
    if (later.min < min) {
        min = later.min;
        minI = later.minI;
        minJ = later.minJ;
    }
    if (later.max > max) {
        max = later.max;
        maxI = later.maxI;
        maxJ = later.maxJ;
    }
}

// Undefined nodes count neither in the sum nor in the divisor, and a grid without a defined node
// has an undefined mean.
double GridReal::mean() const {
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t k = 0; k < _nz; ++k)
        for (int32_t i = 0; i < _nx; ++i)
            for (int32_t j = 0; j < _ny; ++j) {
                double value = UNDEFINED_REAL;
                if (get_value(i, j, k, value) && value != UNDEFINED_REAL) {
                    sum += value;
                    ++count;
                }
            }
    return count > 0 ? sum / static_cast<double>(count) : UNDEFINED_REAL;
}

// Resamples a 2-D source onto the nodes of this grid. Each node goes to world coordinates and then
// to the nearest source node; if that one is outside or undefined, a block around it is searched.
// A node that still has no value is logged as an error. In strict mode this also ends the call,
// with the nodes done so far already changed; otherwise the node is stored as undefined.
bool GridReal::migrate(const GridReal& source, bool strict, bool verbose, Tracer* log) {
    if (is_3d() || source.is_3d()) {
        _lastError = "GridReal::migrate: This method is not available for 3D grids";
        return false;
    }
    const bool logging = verbose && log != nullptr;
    int uncovered = 0;
    for (int32_t i = 0; i < _nx; ++i) {
        for (int32_t j = 0; j < _ny; ++j) {
            double value = UNDEFINED_REAL;
            Point2D q = index_to_world(i, j);
            // Rounded, so that the test below and the lookup agree on one whole source node.
            source.world_to_index(q, true);
            // Far outside the source the indices saturate; the search below works in 64 bits.
            const int64_t fi = NumericCast::saturateToInt32(q.get_abscissa());
            const int64_t fj = NumericCast::saturateToInt32(q.get_ordinate());
            if (source.is_inside_nodes(q)) {
                source.get_value_2d(static_cast<int32_t>(fi), static_cast<int32_t>(fj), value);
            } else {
                if (logging && uncovered < MAX_RESAMPLING_COVERAGE_WARNINGS) {
                    log->warning("Domain at {" + pointText(i, j) +
                                 "} not fully covered by Imported Surface at {" + pointText(fi, fj) + "}");
                } else if (logging && uncovered == MAX_RESAMPLING_COVERAGE_WARNINGS) {
                    log->warning("...");
                }
                ++uncovered;
            }
            // The first defined value wins, in increasing a and then b, not the nearest one.
            // Around index 7 the candidates run from 5 to 9. A node that already has its value
            // skips both loops, as the condition fails at once.
            for (int64_t a = fi - SEARCH_RADIUS; value == UNDEFINED_REAL && a <= fi + SEARCH_RADIUS; ++a) {
                for (int64_t b = fj - SEARCH_RADIUS; value == UNDEFINED_REAL && b <= fj + SEARCH_RADIUS;
                     ++b) {
                    if (a < 0 || a >= source._nx || b < 0 || b >= source._ny) continue;
                    source.get_value_2d(static_cast<int32_t>(a), static_cast<int32_t>(b), value);
                }
            }
            if (value == UNDEFINED_REAL) {
                const std::string message =
                    "At location {" + pointText(i, j) + "} the grid value is not defined!";
                if (logging) log->error(message);
                if (strict) {
                    _lastError = message;
                    return false;
                }
            }
            set_value_2d(i, j, value);
        }
    }
    return true;
}

bool GridReal::isRegularFile(const std::string& path) const {
    const std::string refusal = nonRegularFileRefusal(path);
    if (!refusal.empty()) _lastError = refusal;
    return refusal.empty();
}

// The kind of file is tested before it is opened for reading, and the limits are tested last
// because they need the geometry just read. A grid refused for its limits still holds what was
// read.
bool GridReal::read_file(const std::string& path) {
    if (!isRegularFile(path)) return false;
    return read_by_format(path) && check_input(path);
}

bool GridReal::read_kvx_file(const std::string& path) {
    return isRegularFile(path) && read_kvx(path) && check_input(path);
}

// Works on a file the caller already holds, so the test for a regular file is not repeated; the
// limits are still checked.
bool GridReal::read_kvx_file(InDataFile& file) {
    return KvxGridFile::read(*this, file) && check_input(file.getFileName());
}

bool GridReal::check_input(const std::string& path) const {
    const std::string error = checkLimits();
    if (error.empty()) return true;
    _lastError = "Invalid grid file " + path + ": " + error;
    return false;
}

// The plain ASCII reader is the fallback for formats without a case of their own, so a format
// added to the enumeration needs one here.
bool GridReal::read_by_format(const std::string& path) {
    switch (detect_format(path)) {
        case GRID_FORMAT_KVX:
            return read_kvx(path);
        case GRID_FORMAT_GSLIB:
            return read_gslib(path);
        case GRID_FORMAT_CPS3:
            return read_cps3(path);
        case GRID_FORMAT_GRDECL:
            _lastError = "GRDECL grid format is not supported while reading files!";
            return false;
        case GRID_FORMAT_UNDEFINED:
            _lastError = "Unknown grid format in file " + path + ": " + unknown_grid_format_reason(path);
            return false;
        default:
            return read_ascii(path);
    }
}

// The cell order is used by the KVX writer only; the GSLIB and ASCII writers do not receive it. A
// format without its own case, the undefined one included, is written as plain ASCII.
bool GridReal::write_file(const std::string& path, Tracer* log, GridFormat format, const std::string& order) {
    if (!isRegularFile(path)) return false;
    switch (format) {
        case GRID_FORMAT_KVX:
            return write_kvx(path, log, order);
        case GRID_FORMAT_GSLIB:
            return write_gslib(path, log);
        case GRID_FORMAT_CPS3:
            _lastError = "Cannot export CPS3 file format yet!";
            return false;
        case GRID_FORMAT_GRDECL:
            return write_grdecl(log);
        default:
            return write_ascii(path, log);
    }
}

// The refusal goes to the log, when there is one, and not to the last error.
bool GridReal::write_grdecl(Tracer* log) {
    if (log != nullptr) log->error("Writing GRDECL not supported yet!");
    return false;
}

bool GridReal::read_kvx(const std::string& path) {
    return KvxGridFile::read(*this, path);
}

bool GridReal::write_kvx(const std::string& path, Tracer* log, const std::string& order) {
    return KvxGridFile::write(*this, path, log, order);
}

bool GridReal::read_gslib(const std::string& path) {
    return GslibGridFile::read(*this, path);
}

bool GridReal::write_gslib(const std::string& path, Tracer* log) {
    return GslibGridFile::write(*this, path, log);
}

bool GridReal::read_ascii(const std::string& path) {
    return AsciiGridFile::read(*this, path);
}

bool GridReal::write_ascii(const std::string& path, Tracer* log) {
    return AsciiGridFile::write(*this, path, log);
}

bool GridReal::read_cps3(const std::string& path) {
    return Cps3GridFile::read(*this, path);
}

bool GridReal::write_values(std::ostream& out, Tracer* log, const std::string& order) {
    return GridTextOutput::writeValues(*this, out, log, order);
}

}  // namespace ravol
