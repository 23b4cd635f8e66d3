#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/WellsParams.h"

namespace ravol {

class FaciesColorMap;

/// The Wells tab: the conditioning wells of the project and their user classes, drawn in the main
/// window's facies colours.
class WellsInput : public BasePanel, public PageRecord<WellsParams> {
public:
    WellsInput(wxWindow* parent, FaciesColorMap& faciesColors);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
    /// Enables the fields that the page's own choices and the started simulation leave in use.
    void updateEnabling(bool /*started*/) {}
    /// A flattening surface is in use or not.
    void setFlattening(bool used) { _flattening = used; }
    bool flatteningUsed() const { return _flattening; }

private:
    bool _flattening = false;
    FaciesColorMap& _facies_colors;
};

}  // namespace ravol
