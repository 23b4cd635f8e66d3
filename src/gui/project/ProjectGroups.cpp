/*
 * Reads the journal's parameter groups into their records and writes them back. Reading is
 * sequential: the first record to return true ends it, and the later ones keep their values.
 */
#include "gui/project/ProjectGroups.h"

#include <string>

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"

namespace ravol {

bool ProjectGroups::read(JournalReader& reader, bool initial) {
    return simu.readJournal(reader) || domain.readJournal(reader, initial) || surface.readJournal(reader) ||
           wells.readJournal(reader, initial) || network.readJournal(reader) ||
           erodibility.readJournal(reader) || avulsion.readJournal(reader) ||
           equilibriumProfile.readJournal(reader) || readFromGrainsize(reader, initial) ||
           misc.readJournal(reader);
}

// A next word that is no boolean skips grainsize, sediment and mass balance; already consumed, it
// is handed to aggradation.
bool ProjectGroups::readFromGrainsize(JournalReader& reader, bool initial) {
    bool quickC0 = false;
    std::string word;
    if (!reader.readBool(quickC0, &word)) {
        if (grainsize.readJournal(reader, quickC0) || sediment.readJournal(reader) ||
            massBalance.readJournal(reader))
            return true;
        // Otherwise aggradation would take the boolean's text for its own first word.
        word.clear();
    }
    return aggradation.readJournal(reader, word, initial);
}

void ProjectGroups::write(JournalWriter& writer, bool initial) const {
    forEach([&](const auto& record) {
        // Chosen at compile time per record type, so `initial` reaches only the records whose
        // writer accepts it.
        if constexpr (requires { record.writeJournal(writer, initial); }) {
            record.writeJournal(writer, initial);
        } else {
            record.writeJournal(writer);
        }
    });
}

}  // namespace ravol
