/*
 * Samples a box of the domain's columns at regular heights and writes facies, grain size and age,
 * as asked, to one grid file. save guards the call, turning exceptions into a traced error and a
 * false return. Behind it, sampleAndWrite settles the height bounds, refuses blocks with too many
 * nodes, has the columns sampled in rows, and then joins one grid per variable into the file. The
 * size refusal must come before the layer count and the allocations, which rely on a block that
 * fits.
 */
#include "kernel/deposition/BlockExporter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "interface/iDomain.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/RowBatches.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

bool BlockExporter::save(const std::string& fileName, GridFormat format, double dz, const Box& box,
                         const Variables& variables, double zmin, double zmax, const std::string& cellOrder,
                         const std::string& undefinedText) const {
    Tracer* tracer = _domain.getTracer();
    // The negated comparison also turns away a step that is not a number.
    if (dz == UNDEFINED_REAL || !(dz > MP_EPSILON)) {
        const bool positive = dz != UNDEFINED_REAL && dz > 0.0;
        if (tracer != nullptr) {
            tracer->error(positive ? "Vertical discretization step " + NumberText::exact(dz) +
                                         " m is not above the smallest one taken, " +
                                         NumberText::exact(MP_EPSILON) + " m"
                                   : "Vertical discretization step must be positive");
        }
        return false;
    }
    try {
        return sampleAndWrite(fileName, format, dz, box, variables, zmin, zmax, cellOrder, undefinedText);
    } catch (const std::exception& exception) {
        if (tracer != nullptr) tracer->error(std::string("Error in saveSimu!\n") + exception.what());
        return false;
    }
}

namespace {

/// Layers of dz [m] from zmin to zmax, as a real: the block's rounding, and one layer at least.
double layers(double zmin, double zmax, double dz) {
    // Deposits thinner than one step still give one layer.
    return std::max(1.0, std::round((zmax - zmin) / dz));
}

/// The smallest step of four significant digits whose layers from zmin to zmax are at most `fitting`:
/// a step as a user would type it, within a thousandth of the smallest one.
double smallestFitting(double zmin, double zmax, double fitting) {
    // Heights 0 to 100 with at most 30 layers: the bound is 100 / 30.5 = 3.2787, the unit 0.001,
    // and the step rounds up to 3.279, which gives 30 layers.
    constexpr int32_t DIGITS = 4;
    // A height of fitting + 1/2 steps rounds up to one layer more.
    const double bound = (zmax - zmin) / (fitting + 0.5);
    const double unit = std::pow(10.0, std::floor(std::log10(bound)) - (DIGITS - 1));
    double step = std::ceil(bound / unit) * unit;
    while (layers(zmin, zmax, step) > fitting) step += unit;
    // The loop above makes up for rounding in the division and the power, which could leave the
    // step just too small.
    return step;
}

}  // namespace

// Returns an empty text when the block fits, otherwise the message to show, with the smallest step
// that would fit. The step text names the parameter in the caller's own words.
std::string BlockExporter::sizeRefusal(int32_t ni, int32_t nj, double zmin, double zmax, double dz,
                                       const std::string& step) {
    // Counted as reals, because 50,000 x 50,000 columns already exceed a 32-bit integer.
    const double columns = double(ni) * double(nj);
    const double nz = layers(zmin, zmax, dz);
    if (columns * nz <= double(GRID_MAX_NODES)) return {};
    const std::string refusal = "Block too large: " + NumberText::integer(ni) + " x " +
                                NumberText::integer(nj) + " columns x " + NumberText::exact(nz) +
                                " layers = " + NumberText::exact(columns * nz) + " nodes, more than the " +
                                NumberText::integer(GRID_MAX_NODES) + " a grid file can hold";
    const double fitting = std::floor(double(GRID_MAX_NODES) / columns);
    // Even a single layer holds more nodes than allowed, so no step can help.
    if (fitting < 1.0) return refusal + ", whatever its height";
    return refusal + "; " + step + " of " + NumberText::general(smallestFitting(zmin, zmax, fitting)) +
           " m or more fits";
}

