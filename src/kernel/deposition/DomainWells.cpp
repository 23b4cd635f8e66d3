/*
 * Links wells to the columns of a domain and turns columns into cores. A well's local position
 * gives the zero-based index of its column; a well and its children are attached together or not
 * at all, and an occupied column refuses another well. Cores are filled from a column and then
 * clipped to an elevation window, for one column or for a block handled row by row. The core
 * methods number columns from 1, the domain from 0. Errors go to the domain's tracer when it has
 * one.
 */
#include "kernel/deposition/DomainWells.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/RowBatches.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

void logError(const Domain& domain, const std::string& text) {
    if (domain.getTracer() != nullptr) domain.getTracer()->error(text);
}

/// The most samples a column's core can hold: one per run of units of one facies code.
size_t runsOfOneCode(const DepositionSet& column) {
    const std::vector<DepositionUnit>& units = column.units();
    size_t runs = units.empty() ? 0 : 1;
    // The comparison adds 0 or 1, so codes 3, 3, 5, 3 count as three runs.
    for (size_t k = 1; k < units.size(); ++k) runs += units[k]._facies.code() != units[k - 1]._facies.code();
    return runs;
}

}  // namespace

// Both coordinates must fit an int32_t before isInside is asked; i and j are to be used only when
// the result is true.
bool DomainWells::locate(const Domain& domain, const Well& well, int32_t& i, int32_t& j) {
    const Point2D index = domain.localToIndex(well.localPosition());
    return NumericCast::toInt32(index.get_abscissa(), i) && NumericCast::toInt32(index.get_ordinate(), j) &&
           domain.isInside(i, j);
}

// Both refusals come before the first change, so on false neither the well nor the column has been
// touched.
bool DomainWells::attachWell(Domain& domain, Well* well) {
    int32_t i = 0;
    int32_t j = 0;
    if (!locate(domain, *well, i, j)) {
        logError(domain, "Well " + well->name() + " goes out of the domain!");
        return false;
    }
    DepositionSet* column = domain.at(i, j);
    if (column->getWell() != nullptr) {
        logError(domain, "There is already a well at " + Point2D(i, j).to_string());
        return false;
    }
    // The well stores its index counted from 1: column (0, 0) becomes (1, 1).
    well->setGridIndex(Point2D(i + 1, j + 1));
    column->attachWell(well);
    return true;
}

bool DomainWells::addWell(Domain& domain, Well* well) {
    std::vector<Well*> pieces{well};
    for (const auto& child : well->children()) pieces.push_back(child.get());
    // The pieces before n are exactly those already linked; piece n needs no undoing because
    // attachWell failed before linking it.
    for (size_t n = 0; n < pieces.size(); ++n) {
        if (attachWell(domain, pieces[n])) continue;
        // The caller discards the whole well: no column may keep a link to one of its pieces.
        for (size_t k = 0; k < n; ++k) detachWell(domain, pieces[k]);
        return false;
    }
    return true;
}

void DomainWells::removeWell(Domain& domain, Well* well) {
    detachWell(domain, well);
    for (const auto& child : well->children()) detachWell(domain, child.get());
}

// The column is found again from the well's position, so that position must be the one it had when
// attached.
void DomainWells::detachWell(Domain& domain, Well* well) {
    int32_t i = 0;
    int32_t j = 0;
    if (!locate(domain, *well, i, j)) {
        logError(domain, "Well " + well->name() + " is out of the domain!");
        return;
    }
    DepositionSet* column = domain.at(i, j);
    // Another well's link stays: this well may never have been attached there.
    if (column->getWell() == well) column->detachWell();
}

bool DomainWells::extractCore(const Domain& domain, int32_t i, int32_t j, Core& core, double zmin,
                              double zmax) {
    // Valid indices run from 1 to the grid size inclusive; fillCore subtracts 1 and relies on this
    // check.
    if (i < 1 || i > domain.get_nx() || j < 1 || j > domain.get_ny()) {
        logError(domain, "Core indices [" + NumberText::integer(i) + ";" + NumberText::integer(j) +
                             "] out of range [" + NumberText::integer(domain.get_nx()) + ";" +
                             NumberText::integer(domain.get_ny()) + "]");
        return false;
    }
    if (!fillCore(domain, i, j, core, zmin, zmax)) {
        logCoreError(domain, core);
        return false;
    }
    return true;
}

// Logs nothing itself: on failure the message stays in the core, and the caller decides when to
// report it through logCoreError.
bool DomainWells::fillCore(const Domain& domain, int32_t i, int32_t j, Core& core, double zmin, double zmax) {
    const DepositionSet& column = *domain.at(i - 1, j - 1);
    // One allocation for the samples, not one per doubling.
    core.samples().reserve(runsOfOneCode(column));
    if (!column.toCore(core)) return false;
    core.clipToElevations(zmin, zmax);
    return true;
}

void DomainWells::logCoreError(const Domain& domain, const Core& core) {
    logError(domain, "Error when converting deposition into core:\n" + core.getMessage());
}

// The block is half-open, i1 and j1 being excluded, and is cut to the grid. With 10 columns along
// i, a request from 0 to 20 gives 1 to 10. On failure cores comes back empty, never partly filled.
bool DomainWells::extractPseudoWells(const Domain& domain, std::vector<Core>& cores, int32_t i0, int32_t j0,
                                     int32_t i1, int32_t j1, double zmin, double zmax) {
    cores.clear();
    const int64_t firstI = std::max<int64_t>(1, i0);
    const int64_t firstJ = std::max<int64_t>(1, j0);
    // The sum is done in 64 bits so that adding 1 to the grid size cannot overflow.
    const int64_t endI = std::min<int64_t>(i1, int64_t{domain.get_nx()} + 1);
    const int64_t endJ = std::min<int64_t>(j1, int64_t{domain.get_ny()} + 1);
    // A reversed range, or one wholly outside the grid, becomes zero rows instead of a huge
    // unsigned count.
    const auto rows = static_cast<size_t>(std::max<int64_t>(0, endI - firstI));
    const auto columns = static_cast<size_t>(std::max<int64_t>(0, endJ - firstJ));
    // One empty core per column, filled in place; a row keeps the first column that failed.
    cores.assign(rows * columns, Core(std::string(), nullptr));
    // The value columns means no failure, since real positions stop at columns - 1.
    std::vector<size_t> failedAt(rows, columns);
    const auto fillRow = [&](size_t row) {
        const int64_t i = firstI + static_cast<int64_t>(row);
        for (size_t column = 0; column < columns; ++column) {
            const int64_t j = firstJ + static_cast<int64_t>(column);
            // Cores lie row after row: with 5 columns, row 2 and column 3 is element 13. A row
            // writes only its own cores and its own failedAt entry, so rows share no written
            // state.
            Core& core = cores[row * columns + column];
            core.setName("Well_at_" + NumberText::integer(i) + "-" + NumberText::integer(j));
            if (!fillCore(domain, static_cast<int32_t>(i), static_cast<int32_t>(j), core, zmin, zmax)) {
                failedAt[row] = column;
                return;
            }
        }
    };
    // Tracer calls are kept here, out of fillRow, which only records where its row stopped.
    const auto reportRow = [&](size_t row) {
        if (failedAt[row] < columns) {
            logCoreError(domain, cores[row * columns + failedAt[row]]);
            return false;
        }
        if (domain.getTracer() != nullptr) domain.getTracer()->reportProgress(1);
        return true;
    };
    if (RowBatches::run(rows, fillRow, reportRow)) return true;
    cores.clear();
    return false;
}

}  // namespace ravol
