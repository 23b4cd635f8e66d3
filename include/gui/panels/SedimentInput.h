#pragma once

#include <array>
#include <cstdint>

#include "gui/panels/BasePanel.h"
#include "gui/project/SedimentParams.h"

class wxButton;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class NumericControl;
class PageLayout;

/// The "Sediment Load" box of the Grain Size tab: the global mean sediment concentration
/// (`SED_LOAD_MEAN`) and the share of each of the 15 grain-size classes, finest first
/// (`SED_LOAD_VOL`) [%], with four ready-made sets of shares for the system type in force and the
/// running total of the shares (shown, not enforced).
class SedimentInput : public BasePanel {
public:
    static constexpr int TEMPLATE_COUNT = 4;

    /// Control ids, clear of the main window's: the template buttons, then the class fields
    /// (class 1 first).
    enum ControlId : int {
        ID_CONCENTRATION = 1340,
        ID_FIRST_TEMPLATE,
        ID_FIRST_CLASS = ID_FIRST_TEMPLATE + TEMPLATE_COUNT,
        ID_TOTAL = ID_FIRST_CLASS + SedimentParams::CLASS_COUNT,
    };

    explicit SedimentInput(wxWindow* parent);

    /// A class share is its field's number truncated; a field that is empty or not wholly a number
    /// counts 0, here as in the total.
    void getParams(SedimentParams& params) const;
    /// Shows the record and its total.
    void setParams(const SedimentParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Enables or disables the templates, the class fields and their labels together; the mean
    /// concentration, which the mass balance also uses, stays as it is.
    void enableInputs(bool enabled);

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;

private:
    using ClassShares = std::array<int32_t, SedimentParams::CLASS_COUNT>;

    void buildConcentrationRow(const PageLayout& layout);
    void buildTemplateRow(const PageLayout& layout);
    void buildClassRows(const PageLayout& layout);
    void onTemplate(wxCommandEvent& event);
    void onClassChanged(wxCommandEvent& event);
    void showShares(const ClassShares& shares);
    void refreshTotal();

    NumericControl* _concentration = nullptr;
    wxStaticText* _templateLabel = nullptr;
    std::array<wxButton*, TEMPLATE_COUNT> _templates{};
    std::array<wxStaticText*, SedimentParams::CLASS_COUNT> _classLabels{};
    std::array<NumericControl*, SedimentParams::CLASS_COUNT> _classes{};
    std::array<wxStaticText*, 3> _bottomLabels{};
    wxStaticText* _total = nullptr;
};

}  // namespace ravol
