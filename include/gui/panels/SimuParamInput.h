#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/project/SimuParams.h"

namespace ravol {

class SeedInput;

/// The "Simulation" box of the Seed tab: the seed of the kernel's random generator (`SIM_SEED`),
/// so that a run can be repeated exactly or varied.
class SimuParamInput : public BasePanel {
public:
    explicit SimuParamInput(wxWindow* parent);

    /// Reads the seed; a seed the field cannot give is replaced by the kernel's, with a warning.
    bool getParams(SimuParams& params);
    void setParams(const SimuParams& params);
    /// Shows the seed the kernel holds when a run stops.
    void refreshSeed();

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;

private:
    SeedInput* _seedInput = nullptr;
};

}  // namespace ravol
