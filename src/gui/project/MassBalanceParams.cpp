#include "gui/project/MassBalanceParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

const KeywordField<MassBalanceParams> MASS_BALANCE_FIELDS[] = {
    {kw::MASS_BAL_ACTIVE, &MassBalanceParams::active},
    {kw::MASS_BAL_COEF, &MassBalanceParams::coefficient},
};

}  // namespace

// The coefficient keeps no default: it stays unset until the balance is switched on.
MassBalanceParams::MassBalanceParams() {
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
    writer.writeBool("Activated?", active);
    if (active) writer.writeDouble("Intensity coefficient?", coefficient);
    writer.endSection();
}

bool MassBalanceParams::readJournal(JournalReader& reader) {
    if (reader.readBool(active)) return true;
    return active && reader.readDouble(coefficient);
}

}  // namespace ravol
