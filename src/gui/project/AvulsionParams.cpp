#include "gui/project/AvulsionParams.h"

#include <string>

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/project/TimeProcessJournal.h"
#include "gui/project/TimeProcessKeywords.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords LOCAL = {kw::AV_LOC_FREQ, kw::AV_LOC_PERIOD, kw::AV_LOC_POISSON};
const TimeProcessKeywords REGIONAL = {kw::AV_REG_FREQ, kw::AV_REG_PERIOD, kw::AV_REG_POISSON};

/// A probability: a signed real that may be written with an exponent.
constexpr FieldFormat PROBABILITY = {.exponent = true};

const KeywordField<AvulsionParams> AVULSION_FIELDS[] = {
    {kw::AV_LV_OB, &AvulsionParams::leveeBreachOverbank},
    {LOCAL, &AvulsionParams::local},
    {kw::AV_NO_SPLAY, &AvulsionParams::noSplay},
    {kw::AV_LOC_PROB1,
     &AvulsionParams::csiToCsiiProbability,
     {.label = "Probability for Transition\nfrom CSI to CSII:", .format = PROBABILITY}},
    {kw::AV_LOC_PROB2,
     &AvulsionParams::newCsChannelProbability,
     {.label = "Probability for Adding\na New CS Channel:", .format = PROBABILITY}},
    {REGIONAL, &AvulsionParams::regional},
};

}  // namespace

AvulsionParams::AvulsionParams() {
    takeDefaults(AVULSION_FIELDS, *this);
}

std::span<const KeywordField<AvulsionParams>> AvulsionParams::keywordFields() {
    return AVULSION_FIELDS;
}

void AvulsionParams::fromKernel() {
    takeCurrent(AVULSION_FIELDS, *this);
}

bool AvulsionParams::applyToKernel(bool /*initial*/) const {
    return applyFields(AVULSION_FIELDS, *this);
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
