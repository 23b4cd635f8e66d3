#pragma once

#include "gui/project/DomainParams.h"
#include "gui/project/SedimentParams.h"
#include "gui/project/SimuParams.h"
#include "gui/project/SurfaceParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

/// One record of each parameter group, as one part of a journal holds them (the static part or a
/// sequence), in the journal's order. Built with the kernel's defaults.
struct ProjectGroups {
    SimuParams simu;
    DomainParams domain;
    SurfaceParams surface;
    SedimentParams sediment;

    /// Reads the sections in order, stopping at the first that fails; true on failure. The domain
    /// reads nothing in a sequence (`initial` false).
    bool read(JournalReader& reader, bool initial);
    /// Writes the sections in order; the domain writes nothing in a sequence.
    void write(JournalWriter& writer, bool initial) const;
};

}  // namespace ravol
