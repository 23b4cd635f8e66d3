/*
 * Writes a distribution to the journal as a type word followed by the values of that type, and
 * reads it back in the same order. KINDS turns the kind code into its word and back, and PAIRS
 * names the two values of each kind other than constant. Both directions share these tables, so
 * what is written and what is read stay in step.
 */
#include "gui/project/DistributionJournal.h"

#include <string>

#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"

namespace ravol {
namespace {

constexpr int32_t CONSTANT = 0;

// The codes 1 to 3 also index PAIRS, so a new kind needs an entry in both tables, at matching
// places.
const JournalWords KINDS = {{CONSTANT, "constant"}, {1, "uniform"}, {2, "normal"}, {3, "lognormal"}};

/// The sub-section of a two-value kind and its two items.
struct ValuePair {
    const char* section;
    const char* firstLabel;
    double DistributionParams::*first;
    const char* secondLabel;
    double DistributionParams::*second;
};

/// Indexed by kind - 1: uniform, normal, lognormal.
const ValuePair PAIRS[] = {
    {"Uniform distribution", "Minimum value", &DistributionParams::min, "Maximum value",
     &DistributionParams::max},
    {"Normal distribution", "Mean value", &DistributionParams::mean, "Standard deviation",
     &DistributionParams::stdev},
    {"Lognormal distribution", "Mean value", &DistributionParams::logMean, "Standard deviation",
     &DistributionParams::logStdev},
};

}  // namespace

void writeJournal(JournalWriter& writer, const DistributionParams& distribution) {
    const std::string word = KINDS.wordOf(distribution.kind);
    // A kind without a word writes nothing at all, and this return also keeps such a kind from
    // indexing PAIRS below.
    if (word.empty()) return;
    writer.writeText("Distribution type", word);
    if (distribution.kind == CONSTANT) {
        writer.writeDouble("constant distribution value", distribution.constant);
        return;
    }
    // Normal, for example, is kind 2 and takes PAIRS[1], the mean and the standard deviation.
    const ValuePair& pair = PAIRS[distribution.kind - 1];
    writer.beginSection(pair.section);
    writer.writeDouble(pair.firstLabel, distribution.*pair.first);
    writer.writeDouble(pair.secondLabel, distribution.*pair.second);
    writer.endSection();
}

void writeJournal(JournalWriter& writer, const std::string& title, const DistributionParams& distribution) {
    writer.beginSection(title);
    writeJournal(writer, distribution);
    writer.endSection();
}

bool readJournal(JournalReader& reader, DistributionParams& distribution) {
    std::string word;  // a word that cannot be read stays empty, an unknown word
    reader.readWord(word);
    if (!KINDS.codeOf(word, distribution.kind)) {
        JournalLog::error("Unknown distribution option in input journal");
        return true;
    }
    if (distribution.kind == CONSTANT) return reader.readDouble(distribution.constant);
    const ValuePair& pair = PAIRS[distribution.kind - 1];
    // The second value is read only if the first one was; true means that a read failed.
    return reader.readDouble(distribution.*pair.first) || reader.readDouble(distribution.*pair.second);
}

}  // namespace ravol
