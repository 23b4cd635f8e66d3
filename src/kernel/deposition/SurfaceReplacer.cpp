/*
 * Applies external surfaces and maps to all the columns of a Domain: topographies to erode or fill
 * to, upper limits, tectonic rates, a basement and a single facies. Inputs are checked over the
 * whole grid, mostly through a scratch grid aligned with the domain, before the first column is
 * changed, so a refused input leaves the domain as it was. Failures come back as false or null,
 * with the reason sent to the domain's tracer or handed to the caller as text.
 */
#include "kernel/deposition/SurfaceReplacer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/TectoMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

/// Largest number of coverage warnings before a single "...".
constexpr int32_t MAX_TECTONIC_COVERAGE_WARNINGS = 10;

/// The facies of a code with the registry's default grain class.
Facies defaultFacies(int32_t code) {
    // The check comes before the narrowing cast, which would otherwise wrap 256 to 0 without
    // notice.
    RAVOL_CHECK(code >= 0 && code <= 255);
    return Facies(static_cast<uint8_t>(code));
}

void logError(Tracer* tracer, const std::string& text) {
    if (tracer != nullptr) tracer->error(text);
}

// Visits every node with no way to stop early; the loops that must return at the first bad node
// are written out instead.
template <typename Visit>
void forEachNode(const Domain& domain, Visit visit) {
    for (int32_t i = 0; i < domain.get_nx(); ++i) {
        for (int32_t j = 0; j < domain.get_ny(); ++j) visit(i, j);
    }
}

}  // namespace

// Brings the input onto the domain's grid and into the columns' own heights: the reference
// elevation is subtracted, then the flattening surface is taken off if it holds values. An input
// of 1250 with a reference of 1200 becomes 50 before flattening. When this returns false, out may
// be partly converted and must not be used.
bool SurfaceReplacer::migrateTopography(const Domain& domain, const GridReal& input, Topo& out) {
    Tracer* tracer = domain.getTracer();
    out.set_geometry(domain.getGridParams());
    if (!out.migrate(input, true, true, tracer)) {
        logError(tracer, "Error while migrating topography");
        return false;
    }
    const double zref = domain.getReferenceElevation();
    for (int32_t i = 0; i < domain.get_nx(); ++i) {
        for (int32_t j = 0; j < domain.get_ny(); ++j) {
            double value = UNDEFINED_REAL;
            // A single undefined node refuses the whole surface, which is why callers read the
            // result back without checking each value.
            if (!out.get_value_2d(i, j, value) || value == UNDEFINED_REAL) {
                logError(tracer, "At Domain location {" + Point2D(i, j).to_string() +
                                     "} the topography is not defined!");
                return false;
            }
            out.set_value_2d(i, j, value - zref);
        }
    }
    const Topo* flat = domain.getFlatteningSurface();
    if (flat != nullptr && flat->has_values() && !out.shift_down(*flat)) {
        logError(tracer, "Cannot shift down topography: " + out.get_last_error());
        return false;
    }
    return true;
}

// Mode 1 erodes and deposits to meet the surface, 2 only deposits, 3 only erodes, and 4 removes
// material from the base, by the height of the surface above the column's bottom. The facies code
// must be valid in all modes, even those that deposit nothing.
bool SurfaceReplacer::replaceTopo(Domain& domain, const GridReal& input, int32_t mode, int32_t iteration,
                                  int32_t faciesCode, bool useMassBalance) {
    Tracer* tracer = domain.getTracer();
    const Facies facies = defaultFacies(faciesCode);
    if (mode == 0) {
        logError(tracer, "SURF_EXCD mode not supported to replace topography!");
        return false;
    }
    Topo surface;
    if (!migrateTopography(domain, input, surface)) {
        logError(tracer, "Cannot migrate input topography!");
        return false;
    }
    if (mode < 1 || mode > 4) {
        logError(tracer, "Unknown mode (" + NumberText::integer(mode) + ") to replace topography!");
        return false;
    }
    // deposit needs a reference while erode takes a pointer, so this local balance receives the
    // deposits when the domain's own is not wanted or is null. It is dropped on return.
    MassBalance outsideBudget(false);
    MassBalance* budget = useMassBalance ? domain.getMassBalance() : nullptr;
    MassBalance& depositBudget = budget != nullptr ? *budget : outsideBudget;
    // A negative iteration becomes age 0; cast directly, -1 would turn into 4294967295.
    const uint32_t age = static_cast<uint32_t>(std::max(iteration, 0));
    forEachNode(domain, [&](int32_t i, int32_t j) {
        DepositionSet& column = *domain.at(i, j);
        double z = UNDEFINED_REAL;
        surface.get_value_2d(i, j, z);
        // The top is read once, before any change, so the two amounts in mode 1 are exact
        // opposites and at most one is positive: a top of 12 and a surface at 10 give 2 to erode
        // and -2 to deposit.
        const double s = column.getTop(true);
        if (mode == 1 || mode == 3) column.erode(s - z, budget);
        if (mode == 1 || mode == 2) column.deposit(z - s, facies, age, depositBudget);
        if (mode == 4) column.removeFromBase(z - column.getBottom());
    });
    return true;
}

