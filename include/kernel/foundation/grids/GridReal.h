#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/foundation/base/DefaultInitAllocator.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

class InDataFile;
class Tracer;

/// A grid of real values, one per node of its geometry (a surface or a 3-D block), read from and
/// written to the grid file formats (KVX, GSLIB, CPS-3, plain ASCII). 1e30 marks an undefined node.
/// Values are stored i fastest, then j, then k. The minimum and maximum caches bound every defined
/// value stored since the last reset (they only widen). Extra variables are other grids of the same
/// horizontal geometry written beside this one; they are not owned.
/// Invariant: after any operation that sets a geometry, the grid holds nx * ny * nz values.
class GridReal : public GridParams {
public:
    GridReal() = default;
    /// A 2-D grid with every node set to `fill`.
    GridReal(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, double fill);
    /// The geometry copied, every node undefined.
    explicit GridReal(const GridParams& geometry);
    /// Geometry, values, caches and last error; the name, undefined text and value are the defaults
    /// and there is no extra variable.
    GridReal(const GridReal& other);
    /// Everything but the extra variables, whose list is emptied.
    GridReal& operator=(const GridReal& other);
    ~GridReal() override = default;

    /// Default geometry, no value, default name and undefined marks; resets every extra variable.
    void reset() override;
    /// Takes the geometry (location and rotation included), every node undefined; extra variables follow.
    void set_geometry(const GridParams& geometry) override;
    virtual void init_3d(double dx, double dy, double dz, int32_t nx, int32_t ny, int32_t nz, double ox,
                         double oy, double oz, double fill);
    virtual void init_2d(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, double fill);
    /// 1e30 passes; beyond +-1e30 the value is clamped (with `clamp`) or refused; anything else passes.
    virtual bool check_range(double& value, bool clamp) const;
    /// Every node set to `value`; the caches are not reset.
    virtual void fill(double value);
    /// rows[i][j] is node (i, j); nz becomes 1, nx the number of rows and ny the length of the first row.
    virtual void set_values_2d(const std::vector<std::vector<double>>& rows);
    /// `size` values, k slowest, then i, then j fastest; `size` must be the number of nodes.
    virtual void set_values_y_fastest(int64_t size, const double* values);
    /// `size` values, i slowest, then j, then k fastest, each taken as a double (double, uint8_t and
    /// int32_t values). Every node is stored, on the thread pool: a geometry set through the plain
    /// setters needs no fill before.
    template <typename T>
    void set_values_z_fastest(int64_t size, const T* values);
    /// Adds `constant` to every node, undefined ones included; the caches are not updated.
    virtual void add_constant(double constant);
    /// Fills this 2-D grid from the 2-D grid `source` through the world frame. Nodes outside the source,
    /// or whose source node is undefined, take the first defined value of the 5 x 5 source nodes around.
    /// With `strict`, a node left undefined fails the call; with `verbose`, `log` receives the warnings.
    virtual bool migrate(const GridReal& source, bool strict, bool verbose, Tracer* log);
    virtual bool get_value(int32_t i, int32_t j, int32_t k, double& value) const;
    /// The nz values of column (i, j), from k = 0 upward.
    virtual bool get_column(int32_t i, int32_t j, std::vector<double>& column) const;
    virtual bool get_value_2d(int32_t i, int32_t j, double& value) const;
    /// Every node, k slowest, then i, then j fastest, into `values` (nx * ny * nz of them).
    virtual bool get_values_y_fastest(int64_t& count, double* values) const;
    virtual bool set_value(int32_t i, int32_t j, int32_t k, double value);
    /// Stores the value in every layer of column (i, j).
    virtual bool set_value_2d(int32_t i, int32_t j, double value);
    /// Writes the grid and its extra variables; `order` (a cell-order string) serves KVX only and
    /// `log` receives the progress of the value lines.
    virtual bool write_file(const std::string& path, Tracer* log, GridFormat format,
                            const std::string& order);
    /// Detects the file's format and reads it. GSLIB and plain ASCII fill the present geometry.
    virtual bool read_file(const std::string& path);
    /// Reads a file already known to be KVX, with the checks of `read_file`: a caller that has
    /// checked the format does not scan the file for it again.
    bool read_kvx_file(const std::string& path);
    /// The same from a file already opened (or taken), which must be KVX.
    bool read_kvx_file(InDataFile& file);

