#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/SimuParams.h"

namespace ravol {

/// The "Simulation" box of the Seed tab: the random seed.
class SimuParamInput : public BasePanel, public PageRecord<SimuParams> {
public:
    explicit SimuParamInput(wxWindow* parent);
    /// Shows the seed the kernel holds when a run stops.
    void refreshSeed();
};

}  // namespace ravol
