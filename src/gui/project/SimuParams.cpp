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

/// A seed from 0 to 2147483647; any other value is refused with its line.
bool readSeed(JournalReader& reader, SimuParams& record) {
    std::string refused;
    if (!reader.readUnsigned(record.seed, &refused)) return false;
    // A reader that had already failed hands back no word: the failure is told where it arose.
    if (!refused.empty())
        JournalLog::error("Refused Seed Value on line " + NumberText::integer(reader.line()) + " of " +
                          reader.fileName() + ": " + refused +
                          " (a whole number from 0 to 2147483647 is needed)");
    return true;
}

const KeywordField<SimuParams> SIMU_FIELDS[] = {
    {kw::SIM_SEED, &SimuParams::seed, "Seed Value", {.read = readSeed}}};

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
    return readFields(reader, SIMU_FIELDS, *this);
}

void SimuParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Simulation");
    writeFields(writer, SIMU_FIELDS, *this);
    writer.endSection();
}

}  // namespace ravol
