/*
 * Picks the journal call for a value by its C++ type, so that code generic over that type can use
 * one name for writing and one for reading. Each type needs both overloads, and the two must agree
 * on the form of the value. The plain types pass on the reader's answer, where true is a refusal.
 */
#include "gui/project/JournalValues.h"

#include "gui/project/DistributionJournal.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/TimeProcessJournal.h"

namespace ravol {

// A string literal given as the value would land here, because a pointer turns into bool before it
// turns into std::string.
void writeJournalValue(JournalWriter& writer, const char* label, bool value) {
    writer.writeBool(label, value);
}
void writeJournalValue(JournalWriter& writer, const char* label, int32_t value) {
    writer.writeInt(label, value);
}
void writeJournalValue(JournalWriter& writer, const char* label, double value) {
    writer.writeDouble(label, value);
}
void writeJournalValue(JournalWriter& writer, const char* label, const std::string& value) {
    writer.writeText(label, value);
}
void writeJournalValue(JournalWriter& writer, const char* label, const TimeProcessParams& value) {
    writeJournal(writer, label, value);
}
void writeJournalValue(JournalWriter& writer, const char* label, const DistributionParams& value) {
    writeJournal(writer, label, value);
}

bool readJournalValue(JournalReader& reader, bool& value) {
    return reader.readBool(value);
}
bool readJournalValue(JournalReader& reader, int32_t& value) {
    return reader.readInt(value);
}
bool readJournalValue(JournalReader& reader, double& value) {
    return reader.readDouble(value);
}
// Reads the line and not a word, so that text with blanks comes back whole.
bool readJournalValue(JournalReader& reader, std::string& value) {
    return reader.readLine(value);
}
bool readJournalValue(JournalReader& reader, TimeProcessParams& value) {
    return readJournal(reader, value);
}
bool readJournalValue(JournalReader& reader, DistributionParams& value) {
    return readJournal(reader, value);
}

}  // namespace ravol
