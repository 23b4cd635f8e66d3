#pragma once

#include <functional>
#include <string>

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageFields.h"
#include "gui/project/NetworkParams.h"

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class AutoNumericControl;
class DistributionGeneratorInput;
class NumericControl;
class PageLayout;

/// The "Channel" box of the Channel tab: the channel's maximum depth, width and wavelength [m], its
/// variable scale [%], the domain margin, the flow direction and slope, and where the initial
/// centerline comes from (none, a file imported into the project, or a toss point). With their Auto
/// toggles down the width follows the maximum depth and the wavelength follows the width. Its plain
/// fields are named after the fields of the record they show ("maxDepth", "tossX"...).
class NetworkInput : public BasePanel {
public:
    /// Window ids of the inner fields of the automatic width and wavelength.
    enum ControlId : int { ID_WAVELENGTH = 3, ID_WIDTH = 4 };

    /// `wavelengthChanged` hears of every change of the wavelength field; none on its own.
    explicit NetworkInput(wxWindow* parent, std::function<void()> wavelengthChanged = {});

    /// The automatic width from the maximum depth, or wavelength from the width; 0 for other ids.
    double autoValue(int id) override;
    std::string autoValueUnknown(int id) const override;
    /// The wavelength field's value [m].
    double wavelength() const;
    /// What a value worked out from the wavelength cannot come from; empty when it can.
    std::string wavelengthUnknown() const;

    void getParams(NetworkParams& params) const;
    /// Shows the record without running any handler; the Auto toggles go up.
    void setParams(const NetworkParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;

    void onMaxDepthChanged(wxCommandEvent& event);
    void onWidthChanged(wxCommandEvent& event);
    void onWavelengthChanged(wxCommandEvent& event);
    /// The two centerline boxes exclude each other.
    void onImportCenterline(wxCommandEvent& event);
    void onTossCenterline(wxCommandEvent& event);
    /// Imports a centerline file into the project and shows its name.
    void onLoadFile(wxCommandEvent& event);

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;

private:
    /// Depth, width, wavelength, variable scale and dimension factor.
    void buildGeometryRows(const PageLayout& layout);
    void buildCenterlineRows(const PageLayout& layout);
    /// Margin, flow direction and slope.
    void buildFlowRows(const PageLayout& layout);
    // Shown values set from code raise no event: each step of the depth, width, wavelength chain
    // calls the next itself.
    void widthChanged();
    void wavelengthChanged();
    void importToggled();
    void tossToggled();
    std::string centerlineText() const;

    NumericControl* _maxDepth = nullptr;
    AutoNumericControl* _width = nullptr;
    AutoNumericControl* _wavelength = nullptr;
    DistributionGeneratorInput* _scale = nullptr;
    wxCheckBox* _importCenterline = nullptr;
    wxButton* _fileButton = nullptr;
    wxStaticText* _fileLabel = nullptr;
    wxCheckBox* _tossCenterline = nullptr;
    NumericControl* _tossX = nullptr;
    NumericControl* _tossY = nullptr;
    NumericControl* _slope = nullptr;
    /// Maximum depth, dimension factor, margin, flow direction and slope, as their rows describe them.
    PageFields<NetworkParams> _fields{NetworkParams::keywordFields()};
    std::function<void()> _wavelengthHook;
};

}  // namespace ravol
