#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/random/DistributionParams.h"
#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

// One value of a parameter-group record as the journal holds it, by the value's type: a bool, an
// integer, a real or a text on one line labelled `label`; a time process or a distribution in a
// sub-section titled `label`. The reads answer true on failure; a text is the rest of its line.

void writeJournalValue(JournalWriter& writer, const char* label, bool value);
void writeJournalValue(JournalWriter& writer, const char* label, int32_t value);
void writeJournalValue(JournalWriter& writer, const char* label, double value);
void writeJournalValue(JournalWriter& writer, const char* label, const std::string& value);
void writeJournalValue(JournalWriter& writer, const char* label, const TimeProcessParams& value);
void writeJournalValue(JournalWriter& writer, const char* label, const DistributionParams& value);

bool readJournalValue(JournalReader& reader, bool& value);
bool readJournalValue(JournalReader& reader, int32_t& value);
bool readJournalValue(JournalReader& reader, double& value);
bool readJournalValue(JournalReader& reader, std::string& value);
bool readJournalValue(JournalReader& reader, TimeProcessParams& value);
bool readJournalValue(JournalReader& reader, DistributionParams& value);

}  // namespace ravol
