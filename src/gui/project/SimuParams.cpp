#include "gui/project/SimuParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

const KeywordField<SimuParams> SIMU_FIELDS[] = {{kw::SIM_SEED, &SimuParams::seed}};

}  // namespace

SimuParams::SimuParams() {
    takeDefaults(SIMU_FIELDS, *this);
}

void SimuParams::fromKernel() {
    takeCurrent(SIMU_FIELDS, *this);
}

bool SimuParams::applyToKernel(bool /*initial*/) const {
    return applyFields(SIMU_FIELDS, *this);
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
