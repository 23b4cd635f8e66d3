#pragma once

#include <array>
#include <vector>

#include "gui/panels/BasePanel.h"
#include "gui/project/GrainsizeParams.h"

class wxCheckBox;
class wxCommandEvent;
class wxRadioButton;
class wxStaticText;

namespace ravol {

class MassBalanceInput;
class NumericControl;
class SedimentInput;

/// The "Grain Size" box of the Grain Size tab: how the grain size of the point bars varies (not
/// at all, by a Rouse profile, by a proxy or by an optimized formula with its class bounds and
/// power), the Rouse threshold and the quick initial concentration. The choice also decides
/// whether the sediment-load and mass-balance pages of the same tab can be edited: the sediment
/// load only matters with the Rouse profile (always in turbidite and lobe systems), and the mass
/// balance only with a fixed grain size.
class GrainsizeInput : public BasePanel {
public:
    /// Control ids, clear of the main window's; the four choices follow each other.
    enum ControlId : int {
        ID_NONE = 1300,
        ID_ROUSE,
        ID_PROXY,
        ID_OPTIMIZED,
        ID_QUICK_C0,
        ID_MIN_CLASS,
        ID_MAX_CLASS,
        ID_THRESHOLD,
        ID_ALPHA,
    };

    explicit GrainsizeInput(wxWindow* parent);

    /// The pages whose enabling follows this one's choice; either may be null.
    void setLinkedPages(MassBalanceInput* massBalancePage, SedimentInput* sedimentPage);

    /// A class field is read as a real and truncated; one whose reading has no integer counterpart
    /// (an empty field reads 1e30) gives 2147483647, which the kernel's range check refuses.
    void getParams(GrainsizeParams& params) const;
    /// Shows the record; the enabling is left to `updateEnabling`.
    void setParams(const GrainsizeParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Enables the threshold widgets with the Rouse profile or in a turbidite or lobe system (the
    /// system type read from the kernel now), the optimized bounds with the optimized formula,
    /// and offers the linked pages what the choice leaves in use.
    void updateEnabling();

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    enum Choice : int { NONE, ROUSE, PROXY, OPTIMIZED, CHOICE_COUNT };

    void buildRows();
    void onGrainSizeRadio(wxCommandEvent& event);
    bool selected(Choice choice) const;
    wxString choiceSummary() const;

    std::array<wxRadioButton*, CHOICE_COUNT> _choices{};
    NumericControl* _threshold = nullptr;
    wxCheckBox* _quickC0 = nullptr;
    NumericControl* _minClass = nullptr;
    NumericControl* _maxClass = nullptr;
    NumericControl* _alpha = nullptr;
    /// What the Rouse profile uses, and what the optimized formula uses.
    std::vector<wxWindow*> _rouseWidgets;
    std::vector<wxWindow*> _optimizedWidgets;
    MassBalanceInput* _massBalancePage = nullptr;
    SedimentInput* _sedimentPage = nullptr;
};

}  // namespace ravol