// The check fails when the count does not fit 32 bits, so callers ask sizeRefusal first.
int32_t BlockExporter::layerCount(double zmin, double zmax, double dz) {
    int32_t nz = 0;
    RAVOL_CHECK(NumericCast::roundToInt32(layers(zmin, zmax, dz), nz));
    return nz;
}

// The height between the lowest and highest defined values of the flattening surface: values from
// 2 to 5 give 3. Without a surface, or without a defined value on it, the range is 0.
double BlockExporter::flatteningRange() const {
    const Topo* flat = _domain.getFlatteningSurface();
    if (flat == nullptr || !flat->has_values()) return 0.0;
    double lowest = UNDEFINED_REAL;
    // The two start values are opposite, so highest stays below lowest until a value has been
    // read.
    double highest = -UNDEFINED_REAL;
    for (int32_t j = 0; j < flat->get_ny(); ++j) {
        for (int32_t i = 0; i < flat->get_nx(); ++i) {
            double value = UNDEFINED_REAL;
            if (!flat->get_value_2d(i, j, value) || value == UNDEFINED_REAL) continue;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    return highest >= lowest ? highest - lowest : 0.0;
}

// Fills one array per wanted variable, and returns false when the run is stopped early or an
// exception occurs. Arrays of variables that were not asked for stay null, and that is what the
// row sampling tests.
bool BlockExporter::sampleBlock(const Box& box, const Variables& variables, double dz, double lowestNode,
                                int32_t nz, Samples& samples) const {
    Tracer* tracer = _domain.getTracer();
    try {
        const int32_t ni = box.i1 - box.i0 + 1;
        const int32_t nj = box.j1 - box.j0 + 1;
        // One progress step per row of the box.
        if (tracer != nullptr) tracer->reportProgress(-ni);
        // Layers vary fastest, then j, then i. With nj 3 and nz 4 a row holds 12 nodes, and row 1,
        // column 2, layer 3 stands at 12 + 8 + 3 = 23.
        const size_t rowNodes = static_cast<size_t>(nj) * static_cast<size_t>(nz);
        const size_t nodes = static_cast<size_t>(ni) * rowNodes;
        // Left unset: each row's samples are written by the thread that samples it.
        if (variables.facies) samples.facies = std::make_unique_for_overwrite<uint8_t[]>(nodes);
        if (variables.age) samples.ages = std::make_unique_for_overwrite<int32_t[]>(nodes);
        if (variables.grain) samples.grains = std::make_unique_for_overwrite<double[]>(nodes);
        const auto sampleRow = [&](size_t row) {
            // Local to the call, so rows sampled at the same time share no buffer; each row writes
            // only its own stretch of the arrays.
            std::vector<uint8_t> facies;
            std::vector<int32_t> ages;
            std::vector<double> grains;
            for (int32_t j = 0; j < nj; ++j) {
                _domain.at(box.i0 + static_cast<int32_t>(row), box.j0 + j)
                    ->resample(lowestNode, nz, dz, facies, samples.ages ? &ages : nullptr,
                               samples.grains ? &grains : nullptr, false);
                const size_t at = row * rowNodes + static_cast<size_t>(j) * static_cast<size_t>(nz);
                if (samples.facies) std::copy(facies.begin(), facies.end(), samples.facies.get() + at);
                if (samples.ages) std::copy(ages.begin(), ages.end(), samples.ages.get() + at);
                if (samples.grains) std::copy(grains.begin(), grains.end(), samples.grains.get() + at);
            }
        };
        // A stop asked at the last row comes when every sample is in: the block is written all the same.
        const auto reportRow = [&](size_t row) {
            return tracer == nullptr || tracer->reportProgress(1) || row + 1 == static_cast<size_t>(ni);
        };
        return RowBatches::run(static_cast<size_t>(ni), sampleRow, reportRow);
    } catch (const std::exception&) {
        if (tracer != nullptr) tracer->error("Error in getRegular!");
        return false;
    }
}

bool BlockExporter::sampleAndWrite(const std::string& fileName, GridFormat format, double dz, const Box& box,
                                   const Variables& variables, double zmin, double zmax,
                                   const std::string& cellOrder, const std::string& undefinedText) const {
    Tracer* tracer = _domain.getTracer();
    // Given bounds are widened so that the flattened block fits between them.
    const double range = flatteningRange();
    // A range of 3 turns given bounds of 10 and 20 into 7 and 23. A bound left undefined takes the
    // domain's own extreme and is not widened.
    zmin = zmin == UNDEFINED_REAL ? _domain.getBottomMinGeo() : zmin - range;
    zmax = zmax == UNDEFINED_REAL ? _domain.getTopMaxGeo() : zmax + range;
    if (!(zmin < zmax)) {
        if (tracer != nullptr) tracer->error("Maximum elevation must be greater than minimum elevation");
        return false;
    }
    // At least one variable is needed: without it, written would still be null when the file is
    // saved.
    if (!variables.facies && !variables.grain && !variables.age) {
        if (tracer != nullptr) tracer->error("No variable to write in the simulation file");
        return false;
    }
    // Both ends of the box are included, so a box of one column has i0 equal to i1.
    RAVOL_CHECK(_domain.isInside(box.i0, box.j0) && _domain.isInside(box.i1, box.j1));
    RAVOL_CHECK(box.i0 <= box.i1 && box.j0 <= box.j1);
    const int32_t ni = box.i1 - box.i0 + 1;
    const int32_t nj = box.j1 - box.j0 + 1;
    if (const std::string refusal = sizeRefusal(ni, nj, zmin, zmax, dz, "a vertical discretization step");
        !refusal.empty()) {
        if (tracer != nullptr) tracer->error(refusal);
        return false;
    }
    const int32_t nz = layerCount(zmin, zmax, dz);
    // Widened before multiplying, so the product is not formed in 32 bits.
    const int64_t nodes = int64_t{ni} * int64_t{nj} * int64_t{nz};

    // Each value stands at its node, the centre of its cell: the lowest cell rests on zmin.
    const double lowestNode = zmin + dz / 2.0;
    Samples samples;
    // A stop before the last row fails this check as well, so no file is written from partly
    // filled arrays.
    RAVOL_CHECK(sampleBlock(box, variables, dz, lowestNode, nz, samples));

    const Point2D corner = _domain.indexToGeo(box.i0, box.j0);
    // Takes a pointer to any sample type, as the three variables are stored as bytes, integers and
    // reals. The geometry is set before the values, which are handed over in the order sampleBlock
    // wrote them.
    const auto prepare = [&](GridReal& grid, const std::string& name, double undefinedValue,
                             const auto* values) {
        // The geometry alone: the samples below store every node.
        grid.set_3d(_domain.get_dx(), _domain.get_dy(), dz, ni, nj, nz, 0.0, 0.0, 0.0);
        grid.set_location(corner.get_abscissa(), corner.get_ordinate(), lowestNode);
        grid.set_rotation(_domain.get_rotation());
        grid.set_variable_name(name);
        grid.set_undefined_value(undefinedValue);
        grid.set_undefined_text(undefinedText);
        grid.set_values_z_fastest(nodes, values);
    };
    // Declared outside the branches below, because written points to one of them until the file is
    // saved.
    GridReal faciesGrid, grainGrid, ageGrid;
    GridReal* written = nullptr;
    // The first grid becomes the one that is written, and later ones are added to it as further
    // variables; the order is facies, grain size, age.
    const auto join = [&written](GridReal& grid) {
        if (written == nullptr) {
            written = &grid;
        } else {
            RAVOL_CHECK(written->add_variable(&grid));
        }
    };
    if (variables.facies) {
        // Each variable has its own undefined value: NO_DEPOSIT for facies, -1 for grain size and
        // 0 for age.
        prepare(faciesGrid, "Facies", iDomain::NO_DEPOSIT, samples.facies.get());
        join(faciesGrid);
    }
    if (variables.grain) {
        prepare(grainGrid, "Grain Size", -1, samples.grains.get());
        join(grainGrid);
    }
    if (variables.age) {
        prepare(ageGrid, "Age", 0, samples.ages.get());
        join(ageGrid);
    }
    if (!written->write_file(fileName, tracer, format, cellOrder)) {
        if (tracer != nullptr) {
            tracer->error("Error while writing simulation file:\n" + written->get_last_error());
        }
        return false;
    }
    return true;
}

}  // namespace ravol
