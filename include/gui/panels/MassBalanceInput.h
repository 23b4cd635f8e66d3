#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/project/MassBalanceParams.h"

class wxCheckBox;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class NumericControl;

/// The "Mass Balance (experimental)" box of the Grain Size tab: the sediment mass balance on or off
/// (`MASS_BAL_ACTIVE`) and its intensity coefficient (`MASS_BAL_COEF`). The grain-size page withdraws
/// the box while the point bars have a variable grain size.
class MassBalanceInput : public BasePanel {
public:
    /// Control ids, clear of the main window's.
    enum ControlId : int { ID_ACTIVATE = 1320, ID_COEFFICIENT };

    explicit MassBalanceInput(wxWindow* parent);

    void getParams(MassBalanceParams& params) const;
    /// Shows the record; the coefficient can be edited at once when the record is active.
    void setParams(const MassBalanceParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Offers the check box or withdraws it, unticked and with the coefficient disabled.
    void setAvailable(bool available);

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;

private:
    void onActivate(wxCommandEvent& event);
    /// The coefficient and its label follow the check box.
    void enableCoefficient();

    wxCheckBox* _activate = nullptr;
    wxStaticText* _coefficientLabel = nullptr;
    NumericControl* _coefficient = nullptr;
};

}  // namespace ravol
