/*
 * Holds the small steps from which surface loads and saves are put together: format test, read,
 * error report, resampling, range check and write. The functions keep no state between calls; some
 * report through the tracer they are given, while the content and geometry tests hand back a text
 * for the caller to report. The scan in range underlies the elevation check and both content
 * tests, and is where undefined nodes are left out.
 */
#include "kernel/engine/SurfaceSteps.h"

#include <algorithm>
#include <fstream>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/GridTextScanner.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

bool SurfaceSteps::isKvx(const std::string& path, const std::string& error, Tracer& tracer) {
    // Tested first, so that detect_format is not called on a refused path. The refusal text then
    // takes the place of the caller's message.
    const std::string refusal = nonRegularFileRefusal(path);
    if (refusal.empty() && GridReal::detect_format(path) == GRID_FORMAT_KVX) return true;
    tracer.error(refusal.empty() ? error : refusal);
    return false;
}

bool SurfaceSteps::read(GridReal& grid, const std::string& path, const std::string& error, Tracer& tracer) {
    bool ok = grid.read_file(path);
    // A format without geometry read into a grid without one gives no node at all.
    if (ok && !grid.has_values()) {
        grid.set_last_error("The file gives no grid geometry");
        ok = false;
    }
    return reportRead(ok, grid, path, error, tracer);
}

// `ok` is the outcome of an operation already done on `grid`. Call this before the grid is used
// again, as the message takes the grid's last error.
bool SurfaceSteps::reportRead(bool ok, const GridReal& grid, const std::string& path,
                              const std::string& error, Tracer& tracer) {
    if (ok) return true;
    tracer.error(error + path + ":\n" + grid.get_last_error());
    return false;
}

std::string SurfaceSteps::withMean(const std::string& text, const GridReal& grid) {
    return text + " (mean=" + NumberText::general(grid.mean(), 6) + ")";
}

std::string SurfaceSteps::withValue(const std::string& text, double value) {
    return text + " (val=" + NumberText::general(value, 6) + ")";
}

bool SurfaceSteps::resample(GridReal& kept, const Domain& domain, const GridReal& source, Tracer& tracer) {
    // Resampling a surface onto itself would first wipe its own values.
    if (&kept == &source) {
        const GridReal copy(source);
        // Goes one level deep, since the copy has a different address from kept.
        return resample(kept, domain, copy, tracer);
    }
    // From here the former content of kept is gone even if migrate fails, which is why
    // takeErosiveSurface and takeFlattening clear the surface on false.
    kept.set_geometry(domain.getGridParams());
    return kept.migrate(source, true, true, &tracer);
}

bool SurfaceSteps::write(GridReal& grid, const std::string& name, const std::string& path, GridFormat format,
                         const std::string& order, const std::string& error, Tracer& tracer) {
    grid.set_variable_name(name);
    // Tested before write_file, so a refused path is not written to. Either failure also ends with
    // the general message below.
    const std::string refusal = nonRegularFileRefusal(path);
    if (!refusal.empty())
        tracer.error(refusal);
    else if (grid.write_file(path, &tracer, format, order))
        return true;
    tracer.error(error + path);
    return false;
}

bool SurfaceSteps::isWithinElevations(const GridReal& surface, const std::string& what, Tracer& tracer) {
    double minimum = 0.0;
    double maximum = 0.0;
    // A grid without a defined value passes; loads that need one test for it separately. Checking
    // the two extremes is enough, as the other values lie between them.
    if (!range(surface, minimum, maximum)) return true;
    using InputLimits::ELEVATION;
    const std::string error = InputLimits::firstRefusal({{"lowest value", minimum, -ELEVATION, ELEVATION},
                                                         {"highest value", maximum, -ELEVATION, ELEVATION}});
    if (error.empty()) return true;
    tracer.error(what + ": " + error);
    return false;
}

