#include "gui/project/ProjectGroups.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"

namespace ravol {

bool ProjectGroups::read(JournalReader& reader, bool initial) {
    return simu.readJournal(reader) || domain.readJournal(reader, initial) || surface.readJournal(reader) ||
           sediment.readJournal(reader);
}

void ProjectGroups::write(JournalWriter& writer, bool initial) const {
    simu.writeJournal(writer);
    domain.writeJournal(writer, initial);
    surface.writeJournal(writer);
    sediment.writeJournal(writer);
}

}  // namespace ravol