// The limit goes through the same conversion as a topography, so it is stored in the columns'
// heights rather than as an absolute elevation.
bool SurfaceReplacer::loadUpperLimit(Domain& domain, const GridReal& input) {
    Topo surface;
    if (!migrateTopography(domain, input, surface)) {
        logError(domain.getTracer(), "Cannot migrate input upper limit topography!");
        return false;
    }
    forEachNode(domain, [&](int32_t i, int32_t j) {
        double z = UNDEFINED_REAL;
        surface.get_value_2d(i, j, z);
        domain.at(i, j)->setUpperLimit(z);
    });
    return true;
}

// Takes values that are already in the columns' heights: no migration and no shift is applied, so
// the node counts must match exactly. The reason for a failure is returned in refusal and not
// logged.
bool SurfaceReplacer::restoreUpperLimit(Domain& domain, const GridReal& stored, std::string& refusal) {
    if (stored.get_nx() != domain.get_nx() || stored.get_ny() != domain.get_ny()) {
        refusal = "The upper limit holds " + NumberText::integer(stored.get_nx()) + " x " +
                  NumberText::integer(stored.get_ny()) + " nodes, the domain " +
                  NumberText::integer(domain.get_nx()) + " x " + NumberText::integer(domain.get_ny());
        return false;
    }
    bool finite = true;
    // A separate pass over all nodes before the first limit is set, so that a bad value near the
    // end cannot leave the domain with a mix of old and new limits.
    forEachNode(domain, [&](int32_t i, int32_t j) {
        double z = UNDEFINED_REAL;
        finite = finite && stored.get_value_2d(i, j, z) && std::isfinite(z);
    });
    if (!finite) {
        refusal = "The upper limit holds a value that is not a number";
        return false;
    }
    forEachNode(domain, [&](int32_t i, int32_t j) {
        double z = UNDEFINED_REAL;
        stored.get_value_2d(i, j, z);
        domain.at(i, j)->setUpperLimit(z);
    });
    return true;
}

// Looks up the map at the position of one domain node. The caller keeps uncovered across the whole
// grid: the first ten nodes off the map are named in warnings, the eleventh gives "...", and later
// ones are only counted.
double SurfaceReplacer::tectonicValue(const iDomain& domain, Tracer* tracer, const GridReal& map, int32_t i,
                                      int32_t j, int32_t& uncovered) {
    Point2D node = domain.indexToGeo(i, j);
    map.world_to_index(node, true);
    int32_t p = 0;
    int32_t q = 0;
    // False when a coordinate does not convert to an integer; p and q are then unusable, and the
    // node is reported as undefined without searching around it.
    const bool whole =
        NumericCast::toInt32(node.get_abscissa(), p) && NumericCast::toInt32(node.get_ordinate(), q);
    double value = UNDEFINED_REAL;
    if (whole && map.is_inside_nodes(node)) {
        map.get_value_2d(p, q, value);
    } else {
        if (tracer != nullptr && uncovered < MAX_TECTONIC_COVERAGE_WARNINGS) {
            tracer->warning("Domain not fully covered by Imported Tectonic Map at : " + node.to_string());
        } else if (tracer != nullptr && uncovered == MAX_TECTONIC_COVERAGE_WARNINGS) {
            tracer->warning("...");
        }
        ++uncovered;
    }
    if (value != UNDEFINED_REAL || !whole) return value;
    // Fallback for a hole in the map or a node just off its edge. The first defined neighbour in
    // scan order is used, not the nearest or an average: for p = 5, q = 7 the order is (4,6),
    // (4,7), (4,8), (5,6) and so on.
    for (int32_t a = p - 1; a <= p + 1; ++a) {
        for (int32_t b = q - 1; b <= q + 1; ++b) {
            double around = UNDEFINED_REAL;
            if (map.is_inside_nodes(Point2D(a, b)) && map.get_value_2d(a, b, around) &&
                around != UNDEFINED_REAL)
                return around;
        }
    }
    return UNDEFINED_REAL;
}

