#pragma once

#include <wx/panel.h>

#include "gui/panels/ParameterPage.h"
#include "gui/project/EquilibriumProfileParams.h"

class wxStaticText;

namespace ravol {

class DistributionGeneratorInput;
class NumericControl;
class TimeProcessInput;

/// The "Equilibrium Profile" box of the Aggradation tab: the base level of the simulation, its
/// initial elevation [m], when it moves and by how much each time [m]. A plain panel: it has no
/// project and no automatic values. While a flattening surface is in use the base level stays where
/// the kernel holds it: the three inputs are disabled and the note says so.
class EquilibriumProfileInput : public wxPanel, public ParameterPage {
public:
    /// Control ids, for the tests that look the controls up.
    enum ControlId : int {
        ID_ELEVATION = 1600,
        ID_NOTE,
        ID_CHANGES,
        ID_VARIATION,
    };

    explicit EquilibriumProfileInput(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                                     const wxString& name = "Equilibrium Profile");

    /// An empty elevation field gives 1e30.
    void getParams(EquilibriumProfileParams& params) const;
    void setParams(const EquilibriumProfileParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Shows the kernel's current elevation, which a run may have moved.
    void refreshElevation();
    /// A flattening surface is in use: shows the kernel's elevation and a never process and
    /// disables the inputs; not in use: enables them and keeps the values shown.
    void setFlattening(bool used);
    /// Read from the note, the page's only trace of the surface.
    bool flatteningUsed() const;

    wxWindow* pageWindow() override { return this; }
    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;

private:
    NumericControl* _elevation = nullptr;
    wxStaticText* _note = nullptr;
    TimeProcessInput* _changes = nullptr;
    DistributionGeneratorInput* _variation = nullptr;
};

}  // namespace ravol
