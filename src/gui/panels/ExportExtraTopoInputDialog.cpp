/*
 * Asks for a number of margins and whether to dump the modified topography. Both rows are created
 * in the initializer list, so their order follows the members' declaration order in the class.
 */
#include "gui/panels/ExportExtraTopoInputDialog.h"

#include <wx/checkbox.h>

#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/NumericCast.h"

namespace ravol {

ExportExtraTopoInputDialog::ExportExtraTopoInputDialog(wxWindow* parent)
    : ExportDialog(parent, "Export Extrapolated Topography"),
      _margins(addNumber("Number of margins", ID_MARGINS, 4, Kind::COUNT)),
      _dumpModified(addCheck("Dump modified topography", ID_DUMP_MODIFIED, false)) {
    finish();
}

// The count is returned as entered, without the shift that readIndex applies; UNSET_INT marks an
// entry that does not convert.
int32_t ExportExtraTopoInputDialog::getMarginCount() const {
    int32_t margins = 0;
    return NumericCast::toInt32(_margins->getDouble(), margins) ? margins : NumericControl::UNSET_INT;
}

bool ExportExtraTopoInputDialog::getDumpModified() const {
    return _dumpModified->GetValue();
}

}  // namespace ravol
