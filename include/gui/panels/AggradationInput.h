#pragma once

#include <wx/panel.h>

namespace ravol {

/// The "Aggradation" box of the Aggradation tab: how and how often the floodplain aggrades.
/// A plain panel named "Aggradation": it has no project and no automatic values.
class AggradationInput : public wxPanel {
public:
    explicit AggradationInput(wxWindow* parent);
};

}  // namespace ravol