    /// Appends a grid of the same horizontal geometry (lags, counts, origin) to the extra variables.
    bool add_variable(GridReal* other);
    const std::vector<GridReal*>& get_variables() const { return _variables; }
    /// Mean of the defined values; 1e30 when there is none.
    double mean() const;
    bool has_values() const { return !_values.empty(); }

    static GridFormat detect_format(const std::string& path) { return detect_grid_format(path); }

    /// Reads the file in its own format, without the checks of `read_file`.
    bool read_by_format(const std::string& path);
    /// True when the geometry read from `path` is within the limits of grid input (the readers check
    /// the values); otherwise sets the last error, naming the file, the field and the value.
    bool check_input(const std::string& path) const;
    bool read_kvx(const std::string& path);
    bool write_kvx(const std::string& path, Tracer* log, const std::string& order);
    bool read_gslib(const std::string& path);
    bool write_gslib(const std::string& path, Tracer* log);
    bool read_ascii(const std::string& path);
    bool write_ascii(const std::string& path, Tracer* log);
    bool read_cps3(const std::string& path);
    /// The value lines in `order`, reporting one progress step per index of the slowest axis.
    bool write_values(std::ostream& out, Tracer* log, const std::string& order);
    /// GRDECL cannot be written: logs the refusal and fails.
    bool write_grdecl(Tracer* log);

    double get_min() const { return _extremes.min; }
    double get_max() const { return _extremes.max; }
    int32_t get_min_i() const { return _extremes.minI; }
    int32_t get_min_j() const { return _extremes.minJ; }
    int32_t get_max_i() const { return _extremes.maxI; }
    int32_t get_max_j() const { return _extremes.maxJ; }

    const std::string& get_variable_name() const { return _variableName; }
    void set_variable_name(const std::string& name) { _variableName = name; }
    const std::string& get_undefined_text() const { return _undefinedText; }
    void set_undefined_text(const std::string& text) { _undefinedText = text; }
    double get_undefined_value() const { return _undefinedValue; }
    void set_undefined_value(double value) { _undefinedValue = value; }
    const std::string& get_last_error() const { return _lastError; }
    void set_last_error(const std::string& text) const { _lastError = text; }

    /// nx * ny * nz, 0 when a count is not positive.
    int64_t node_count() const;
    /// (nx, ny, nz).
    std::array<int32_t, 3> node_counts() const { return {_nx, _ny, _nz}; }
    /// Gives the value array one value per node, new nodes undefined (readers filling a geometry set
    /// through the plain geometry setters).
    void ensure_storage();

private:
    bool in_range(int32_t i, int32_t j, int32_t k) const;
    size_t index_of(int32_t i, int32_t j, int32_t k) const;
    /// The smallest and the largest value stored, each with the column (i, j) of its first store.
    struct Extremes {
        double min = UNDEFINED_REAL;
        double max = -UNDEFINED_REAL;
        int32_t minI = INT_MAX;
        int32_t minJ = INT_MAX;
        int32_t maxI = INT_MAX;
        int32_t maxJ = INT_MAX;

        /// Takes a store of `value` at column (i, j); an undefined value changes nothing.
        void widen(double value, int32_t i, int32_t j);
        /// Takes the extremes of stores that came after those already taken.
        void widen(const Extremes& later);
    };

    void reset_caches() { _extremes = Extremes{}; }
    void widen_caches(double value, int32_t i, int32_t j) { _extremes.widen(value, i, j); }
    void follow_geometry(double fill);
    std::string range_message(int32_t i, int32_t j) const;
    bool reaches(const GridReal* target) const;
    /// False, with the reason as the last error, when `path` names something else than a regular file.
    bool isRegularFile(const std::string& path) const;

    // Grown without a value only by the setters that store every node, so new nodes are left unset and a
    // block's pages are first touched where the z-fastest setter stores them, on the pool.
    std::vector<double, DefaultInitAllocator<double>> _values;
    Extremes _extremes;
    std::vector<GridReal*> _variables;
    std::string _variableName = "Var";
    std::string _undefinedText = "NA";
    double _undefinedValue = UNDEFINED_REAL;
    mutable std::string _lastError;
};

}  // namespace ravol