bool SurfaceSteps::takeGeometry(GridReal& grid, const std::string& path, const GridParams& geometry,
                                std::string& error) {
    const GridFormat format = GridReal::detect_format(path);
    // Other formats return true with the grid left as it was; only these two are given the
    // domain's geometry.
    if (format != GRID_FORMAT_GSLIB && format != GRID_FORMAT_ASCII) return true;
    // Widened before multiplying: 50000 x 50000 nodes make 2.5e9, more than a 32-bit integer
    // holds.
    const int64_t nodes = int64_t{geometry.get_nx()} * geometry.get_ny();
    const int64_t count = valueCount(path, format);
    // The match must be exact: for a domain of 100 x 50 nodes, a file with 4999 values is refused.
    if (count != nodes) {
        error = "The file gives no grid geometry and holds " + NumberText::integer(count) +
                " values where the domain has " + NumberText::integer(geometry.get_nx()) + " x " +
                NumberText::integer(geometry.get_ny()) + " = " + NumberText::integer(nodes) + " nodes";
        return false;
    }
    grid.set_geometry(geometry);
    return true;
}

// An empty result means that at least one node has a value.
std::string SurfaceSteps::noErodibility(const GridReal& map) {
    double minimum = 0.0;
    double maximum = 0.0;
    if (range(map, minimum, maximum)) return "";
    return std::string(EVERY_VALUE_UNDEFINED) + ": it gives no column an erodibility";
}

std::string SurfaceSteps::noValueOver(const GridReal& surface, const GridParams& geometry) {
    double minimum = 0.0;
    double maximum = 0.0;
    if (!range(surface, minimum, maximum))
        return std::string(EVERY_VALUE_UNDEFINED) + ": it limits no column of the domain";
    // Resampling onto the domain's nodes shows whether the surface gives a value to any of them. A
    // migrate that fails also returns the empty text, so only a completed transfer without a
    // single value counts as lying outside.
    GridReal probe;
    probe.set_geometry(geometry);
    // Not strict: a node the surface does not reach is left undefined.
    if (!probe.migrate(surface, false, false, nullptr) || range(probe, minimum, maximum)) return "";
    return "The grid lies wholly outside the domain: it limits no column of it";
}

int64_t SurfaceSteps::valueCount(const std::string& path, GridFormat format) {
    std::ifstream in(path, std::ios::binary);
    GridTextScanner scanner(in);
    std::string word;
    if (format == GRID_FORMAT_GSLIB) {
        // Title, count of variables, then one name a line.
        int64_t variables = 0;
        if (!scanner.nextLineFirstWord(word) || !scanner.nextLineFirstWord(word)) return 0;
        double value = 0.0;
        // The bounds come before the cast, since converting a double beyond the range of int64_t
        // is undefined behaviour. A count outside them leaves variables at 0, and no name line is
        // skipped.
        if (GridTextScanner::parseValue(word, value) && value >= 1.0 && value <= 1e6)
            variables = static_cast<int64_t>(value);
        for (int64_t n = 0; n < variables && scanner.nextLineFirstWord(word); ++n) {
        }
    }
    // A GSLIB file gives one line per node, an ASCII file its values in any layout.
    int64_t count = 0;
    // After a header of title, 2 and two names, 5000 further lines with content count as 5000,
    // however many columns each has.
    if (format == GRID_FORMAT_GSLIB) {
        while (scanner.nextLineFirstWord(word)) count += word.empty() ? 0 : 1;
    } else {
        while (scanner.nextWord(word)) ++count;
    }
    return count;
}

bool SurfaceSteps::range(const GridReal& grid, double& minimum, double& maximum) {
    // The seeds rely on UNDEFINED_REAL lying above any defined value and its negative below.
    // Values 3, undefined and 7 give 3, 7 and true; with no defined value the seeds remain and the
    // result is false.
    minimum = UNDEFINED_REAL;
    maximum = -UNDEFINED_REAL;
    const auto counts = grid.node_counts();
    for (int32_t k = 0; k < counts[2]; ++k) {
        for (int32_t j = 0; j < counts[1]; ++j) {
            for (int32_t i = 0; i < counts[0]; ++i) {
                double value = UNDEFINED_REAL;
                if (!grid.get_value(i, j, k, value) || value == UNDEFINED_REAL) continue;
                minimum = std::min(minimum, value);
                maximum = std::max(maximum, value);
            }
        }
    }
    return minimum != UNDEFINED_REAL;
}

}  // namespace ravol
