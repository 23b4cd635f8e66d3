#include "kernel/foundation/grids/GridTextOutput.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/RowBatches.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

namespace {

void appendValue(const GridReal& grid, double value, std::string& line) {
    line += value == grid.get_undefined_value() ? grid.get_undefined_text() : NumberText::roundTrip(value);
}

// The line of node (i, j, k): the grid's value, then each extra variable's.
bool appendLine(const GridReal& grid, int32_t i, int32_t j, int32_t k, std::string& text) {
    double value = UNDEFINED_REAL;
    if (!grid.get_value(i, j, k, value)) return false;
    appendValue(grid, value, text);
    for (const GridReal* variable : grid.get_variables()) {
        if (!variable->get_value(i, j, k, value)) return false;
        text += ' ';
        appendValue(*variable, value, text);
    }
    text += '\n';
    return true;
}

// Whether the grid and each extra variable hold every node of the grid, asked here of the far corner
// (a missing node sets its grid's last error) so that no step of the pool can set one.
bool holdsEveryNode(const GridReal& grid) {
    if (grid.node_count() == 0) return true;
    const auto [nx, ny, nz] = grid.node_counts();
    double value = UNDEFINED_REAL;
    if (!grid.get_value(nx - 1, ny - 1, nz - 1, value)) return false;
    for (const GridReal* variable : grid.get_variables()) {
        if (!variable->get_value(nx - 1, ny - 1, nz - 1, value)) return false;
    }
    return true;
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
    const int32_t slowSteps = cellOrder.slowSteps(counts);
    if (log != nullptr && !log->reportProgress(-slowSteps)) return false;
    if (!holdsEveryNode(grid)) return false;
    // Each step of the slowest axis is formatted on the pool into the text of its slot, then written and
    // reported here in order; the temporary file keeps a cancelled export from ever showing a partial
    // value section.
    const size_t steps = static_cast<size_t>(std::max(slowSteps, 0));
    std::vector<std::string> texts(RowBatches::batchSize(steps));
    const auto formatStep = [&](size_t step) {
        std::string& text = texts[step % texts.size()];
        const bool whole = cellOrder.walkStep(
            counts, static_cast<int32_t>(step),
            [&](int32_t i, int32_t j, int32_t k) { return appendLine(grid, i, j, k, text); });
        RAVOL_CHECK(whole);
    };
    const auto writeStep = [&](size_t step) {
        std::string& text = texts[step % texts.size()];
        out << text;
        text.clear();
        return log == nullptr || log->reportProgress(1);
    };
    return RowBatches::run(steps, formatStep, writeStep) && out.good();
}

}  // namespace ravol
