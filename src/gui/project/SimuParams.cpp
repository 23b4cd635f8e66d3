#include "gui/project/SimuParams.h"

#include <string>

#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "kernel/foundation/base/NumberText.h"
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
    std::string refused;
    if (!reader.readUnsigned(seed, &refused)) return false;
    // A reader that had already failed hands back no word: the failure is told where it arose.
    if (!refused.empty())
        JournalLog::error("Refused Seed Value on line " + NumberText::integer(reader.line()) + " of " +
                          reader.fileName() + ": " + refused +
                          " (a whole number from 0 to 2147483647 is needed)");
    return true;
}

void SimuParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Simulation");
    writer.writeInt("Seed Value", seed);
    writer.endSection();
}

}  // namespace ravol
