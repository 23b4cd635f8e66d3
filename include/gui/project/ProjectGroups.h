#pragma once

#include "gui/project/AggradationParams.h"
#include "gui/project/AvulsionParams.h"
#include "gui/project/DomainParams.h"
#include "gui/project/EquilibriumProfileParams.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/GrainsizeParams.h"
#include "gui/project/MassBalanceParams.h"
#include "gui/project/MiscParams.h"
#include "gui/project/NetworkParams.h"
#include "gui/project/SedimentParams.h"
#include "gui/project/SimuParams.h"
#include "gui/project/SurfaceParams.h"
#include "gui/project/WellsParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;

/// One record of each of the thirteen parameter groups, as one part of a journal holds them (the
/// static part or a sequence), in the journal's order, which is also the order every group is read,
/// written, refreshed and applied in. Built with the kernel's defaults. The Miscellaneous options
/// come last, after the system type the domain may reset the store to.
struct ProjectGroups {
    SimuParams simu;
    DomainParams domain;
    SurfaceParams surface;
    WellsParams wells;
    NetworkParams network;
    ErodibilityParams erodibility;
    AvulsionParams avulsion;
    EquilibriumProfileParams equilibriumProfile;
    GrainsizeParams grainsize;
    SedimentParams sediment;
    MassBalanceParams massBalance;
    AggradationParams aggradation;
    MiscParams misc;

    /// Reads the sections in order, stopping at the first that fails; true on failure. The domain
    /// reads nothing in a sequence (`initial` false) and the wells only their options. A journal
    /// older than the grain-size, sediment and mass-balance sections has a word where the
    /// grain-size flag stands: those three keep their defaults and the aggradation starts at it.
    /// A journal older than the Miscellaneous section keeps those options' defaults.
    bool read(JournalReader& reader, bool initial);
    /// Writes the sections in order; the domain writes nothing in a sequence, the wells only their
    /// options.
    void write(JournalWriter& writer, bool initial) const;

    /// Calls `visit` on every record, in the journal's order.
    template <class Visit>
    void forEach(Visit&& visit) {
        walk(*this, visit);
    }
    template <class Visit>
    void forEach(Visit&& visit) const {
        walk(*this, visit);
    }

private:
    template <class Groups, class Visit>
    static void walk(Groups& groups, Visit& visit) {
        visit(groups.simu);
        visit(groups.domain);
        visit(groups.surface);
        visit(groups.wells);
        visit(groups.network);
        visit(groups.erodibility);
        visit(groups.avulsion);
        visit(groups.equilibriumProfile);
        visit(groups.grainsize);
        visit(groups.sediment);
        visit(groups.massBalance);
        visit(groups.aggradation);
        visit(groups.misc);
    }

    bool readFromGrainsize(JournalReader& reader, bool initial);
};

}  // namespace ravol
