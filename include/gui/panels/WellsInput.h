#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

class FaciesColorMap;

/// The Wells tab: the conditioning wells of the project and their user classes, drawn in the main
/// window's facies colours.
class WellsInput : public BasePanel {
public:
    WellsInput(wxWindow* parent, FaciesColorMap& faciesColors);

private:
    FaciesColorMap& _facies_colors;
};

}  // namespace ravol
