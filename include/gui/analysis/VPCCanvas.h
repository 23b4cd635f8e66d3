#pragma once

#include "gui/analysis/ProportionCanvas.h"

namespace ravol {

class ProgressWatch;

/// Vertical proportion curves: the share of each class by elevation level, of the project's wells
/// (one curve) or of the simulated block (one curve, or a matrix of curves over rectangles of
/// columns).
class VPCCanvas : public ProportionCanvas {
public:
    /// Extracts the data at once; `source` 1 is the wells, 0 the simulation.
    VPCCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
              const FaciesColorMap& attributeMap, bool matrix, int32_t source, ViewerHost* host);

    /// The lowest core bottom and the highest head.
    void getDataRange(double& low, double& high) const override;
    bool extractData() override;
    std::unique_ptr<Proportion> newProportion() const override;

private:
    bool extractWells();
    /// The rectangles of columns of the block, one core set each, column by column from the bottom row.
    bool extractSimulation();
    /// The columns [i, i + t) x [j, j + b) as one core set; false when stopped or none.
    bool extractRectangle(int32_t i, int32_t j, int32_t t, int32_t b, const ProgressWatch& watch);
};

}  // namespace ravol
