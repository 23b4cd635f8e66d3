/*
 * Offers the given keys and names as checks, keeps what addChecks returns in _checks and reads it
 * back into the caller's flags; it removes nothing itself.
 */
#include "gui/analysis/ProportionRemoveDialog.h"

namespace ravol {

ProportionRemoveDialog::ProportionRemoveDialog(const std::vector<std::string>& keys,
                                               const std::vector<std::string>& names, wxWindow* parent)
    : ClassEditDialog(parent, "Remove Dialog") {
    _checks = addChecks(keys, names);
    finish();
}

ProportionRemoveDialog::~ProportionRemoveDialog() = default;

void ProportionRemoveDialog::getChecked(std::vector<bool>& flags) const {
    readChecks(_checks, flags);
}

}  // namespace ravol
