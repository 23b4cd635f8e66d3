#pragma once

#include <wx/panel.h>

namespace ravol {

/// The "Equilibrium Profile" box of the Aggradation tab: the base level and its moves.
/// A plain panel named "Equilibrium Profile": it has no project and no automatic values.
class EquilibriumProfileInput : public wxPanel {
public:
    explicit EquilibriumProfileInput(wxWindow* parent);
};

}  // namespace ravol
