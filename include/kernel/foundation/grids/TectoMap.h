#pragma once

#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

/// A tectonic deformation map: a 2-D grid of vertical displacements [m] applied to the domain.
class TectoMap : public GridReal {
public:
    TectoMap() = default;
    /// The geometry made 2-D, every node undefined.
    explicit TectoMap(const GridParams& geometry) : GridReal(geometry) {
        force_2d();
        ensure_storage();
    }
    ~TectoMap() override = default;
};

}  // namespace ravol
