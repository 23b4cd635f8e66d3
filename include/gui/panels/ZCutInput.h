#pragma once

#include <wx/string.h>

#include "gui/panels/BasePanel.h"
#include "gui/panels/ZCutParams.h"
#include "kernel/foundation/grids/GridParams.h"

class wxCommandEvent;
class wxStaticText;

namespace ravol {

class NumericControl;

/// The "Graphical ZCut" box of the Topography tab: the surface file and the elevation offset [m]
/// with which the graphic views cut the deposits they show. The views read it; the kernel, the
/// project and the journal never do, so it keeps its values when another project opens.
class ZCutInput : public BasePanel {
public:
    explicit ZCutInput(wxWindow* parent);

    void getParams(ZCutParams& params) const;
    /// The surface and offset a saved graphic state gives back.
    void setParams(const ZCutParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;

private:
    /// Asks for a surface file and keeps it when it reads as a grid on the domain's geometry.
    void onLoadFile(wxCommandEvent& event);
    /// The simulated domain's geometry once it exists, else the Domain page's.
    GridParams domainGeometry() const;

    /// Full path of the chosen file; empty when none.
    wxString _file;
    wxStaticText* _fileLabel = nullptr;
    NumericControl* _offset = nullptr;
};

}  // namespace ravol
