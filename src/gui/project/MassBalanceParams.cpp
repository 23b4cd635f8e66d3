#include "gui/project/MassBalanceParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

MassBalanceParams::MassBalanceParams() {
    if (const iParameters* parameters = KernelAccess::parameters())
        active = parameters->getBoolDefault(kw::MASS_BAL_ACTIVE);
}

void MassBalanceParams::fromKernel() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    active = parameters->getBool(kw::MASS_BAL_ACTIVE);
    coefficient = parameters->getDouble(kw::MASS_BAL_COEF);
}

bool MassBalanceParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    parameters->setBool(kw::MASS_BAL_ACTIVE, active);
    parameters->setDouble(kw::MASS_BAL_COEF, coefficient);
    return false;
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