// Stops at the first node without a value and names it in refusal. The rates are then only partly
// filled, so callers must not apply them.
bool SurfaceReplacer::tectonicRates(const iDomain& domain, Tracer* tracer, const GridReal& map,
                                    GridReal& rates, std::string& refusal) {
    int32_t uncovered = 0;
    for (int32_t i = 0; i < domain.getNx(); ++i) {
        for (int32_t j = 0; j < domain.getNy(); ++j) {
            const double value = tectonicValue(domain, tracer, map, i, j, uncovered);
            if (value == UNDEFINED_REAL) {
                refusal = "At location iX=" + NumberText::integer(i) + ",iY=" + NumberText::integer(j) +
                          " the tectonic value is not defined!";
                return false;
            }
            rates.set_value_2d(i, j, value);
        }
    }
    return true;
}

// Dry run of loadTectoMap: the rates go to a scratch map and the null tracer silences the coverage
// warnings. An empty string means the map would be accepted.
std::string SurfaceReplacer::tectonicRefusal(const iDomain& domain, const GridReal& map) {
    TectoMap rates(domain.getGridParams());
    std::string refusal;
    tectonicRates(domain, nullptr, map, rates, refusal);
    return refusal;
}

bool SurfaceReplacer::loadTectoMap(Domain& domain, const GridReal& map) {
    TectoMap rates(domain.getGridParams());
    std::string refusal;
    if (!tectonicRates(domain, domain.getTracer(), map, rates, refusal)) {
        logError(domain.getTracer(), refusal);
        return false;
    }
    // Reached only once every node has a rate, so the columns are updated all together or not at
    // all.
    forEachNode(domain, [&](int32_t i, int32_t j) {
        double value = 0.0;
        rates.get_value_2d(i, j, value);
        domain.at(i, j)->setTectonicRate(value);
    });
    return true;
}

bool SurfaceReplacer::stackOnBasement(Domain& domain, const Domain& basement) {
    // Must come first, because the loop uses the domain's indices to address the basement's
    // columns.
    if (!domain.isCompatibleWith(basement, false)) {
        logError(domain.getTracer(), "Basement grid size does not match domain grid size");
        return false;
    }
    forEachNode(domain, [&](int32_t i, int32_t j) { domain.at(i, j)->stackOnBasement(*basement.at(i, j)); });
    return true;
}

// Returns an eroded copy owned by the caller, or null if the surface cannot be applied; the source
// domain is not changed. The copy is built with the source's calculator, seed generator, mass
// balance and flattening surface.
std::unique_ptr<Domain> SurfaceReplacer::cloneErodedTo(const Domain& domain, const GridReal& input) {
    const Point3D& location = domain.get_location();
    auto clone = std::make_unique<Domain>(domain.getMeanderCalculator(), domain.getSeedGenerator(),
                                          domain.getMassBalance(), domain.getFlatteningSurface(),
                                          domain.get_dx(), domain.get_dy(), domain.get_nx(), domain.get_ny(),
                                          Point2D(location.get_abscissa(), location.get_ordinate()),
                                          domain.get_rotation(), location.get_z(), 0, Facies());
    clone->copyFrom(domain);
    // Water is removed in the copy only, and before the erosion, so the cut works on dry columns.
    forEachNode(*clone, [&](int32_t i, int32_t j) { clone->at(i, j)->setWaterDepth(0.0); });
    // Mode 3 deposits nothing, so the iteration and facies code of 0 have no effect on the result.
    // The final false keeps the copy's erosion out of the mass balance it was given from the
    // source.
    if (!clone->replaceTopo(input, 3, 0, 0, false)) {
        logError(domain.getTracer(), "Failed to erode down to erosive surface");
        return nullptr;
    }
    return clone;
}

// The code is checked before the loop, so an invalid one is caught before any column is refilled.
bool SurfaceReplacer::replaceFacies(Domain& domain, int32_t faciesCode) {
    const Facies facies = defaultFacies(faciesCode);
    forEachNode(domain, [&](int32_t i, int32_t j) { domain.at(i, j)->refillWithFacies(facies); });
    return true;
}

}  // namespace ravol
