#pragma once

#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

/// The channel centerline discretised on the domain grid, filled by the domain.
class CenterlineDisc : public GridReal {
public:
    CenterlineDisc() = default;
    ~CenterlineDisc() override = default;
};

}  // namespace ravol
