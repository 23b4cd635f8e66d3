#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Surface" box of the Topography tab: the imported initial topography and the other
/// surfaces that shape the run.
class SurfaceInput : public BasePanel {
public:
    explicit SurfaceInput(wxWindow* parent);
};

}  // namespace ravol
