/*
 * Builds a list of messages naming the batch settings that a journal cannot hold. The global
 * section is checked first, then the sequences in their stored order, so the messages follow that
 * order too. An empty list means that none of the checked settings is in use.
 */
#include "gui/project/BatchJournalGaps.h"

#include "kernel/batch/BatchSettings.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

/// The upper-limit type a sequence gives, when it gives one.
double givenLimitType(const BatchSequence& sequence) {
    const auto given = sequence._parameters.find(kw::ZUL_TYPE);
    // A sequence without the keyword counts as STOP, so it yields no message about its limit type.
    return given == sequence._parameters.end() ? parameterValue(UpperLimitType::STOP) : given->second;
}

void addSequenceGaps(const BatchSequence& sequence, std::vector<std::string>& gaps) {
    // Each message carries the sequence number, since one sequence may add several and they all
    // land in the same list.
    const std::string head = "sequence #" + NumberText::integer(sequence._number) + ": ";
    const auto add = [&](const std::string& what) { gaps.push_back(head + what); };
    if (sequence._snap_load_on)
        add("loads the state saved in " + sequence._snap_load_dir + " (SNAP_LOAD_DIR)");
    if (sequence._new_topo_on) add("replaces the topography (NEW_TOPO)");
    if (sequence._new_cl_on) add("replaces the centerline (NEW_CL_FILE or NEW_CL_POINT)");
    // The type matters only when the sequence asks for an upper limit; a type given without one is
    // not reported.
    if (sequence.asksUpperLimit() && givenLimitType(sequence) != parameterValue(UpperLimitType::STOP))
        add("uses an upper limit of type " + NumberText::general(givenLimitType(sequence)) +
            " (ZUL_TYPE; the journal holds type 1 only)");
    if (sequence._erase_facies_on) add("erases facies after it (ERASE_FACIES)");
    if (sequence._erase_facies_fk_on) add("erases facies after it (ERASE_FACIES_FK)");
}

}  // namespace

std::vector<std::string> BatchJournalGaps::of(const BatchSettings& settings) {
    std::vector<std::string> gaps;
    if (!settings._basement_file.empty())
        gaps.push_back("the global section: a basement topography (BASEMENT_TOPO)");
    for (const BatchSequence& sequence : settings._sequences) addSequenceGaps(sequence, gaps);
    return gaps;
}

}  // namespace ravol
