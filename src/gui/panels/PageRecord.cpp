/*
 * Puts a heading alone in a summary label, without value lines.
 */
#include "gui/panels/PageRecord.h"

#include <wx/stattext.h>

namespace ravol {

void showSummaryHeading(wxStaticText* label, const wxString& heading) {
    label->SetLabel(heading);
}

}  // namespace ravol
