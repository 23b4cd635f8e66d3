#include "gui/project/SimuParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

SimuParams::SimuParams() {
    if (const iParameters* parameters = KernelAccess::parameters())
        seed = parameters->getIntDefault(kw::SIM_SEED);
}

void SimuParams::fromKernel() {
    if (const iParameters* parameters = KernelAccess::parameters()) seed = parameters->getInt(kw::SIM_SEED);
}

bool SimuParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    parameters->setInt(kw::SIM_SEED, seed);
    return false;
}

bool SimuParams::readJournal(JournalReader& reader) {
    return reader.readUnsigned(seed);
}

void SimuParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Simulation");
    writer.writeInt("Seed Value", seed);
    writer.endSection();
}

}  // namespace ravol
