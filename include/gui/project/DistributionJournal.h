#pragma once

#include <string>

#include "kernel/foundation/random/DistributionParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

// The journal form of a value distribution, inside the section that the owning group opens: the item
// "Distribution type" with "constant", "uniform", "normal" or "lognormal", then the values of that
// kind only: "constant distribution value", or the sub-section "Uniform distribution" ("Minimum
// value", "Maximum value"), "Normal distribution" or "Lognormal distribution" ("Mean value",
// "Standard deviation"). A record of any other kind writes nothing.

void writeJournal(JournalWriter& writer, const DistributionParams& distribution);
/// The same inside its own sub-section `title`.
void writeJournal(JournalWriter& writer, const std::string& title, const DistributionParams& distribution);

/// True on failure: a word other than the four, logged as an unknown option, which keeps the whole
/// record, or a value that cannot be read (the kind is then already set). A "*" keeps a value.
bool readJournal(JournalReader& reader, DistributionParams& distribution);

}  // namespace ravol
