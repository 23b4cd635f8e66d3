/*
 * Writes and reads how often a process occurs, as a word followed by a period when the kind has
 * one. The word tells the reader whether a number follows and which field receives it, so both
 * directions must agree on the kinds.
 */
#include "gui/project/TimeProcessJournal.h"

#include <string>

#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"

namespace ravol {
namespace {

constexpr int32_t PERIODIC = 1;
constexpr int32_t POISSON = 2;

const JournalWords PROCESS_KINDS = {{0, "never"}, {PERIODIC, "periodic"}, {POISSON, "poisson"}};

}  // namespace

void writeJournal(JournalWriter& writer, const TimeProcessParams& process) {
    // A kind missing from the table is written as "never" with no period, which reads back
    // consistently.
    writer.writeText("Frequency", PROCESS_KINDS.wordOf(process.kind, "never"));
    if (process.kind == PERIODIC) writer.writeInt("Period", process.period);
    // Both kinds share the label "Period", but each keeps its number in its own field.
    if (process.kind == POISSON) writer.writeInt("Period", process.meanPeriod);
}

void writeJournal(JournalWriter& writer, const std::string& title, const TimeProcessParams& process) {
    writer.beginSection(title);
    writeJournal(writer, process);
    writer.endSection();
}

// True means failure. The period of the kind that was not chosen is left untouched.
bool readJournal(JournalReader& reader, TimeProcessParams& process) {
    std::string word;  // a word that cannot be read stays empty, an unknown word
    reader.readWord(word);
    if (!PROCESS_KINDS.codeOf(word, process.kind)) {
        JournalLog::error("Unknown time process option in input journal");
        return true;
    }
    if (process.kind == PERIODIC) return reader.readUnsigned(process.period);
    if (process.kind == POISSON) return reader.readUnsigned(process.meanPeriod);
    return false;
}

}  // namespace ravol
