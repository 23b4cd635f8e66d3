#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/panels/BasePanel.h"
#include "gui/project/ErodibilityParams.h"
#include "kernel/foundation/grids/EMap.h"

class wxButton;
class wxChoice;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class AutoNumericControl;
class NumericControl;

/// The "Erodibility" box of the Channel tab: one erodibility coefficient everywhere, an imported
/// erodibility map taken as absolute coefficients or as relative values (converted with the
/// coefficient and an offset), or a map the kernel rebuilds below the upper limit. For the two map
/// modes the page reads the project's copy of the map and shows its range as the kernel will
/// convert it. The coefficient follows the channel wavelength while its Auto toggle is down.
class ErodibilityInput : public BasePanel {
public:
    /// Control ids; the coefficient's is the one its automatic value is asked for, the others keep
    /// clear of the main window's ids.
    enum ControlId : int {
        ID_COEFFICIENT = 2,
        ID_MODE = 1100,
        ID_MAP_FILE,
        ID_MAP_LABEL,
        ID_OFFSET,
        ID_RANGE_A,
        ID_RANGE_B,
    };

    /// `channelWavelength` gives the channel wavelength [m] the automatic coefficient follows, and
    /// `wavelengthUnknown` what that wavelength cannot come from (`NumericControl::unreadSource`).
    explicit ErodibilityInput(wxWindow* parent, std::function<double()> channelWavelength = {},
                              std::function<std::string()> wavelengthUnknown = {});

    /// The coefficient for the channel wavelength; the kernel's default without a wavelength.
    double autoValue(int id) override;
    std::string autoValueUnknown(int id) const override;
    /// Shows the automatic coefficient again while its Auto toggle is down.
    void refreshAutoValue();

    void getParams(ErodibilityParams& params) const;
    void setParams(const ErodibilityParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// The coefficient unless the map holds absolute values, the offset for relative values, the
    /// file button for the two map modes.
    void updateEnabling();

    void fillModeChoice();
    /// Reads the project's copy of the map in the two map modes; a failure is shown.
    void readMap();
    /// The map's range, converted as the kernel will convert it, beside the coefficient and offset.
    void showMapRange();

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    void buildRows();
    void onModeChoice(wxCommandEvent& event);
    void onMapFile(wxCommandEvent& event);
    void onValueText(wxCommandEvent& event);
    bool usesMap() const;
    /// The map label's text names a file.
    bool hasMapFile() const;
    /// Shows the warning and answers false when there is no project to read from or import into.
    bool projectOpen() const;
    void showRange(const wxString& a, const wxString& b);
    void showRelativeRange();

    wxChoice* _modeChoice = nullptr;
    wxButton* _mapButton = nullptr;
    wxStaticText* _mapLabel = nullptr;
    AutoNumericControl* _coefficient = nullptr;
    NumericControl* _offset = nullptr;
    wxStaticText* _rangeA = nullptr;
    wxStaticText* _rangeB = nullptr;
    int32_t _mode = ErodibilityParams::CONSTANT;
    /// The project's copy of the chosen map; serves only the range labels.
    EMap _map;
    bool _mapRead = false;
    std::function<double()> _channelWavelength;
    std::function<std::string()> _wavelengthUnknown;
};

}  // namespace ravol
