#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <vector>

#include "gui/panels/ParameterPage.h"
#include "gui/project/AggradationParams.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxSizer;
class wxStaticText;

namespace ravol {

class DistributionGeneratorInput;
class NumericControl;
class TimeProcessInput;

/// The "Aggradation" box of the Aggradation tab: how the floodplain or the turbiditic basin builds up
/// between channel migrations, how often and how thick, with the coefficients of the overbank and
/// levee deposits. A plain panel named "Aggradation": it has no project and no automatic values.
/// What it offers follows the system type, asked of the parameter store at each use: ghost migration,
/// erosion and the pelagic facies in turbidite and lobe systems, draping and wetlands in fluvial ones.
/// A stored type or facies that the choices do not offer is kept until the user picks an entry.
class AggradationInput : public wxPanel, public ParameterPage {
public:
    /// The type and filling-facies choices.
    enum ControlId : int { ID_TYPE = 0, ID_FILLING_FACIES = 1 };

    explicit AggradationInput(wxWindow* parent);

    /// An empty numeric field gives 1e30; the peatland proportion is read only in a fluvial system.
    void getParams(AggradationParams& params) const;
    void setParams(const AggradationParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Enables the rows the stored type uses; overbank flow and erosion show the wetland row in a
    /// fluvial system and the turbidite row otherwise.
    void updateEnabling();

    wxWindow* pageWindow() override { return this; }
    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    void buildRows();
    /// The types the system offers, the stored one selected ("None" when it is not offered).
    void fillTypeChoice();
    /// "Undefined" and the system's filling facies, the stored one selected ("Undefined" otherwise).
    void fillFillingFaciesChoice();
    void onTypeChoice(wxCommandEvent& event);
    void onFillingFaciesChoice(wxCommandEvent& event);

    wxChoice* _typeChoice = nullptr;
    TimeProcessInput* _occurrence = nullptr;
    DistributionGeneratorInput* _thickness = nullptr;
    NumericControl* _wetlandField = nullptr;
    NumericControl* _intensityField = nullptr;
    wxChoice* _faciesChoice = nullptr;
    NumericControl* _decreaseField = nullptr;
    wxCheckBox* _randomizedBox = nullptr;
    NumericControl* _leveeWidthField = nullptr;
    NumericControl* _turbiditeField = nullptr;
    /// The wetland and turbidite-coefficient rows, shown or hidden by the system type.
    wxSizer* _wetlandRow = nullptr;
    wxSizer* _turbiditeRow = nullptr;
    int32_t _type = 0;
    int32_t _faciesCode = 0;
    /// The facies code of each entry of the filling-facies choice.
    std::vector<int32_t> _faciesCodes;
};

}  // namespace ravol
