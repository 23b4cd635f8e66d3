/*
 * Asks just for the file format and cells order, using the base dialog's rows.
 */
#include "gui/panels/ExportEmapInputDialog.h"

namespace ravol {

ExportEmapInputDialog::ExportEmapInputDialog(wxWindow* parent)
    : ExportDialog(parent, "Export Erodibility map") {
    addFormat();
    addCellsOrder();
    finish();
}

}  // namespace ravol
