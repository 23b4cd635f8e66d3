/*
 * Ties the avulsion settings to kernel keywords and journal items through one table,
 * AVULSION_FIELDS. The constructor, the kernel transfer and the journal code hand that table and
 * the record to shared helpers, so a new setting needs a new row rather than new code in each
 * method. The one row with its own reader is the no-splay flag, because its place in the journal
 * may hold another item.
 */
#include "gui/project/AvulsionParams.h"

#include <string>

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/project/TimeProcessKeywords.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords LOCAL = {kw::AV_LOC_FREQ, kw::AV_LOC_PERIOD, kw::AV_LOC_POISSON};
const TimeProcessKeywords REGIONAL = {kw::AV_REG_FREQ, kw::AV_REG_PERIOD, kw::AV_REG_POISSON};

/// Journals older than the no-splay item hold the first probability where it stands.
bool readNoSplayOrOlder(JournalReader& reader, AvulsionParams& record) {
    // The readers return true on failure. When the flag reads well, the probability is the next
    // item and is read here too, which is why the row covers two items.
    std::string word;
    if (!reader.readBool(record.noSplay, &word)) return reader.readDouble(record.csiToCsiiProbability);
    double probability = 0.0;
    // The word was no flag. If it is a number such as 0.3, it is taken as the first probability
    // and no further item is read; other text is a failure.
    if (!NumberText::parseDoubleExact(word, probability)) return true;
    record.csiToCsiiProbability = probability;
    return false;
}

/// The local process is written first, under "Levee breach", then the regional one.
const KeywordField<AvulsionParams> AVULSION_FIELDS[] = {
    {kw::AV_LV_OB, &AvulsionParams::leveeBreachOverbank, "Levee breach during overbank flow"},
    {LOCAL, &AvulsionParams::local, "Levee breach"},
    {REGIONAL, &AvulsionParams::regional, "Regional"},
    {kw::AV_NO_SPLAY,
     &AvulsionParams::noSplay,
     "No splay at levee breach",
     {.read = readNoSplayOrOlder, .covers = 2}},
    {kw::AV_LOC_PROB1,
     &AvulsionParams::csiToCsiiProbability,
     "Probability CSI to CSII",
     {},
     {.label = "Probability for Transition\nfrom CSI to CSII:", .format = POSITIVE_REAL}},
    {kw::AV_LOC_PROB2,
     &AvulsionParams::newCsChannelProbability,
     "Probability CSII to CSIII",
     {},
     {.label = "Probability for Adding\na New CS Channel:", .format = POSITIVE_REAL}},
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
    writeFields(writer, AVULSION_FIELDS, *this);
    writer.endSection();
}

bool AvulsionParams::readJournal(JournalReader& reader) {
    return readFields(reader, AVULSION_FIELDS, *this);
}

}  // namespace ravol
