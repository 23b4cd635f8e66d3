/*
 * Turns the grid of the domain into flat map layers: one coloured quad per cell for deposits,
 * erodibility or topography, quads for the wet cells alone, and line crosses at the wells. The
 * three full layers share one template that walks the grid in parallel and asks a given function
 * for each cell's colour. Wells are gathered in parallel too, then joined in a fixed order.
 */
#include "gui/scene/MapBuilder.h"

#include "gui/scene/QuadBatch.h"
#include "gui/scene/ViewColors.h"
#include "gui/scene/ViewState.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol {
namespace {

/// Columns ahead whose units are fetched while a column is coloured.
constexpr int PREFETCH_AHEAD = 4;

}  // namespace

MapBuilder::MapBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors,
                       const Topo& zcut, bool whiten)
    : _domain(domain), _view(view), _colors(colors), _shown(view, zcut), _whiten(whiten) {}

// The colour function is called from several rows at once, so it must not change shared data
// without its own locking.
template <typename ColumnColor>
void MapBuilder::columns(QuadBatch& quads, ColumnColor column_color) const {
    const double dx = _domain.getDx();
    const double dy = _domain.getDy();
    const auto nx = static_cast<size_t>(_domain.getNx());
    // The batch gets its full size first, so each cell has its own slot and the threads need no
    // lock: with 100 columns, column 5 of row 2 goes to slot 205.
    quads.resize(nx * static_cast<size_t>(_domain.getNy()));
    // A row a step: a slice or a cut walks every column's units.
    ThreadPool::shared().forEach(static_cast<size_t>(_domain.getNy()), [&](size_t row) {
        const int j = static_cast<int>(row);
        for (int i = 0; i < _domain.getNx(); ++i) {
            // The test keeps the look-ahead inside the row: with 100 columns, column 95 fetches 99
            // and column 96 fetches nothing.
            if (i + PREFETCH_AHEAD < _domain.getNx()) _shown.prefetch(*_domain.at(i + PREFETCH_AHEAD, j));
            const DepositionSet& column = *_domain.at(i, j);
            const RGBColor c = column_color(column, i, j);
            // Columns risen above the upper limit are washed out.
            quads.set(row * nx + static_cast<size_t>(i), i, j, dx, dy,
                      _whiten && column.getTop(false) > column._zlimit ? ViewColors::whitened(c) : c);
        }
    });
}

void MapBuilder::deposits(QuadBatch& quads) const {
    columns(quads, [this](const DepositionSet& column, int i, int j) {
        Facies facies;
        uint32_t age = 0;
        _shown.at(column, i, j, facies, age);
        return _colors.sampleColor(facies, age, _view._coding);
    });
}

void MapBuilder::erodibility(QuadBatch& quads) const {
    columns(quads, [](const DepositionSet& column, int, int) {
        return ViewColors::erodibility(column.erodibility());
    });
}

void MapBuilder::topography(QuadBatch& quads) const {
    // The limits are taken once for the whole grid, so equal heights get equal colours in every
    // column.
    const double zmin = _domain.getSurfaceMin();
    const double zmax = _domain.getTopMax();
    columns(quads, [zmin, zmax](const DepositionSet& column, int, int) {
        return ViewColors::topography(column.getTop(false), zmin, zmax);
    });
}

void MapBuilder::wet_cells(QuadBatch& quads) const {
    // The number of wet cells is not known beforehand, so the batch is emptied and grown in a
    // single thread.
    quads.clear();
    for (int j = 0; j < _domain.getNy(); ++j) {
        for (int i = 0; i < _domain.getNx(); ++i) {
            if (_domain.at(i, j)->getWaterDepth() > 0)
                quads.add(i, j, _domain.getDx(), _domain.getDy(), RGBColor{0, 0, 1});
        }
    }
}

void MapBuilder::well_crosses(std::vector<double>& lines) const {
    const double dx = _domain.getDx();
    const double dy = _domain.getDy();
    lines.clear();
    for (const auto& [i, j] : well_columns()) {
        // The cross spans the cell centred on the column: with dx and dy of 10, column 3 of row 2
        // gives (25, 15) to (35, 25), then (35, 15) to (25, 25).
        lines.insert(lines.end(), {i * dx - dx / 2, j * dy - dy / 2, i * dx + dx / 2, j * dy + dy / 2});
        lines.insert(lines.end(), {i * dx + dx / 2, j * dy - dy / 2, i * dx - dx / 2, j * dy + dy / 2});
    }
}

std::vector<std::pair<int, int>> MapBuilder::well_columns() const {
    // A row a step: a whole grid's columns are read for the few that hold a well.
    const auto ny = static_cast<size_t>(_domain.getNy());
    // Each row fills its own list, so threads never append to the same one. Joining them by row
    // keeps the order independent of thread timing.
    std::vector<std::vector<int>> rows(ny);
    ThreadPool::shared().forEach(ny, [&](size_t row) {
        for (int i = 0; i < _domain.getNx(); ++i) {
            if (_domain.at(i, static_cast<int>(row))->getWell() != nullptr) rows[row].push_back(i);
        }
    });
    std::vector<std::pair<int, int>> columns;
    for (size_t j = 0; j < ny; ++j) {
        for (const int i : rows[j]) columns.emplace_back(i, static_cast<int>(j));
    }
    return columns;
}

}  // namespace ravol
