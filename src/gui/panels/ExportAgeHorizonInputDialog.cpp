/*
 * Asks for an age prefilled by the caller; getAge returns 0 if the entry is below 1 or does not
 * fit int32_t.
 */
#include "gui/panels/ExportAgeHorizonInputDialog.h"

namespace ravol {

ExportAgeHorizonInputDialog::ExportAgeHorizonInputDialog(uint32_t age, wxWindow* parent)
    : ExportDialog(parent, "Export Age Horizon"), _age(addNumber("Age", ID_AGE, age, Kind::COUNT)) {
    finish();
}

uint32_t ExportAgeHorizonInputDialog::getAge() const {
    return readIterations(_age);
}

}  // namespace ravol
