/*
 * Carries the mass balance options between the record, the kernel and the journal, with one field
 * table serving the three directions.
 */
#include "gui/project/MassBalanceParams.h"

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

// The label, the keyword and the member of an option are tied together here, so a new option needs
// a row and no change in the methods. The coefficient's `present` test follows `active`.
const KeywordField<MassBalanceParams> MASS_BALANCE_FIELDS[] = {
    {kw::MASS_BAL_ACTIVE, &MassBalanceParams::active, "Activated?"},
    {kw::MASS_BAL_COEF,
     &MassBalanceParams::coefficient,
     "Intensity coefficient?",
     {.present = [](const MassBalanceParams& record) { return record.active; }}},
};

}  // namespace

// The coefficient keeps no default: it stays unset until the balance is switched on.
MassBalanceParams::MassBalanceParams() {
    // Without a kernel `active` keeps the value its declaration gives it.
    if (const iParameters* parameters = KernelAccess::parameters())
        active = parameters->getBoolDefault(kw::MASS_BAL_ACTIVE);
}

void MassBalanceParams::fromKernel() {
    takeCurrent(MASS_BALANCE_FIELDS, *this);
}

bool MassBalanceParams::applyToKernel(bool /*initial*/) const {
    return applyFields(MASS_BALANCE_FIELDS, *this);
}

void MassBalanceParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Mass Balance");
    writeFields(writer, MASS_BALANCE_FIELDS, *this);
    writer.endSection();
}

bool MassBalanceParams::readJournal(JournalReader& reader) {
    return readFields(reader, MASS_BALANCE_FIELDS, *this);
}

}  // namespace ravol
