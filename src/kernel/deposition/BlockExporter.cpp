#include "kernel/deposition/BlockExporter.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "kernel/deposition/Domain.h"
#include "kernel/deposition/RegularSampler.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

bool BlockExporter::save(const std::string& fileName, GridFormat format, double dz, const Box& box,
                         const Variables& variables, double zmin, double zmax, const std::string& cellOrder,
                         const std::string& undefinedText) const {
    Tracer* tracer = _domain.getTracer();
    if (dz == UNDEFINED_REAL || !(dz > MP_EPSILON)) {
        if (tracer != nullptr) tracer->error("Vertical discretization step must be positive");
        return false;
    }
    try {
        return sampleAndWrite(fileName, format, dz, box, variables, zmin, zmax, cellOrder, undefinedText);
    } catch (const std::exception&) {
        if (tracer != nullptr) tracer->error("Error in saveSimu!");
        return false;
    }
}

double BlockExporter::flatteningRange() const {
    const Topo* flat = _domain.getFlatteningSurface();
    if (flat == nullptr || !flat->has_values()) return 0.0;
    double lowest = UNDEFINED_REAL;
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

bool BlockExporter::sampleAndWrite(const std::string& fileName, GridFormat format, double dz, const Box& box,
                                   const Variables& variables, double zmin, double zmax,
                                   const std::string& cellOrder, const std::string& undefinedText) const {
    Tracer* tracer = _domain.getTracer();
    // Given bounds are widened so that the flattened block fits between them.
    const double range = flatteningRange();
    zmin = zmin == UNDEFINED_REAL ? _domain.getBottomMinGeo() : zmin - range;
    zmax = zmax == UNDEFINED_REAL ? _domain.getTopMaxGeo() : zmax + range;
    if (!(zmin < zmax)) {
        if (tracer != nullptr) tracer->error("Maximum elevation must be greater than minimum elevation");
        return false;
    }
    if (!variables.facies && !variables.grain && !variables.age) {
        if (tracer != nullptr) tracer->error("No variable to write in the simulation file");
        return false;
    }
    int32_t nz = 0;
    RAVOL_CHECK(NumericCast::roundToInt32((zmax - zmin) / dz, nz));
    RAVOL_CHECK(nz > 0);
    RAVOL_CHECK(_domain.isInside(box.i0, box.j0) && _domain.isInside(box.i1, box.j1));
    RAVOL_CHECK(box.i0 <= box.i1 && box.j0 <= box.j1);
    const int32_t ni = box.i1 - box.i0 + 1;
    const int32_t nj = box.j1 - box.j0 + 1;
    const int64_t nodes = int64_t{ni} * int64_t{nj} * int64_t{nz};
    RAVOL_CHECK(nodes <= GRID_MAX_NODES);
    const MP_int nv = static_cast<MP_int>(nodes);

    std::vector<uint8_t> vfacies;
    std::vector<int32_t> vage;
    std::vector<double> vgrain;
    RegularSampler(_domain).sampleBox(box.i0, box.i1, box.j0, box.j1, dz, vfacies,
                                      variables.age ? &vage : nullptr, variables.grain ? &vgrain : nullptr,
                                      &zmin, &nz);

    const Point2D corner = _domain.indexToGeo(box.i0, box.j0);
    const auto prepare = [&](GridReal& grid, const std::string& name, double undefinedValue,
                             const auto& values) {
        grid.init_3d(_domain.get_dx(), _domain.get_dy(), dz, ni, nj, nz, 0.0, 0.0, 0.0, UNDEFINED_REAL);
        grid.set_location(corner.get_abscissa(), corner.get_ordinate(), zmin + dz / 2.0);
        grid.set_rotation(_domain.get_rotation());
        grid.set_variable_name(name);
        grid.set_undefined_value(undefinedValue);
        grid.set_undefined_text(undefinedText);
        grid.set_values_z_fastest(nv, values.data());
    };
    GridReal faciesGrid, grainGrid, ageGrid;
    GridReal* written = nullptr;
    const auto join = [&written](GridReal& grid) {
        if (written == nullptr) {
            written = &grid;
        } else {
            RAVOL_CHECK(written->add_variable(&grid));
        }
    };
    if (variables.facies) {
        RAVOL_CHECK((MP_int)vfacies.size() == nv);
        prepare(faciesGrid, "Facies", 255, vfacies);
        join(faciesGrid);
    }
    if (variables.grain) {
        RAVOL_CHECK((MP_int)vgrain.size() == nv);
        prepare(grainGrid, "Grain Size", -1, vgrain);
        join(grainGrid);
    }
    if (variables.age) {
        RAVOL_CHECK((MP_int)vage.size() == nv);
        prepare(ageGrid, "Age", 0, vage);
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
