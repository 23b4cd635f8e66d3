#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/wells/UserClassList.h"

namespace ravol {

class JournalReader;
class JournalWriter;

/// The wells group: the conditioning wells of the project (file names in its wells folder), the
/// user classes that map the wells' attribute values to facies, and the four options of the well
/// conditioning. Only the options reach the parameter store; the project hands the wells and the
/// classes to the simulator. Its journal section "Wells" holds the wells and the classes in the
/// static part only (`full`), the options in every part.
/// The operations that answer a bool answer true on failure.
struct WellsParams {
    /// No well, no class, the kernel's default options.
    WellsParams();

    /// Number of entries of `well_names`.
    int32_t n_wells = 0;
    std::vector<std::string> well_names;
    /// In the order of their indices.
    UserClassList user_classes;
    /// Chance that a blocking by a well is ignored [%] (`COND_WELL_RELAX`)
    double relaxation = 0.0;
    /// (`COND_WELL_CLOSURE_ON`)
    bool closure_on = false;
    /// The run stops once every well is honoured (`COND_WELL_STOP_HONORED`).
    bool stop_honored = false;
    /// Closure limit [m] (`COND_WELL_CLOSURE`)
    double closure = 0.0;

    /// The kernel's current options; the wells and the classes stay as they are.
    void fromKernel();
    /// Sets the four options without any range check (the kernel checks them when a sequence
    /// starts); true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// A failure among the wells or the classes (a negative count, fewer well files than the count
    /// or a colour component outside [0, 1] among them) shows the "Error!" box with the reason of the
    /// refusal, the reader's for a value it could not read, and keeps no class. Journals older than the stop
    /// option hold the closure limit in its place. A "*" keeps a value; in place of a bool it fails.
    bool readJournal(JournalReader& reader, bool full);
    void writeJournal(JournalWriter& writer, bool full) const;

private:
    void writeClasses(JournalWriter& writer) const;
    bool readWellsAndClasses(JournalReader& reader);
    bool readWells(JournalReader& reader);
    static std::string unreadMessage(const JournalReader& reader);
    bool readClasses(JournalReader& reader);
    bool readClass(JournalReader& reader, UserClass& added, int32_t index);
    bool addClass(UserClass added, int32_t index);
};

}  // namespace ravol
