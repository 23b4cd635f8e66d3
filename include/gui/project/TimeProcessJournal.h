#pragma once

#include <string>

#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

// The journal form of a time process, inside a sub-section that the owning group opens ("Frequency"
// in "Aggradation", "Levee breach" in "Avulsions"): the item "Frequency" with "never", "periodic" or
// "poisson" (any other kind is written "never"), then, unless never, the item "Period" with the
// period or the Poisson mean [iterations].

void writeJournal(JournalWriter& writer, const TimeProcessParams& process);
/// The same inside its own sub-section `title`.
void writeJournal(JournalWriter& writer, const std::string& title, const TimeProcessParams& process);

/// True on failure: a word other than the three, logged as an unknown option, which keeps the kind,
/// or a period that is missing, malformed or beyond 2147483647. A "*" keeps the period.
bool readJournal(JournalReader& reader, TimeProcessParams& process);

}  // namespace ravol
