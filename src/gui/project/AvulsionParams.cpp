#include "gui/project/AvulsionParams.h"

#include <string>

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/TimeProcessJournal.h"
#include "gui/project/TimeProcessKeywords.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords LOCAL = {kw::AV_LOC_FREQ, kw::AV_LOC_PERIOD, kw::AV_LOC_POISSON};
const TimeProcessKeywords REGIONAL = {kw::AV_REG_FREQ, kw::AV_REG_PERIOD, kw::AV_REG_POISSON};

}  // namespace

AvulsionParams::AvulsionParams() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    leveeBreachOverbank = parameters->getBoolDefault(kw::AV_LV_OB);
    noSplay = parameters->getBoolDefault(kw::AV_NO_SPLAY);
    local = LOCAL.defaults(*parameters);
    regional = REGIONAL.defaults(*parameters);
    csiToCsiiProbability = parameters->getDoubleDefault(kw::AV_LOC_PROB1);
    newCsChannelProbability = parameters->getDoubleDefault(kw::AV_LOC_PROB2);
}

void AvulsionParams::fromKernel() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    leveeBreachOverbank = parameters->getBool(kw::AV_LV_OB);
    local = LOCAL.current(*parameters);
    noSplay = parameters->getBool(kw::AV_NO_SPLAY);
    csiToCsiiProbability = parameters->getDouble(kw::AV_LOC_PROB1);
    newCsChannelProbability = parameters->getDouble(kw::AV_LOC_PROB2);
    regional = REGIONAL.current(*parameters);
}

bool AvulsionParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    parameters->setBool(kw::AV_LV_OB, leveeBreachOverbank);
    LOCAL.apply(*parameters, local);
    parameters->setBool(kw::AV_NO_SPLAY, noSplay);
    parameters->setDouble(kw::AV_LOC_PROB1, csiToCsiiProbability);
    parameters->setDouble(kw::AV_LOC_PROB2, newCsChannelProbability);
    REGIONAL.apply(*parameters, regional);
    return false;
}

void AvulsionParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Avulsions");
    writer.writeBool("Levee breach during overbank flow", leveeBreachOverbank);
    ravol::writeJournal(writer, "Levee breach", local);
    ravol::writeJournal(writer, "Regional", regional);
    writer.writeBool("No splay at levee breach", noSplay);
    writer.writeDouble("Probability CSI to CSII", csiToCsiiProbability);
    writer.writeDouble("Probability CSII to CSIII", newCsChannelProbability);
    writer.endSection();
}

bool AvulsionParams::readJournal(JournalReader& reader) {
    return reader.readBool(leveeBreachOverbank) || ravol::readJournal(reader, local) ||
           ravol::readJournal(reader, regional) || readSplay(reader);
}

/// Journals older than the no-splay item hold the first probability where it stands.
bool AvulsionParams::readSplay(JournalReader& reader) {
    std::string word;
    if (reader.readBool(noSplay, &word)) {
        double probability = 0.0;
        if (!NumberText::parseDoubleExact(word, probability)) return true;
        csiToCsiiProbability = probability;
    } else if (reader.readDouble(csiToCsiiProbability)) {
        return true;
    }
    return reader.readDouble(newCsChannelProbability);
}

}  // namespace ravol
