#pragma once

#include <wx/panel.h>

#include "gui/panels/PageRecord.h"
#include "gui/project/EquilibriumProfileParams.h"

namespace ravol {

/// The "Equilibrium Profile" box of the Aggradation tab: the base level and its moves.
/// A plain panel named "Equilibrium Profile": it has no project and no automatic values.
class EquilibriumProfileInput : public wxPanel, public PageRecord<EquilibriumProfileParams> {
public:
    explicit EquilibriumProfileInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Shows the kernel's current initial elevation, which a run may have changed.
    void refreshElevation();
    /// A flattening surface is in use or not.
    void setFlattening(bool used) { _flattening = used; }
    bool flatteningUsed() const { return _flattening; }

private:
    bool _flattening = false;
};

}  // namespace ravol
