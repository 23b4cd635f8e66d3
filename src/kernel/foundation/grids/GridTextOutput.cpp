#include "kernel/foundation/grids/GridTextOutput.h"

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

namespace {

void appendValue(const GridReal& grid, double value, std::string& line) {
    line += value == grid.get_undefined_value() ? grid.get_undefined_text() : NumberText::general(value);
}

}  // namespace

GridTextOutput::GridTextOutput(GridReal& grid, const std::string& path)
    : _grid(grid), _path(path), _replacement(path), _file(_replacement.tempPath()) {}

bool GridTextOutput::open() {
    if (_file.good()) return true;
    _grid.set_last_error("Cannot write grid file " + _path);
    return false;
}

bool GridTextOutput::finish(Tracer* log, const std::string& order) {
    if (!writeValues(_grid, _file, log, order)) return false;
    _file.close();
    if (_file.fail() || !_replacement.commit()) {
        _grid.set_last_error("Cannot write grid file " + _path);
        return false;
    }
    return true;
}

bool GridTextOutput::writeValues(GridReal& grid, std::ostream& out, Tracer* log, const std::string& order) {
    CellOrder cellOrder;
    if (!cellOrder.parse(order)) {
        grid.set_last_error("Order string is not valid!");
        return false;
    }
    const std::array<int32_t, 3> counts = grid.node_counts();
    const int32_t slowSteps = counts[static_cast<size_t>(cellOrder.axis(2).axis)];
    if (log != nullptr && !log->reportProgress(-slowSteps)) return false;
    std::string buffer;
    const auto visit = [&](int32_t i, int32_t j, int32_t k) {
        double value = UNDEFINED_REAL;
        if (!grid.get_value(i, j, k, value)) return false;
        appendValue(grid, value, buffer);
        for (GridReal* variable : grid.get_variables()) {
            if (!variable->get_value(i, j, k, value)) return false;
            buffer += ' ';
            appendValue(*variable, value, buffer);
        }
        buffer += '\n';
        return true;
    };
    // Each step of the slowest axis goes out at once; the temporary file keeps a cancelled export from
    // ever showing a partial value section.
    const auto afterSlowStep = [&] {
        out << buffer;
        buffer.clear();
        return log == nullptr || log->reportProgress(1);
    };
    return cellOrder.walk(counts, visit, afterSlowStep) && out.good();
}

}  // namespace ravol
