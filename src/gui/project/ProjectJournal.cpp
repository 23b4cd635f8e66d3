// The project's journal: the static part written when iteration 0 is saved, one sequence appended
// after every run, and the replay of a journal part by part into the groups and the kernel.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "gui/console/MessageBoxes.h"
#include "gui/project/LoggedErrors.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace fs = std::filesystem;

bool Project::writeJournal() {
    if (_journal_writer.reset()) {
        tracer()->error("Unable to initiate the output journal file " + _journal_writer.fileName() + ": " +
                        systemReason(_journal_writer.fileName(), _journal_writer.failure()));
        return false;
    }
    _sections.clear();
    const bool opened = openJournal({});
    writeParams(true);
    return closeJournal(opened);
}

bool Project::openJournal(const std::string& recorded) {
    if (!_journal_writer.open(recorded)) return true;
    // The lines still join the journal in memory; the message log says why the file cannot take them.
    tracer()->error("Unable to open the output journal file " + _journal_writer.fileName() +
                    " for writing: " + systemReason(_journal_writer.fileName(), _journal_writer.failure()));
    return false;
}

bool Project::closeJournal(bool opened) {
    _journal_writer.close();
    _journal_text = _journal_writer.text();
    // A file that could not be opened has been reported already.
    return opened && !writeFailed(_journal_writer);
}

void Project::rememberJournal() {
    _journal_text = journalOnDisk().value_or(std::string());
}

bool Project::writeRememberedJournal(const std::string& path) const {
    return writeJournalText(path, _journal_text);
}

bool Project::writeJournalText(const std::string& path, const std::string& text) const {
    const std::string failure = OutDataFile::replace(path, [&](OutDataFile& out) { out << text; });
    if (!failure.empty()) tracer()->error("Cannot save the journal: " + failure);
    return failure.empty();
}

std::optional<std::string> Project::journalOnDisk() const {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(currentJournalPath(), error))) return std::nullopt;
    std::ifstream in(currentJournalPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Project::keepLastSaved() {
    if (_saved || !_opened) return true;
    const std::string current = currentJournalPath();
    if (_saved_journal) return writeJournalText(current, *_saved_journal);
    // Nothing was saved: the journal the run wrote goes, and only a file of that name.
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(current, error)) || fs::remove(current, error)) return true;
    tracer()->error("Cannot remove the journal " + current + ": " + error.message());
    return false;
}

void Project::writeParams(bool initial) {
    ProjectGroups groups = _groups;
    if (initial) refresh(groups);
    groups.write(_journal_writer, initial);
}

bool Project::defineSequence() {
    const int64_t iterations = int64_t{_simulator.getIteration()} - int64_t{_last_iteration};
    if (iterations <= 0 || iterations > INT32_MAX) {
        tracer()->error("Number of iteration for current sequence is negative or null!");
        return false;
    }
    // The sequence joins the journal the project holds even when the file cannot take it: the next
    // write of the journal, a save included, writes it whole.
    const bool opened = openJournal(_journal_text);
    writeSequencePart(_groups, iterations);
    _last_iteration = _simulator.getIteration();
    _sections.push_back(_running_section);
    _sections.back().launchIt = iterations;
    return closeJournal(opened);
}

void Project::writeSequencePart(const ProjectGroups& groups, int64_t iterations) {
    _journal_writer.writeEmptyLine();
    _journal_writer.writeBool("Define a new sequence", true);
    groups.write(_journal_writer, false);
    _journal_writer.writeInt("Number of iterations for this sequence", static_cast<int32_t>(iterations));
}

bool Project::writeFailed(const JournalWriter& writer) const {
    if (!writer.hasFailed()) return false;
    tracer()->error("Cannot write the journal file " + writer.fileName() + ": " +
                    systemReason(writer.fileName(), writer.failure()));
    return true;
}

bool Project::readStaticParams(JournalReader& reader) {
    ProjectGroups groups;
    if (groups.read(reader, true) || apply(groups, true) || beyondHardLimits()) return false;
    _replayed_seed = groups.simu.seed;
    return true;
}

bool Project::readSequence(JournalReader& reader, int32_t& iterations) {
    iterations = 0;
    bool defined = false;
    // The end of the file ends the sequences; any other word in place of the flag is refused.
    std::string word;
    if (reader.readBool(defined, &word)) return word.empty() && reader.endedBeforeValue();
    if (!defined) return true;
    ProjectGroups groups;
    int32_t count = 0;
    if (groups.read(reader, false) || reader.readUnsigned(count)) return false;
    const bool failed = apply(groups, false) || beyondHardLimits();
    iterations = count;
    return !failed;
}

bool Project::countSequences(const std::string& path, uint32_t& count) {
    std::vector<BatchSection> sections;
    return replaySequences(path, count, sections);
}

bool Project::replaySequences(const std::string& path, uint32_t& count, std::vector<BatchSection>& sections) {
    count = 0;
    sections.clear();
    JournalReader reader(path);
    if (reader.open()) return false;
    const LoggedErrors said(*tracer());
    bool read = readStaticParams(reader);
    while (read) {
        int32_t iterations = 0;
        read = readSequence(reader, iterations);
        // A sequence of no iteration ends the journal.
        if (!read || iterations == 0) break;
        ++count;
        sections.push_back(startingSection());
        sections.back().launchIt = iterations;
    }
    // Every refusal of a journal says where and why: the groups' own words may name neither.
    const std::string reason = reader.stopReason();
    if (!read &&
        (said.lines().empty() || (reader.stoppedOnValue() && said.lines().find(reason) == std::string::npos)))
        tracer()->error(reason);
    reader.close();
    return read;
}

bool Project::launchJournal() {
    _journal_active = false;
    _nb_sequences = 0;
    _sequence_index = 0;
    _sequence_iterations = 0;
    _journal_reader.close();
    if (!countSequences(_input_journal, _nb_sequences)) return false;
    _journal_reader.setFileName(_input_journal);
    if (_journal_reader.open()) return false;
    const bool started = readStaticParams(_journal_reader) &&
                         (_nb_sequences == 0 || readSequence(_journal_reader, _sequence_iterations));
    if (!started) {
        _journal_reader.close();
        return false;
    }
    _journal_active = true;
    return true;
}

bool Project::nextSequence() {
    const bool read = readSequence(_journal_reader, _sequence_iterations);
    if (read && _sequence_iterations != 0) {
        ++_sequence_index;
    } else {
        exitJournal();
    }
    return read;
}

void Project::exitJournal() {
    _journal_reader.close();
    _journal_active = false;
}

bool Project::moveJournalToBackup() {
    // The journal the project holds is replayed: its file may have gone or been replaced from outside.
    if (!writeRememberedJournal(_path + "/" + _backup_journal_name) || _journal_text.empty()) return false;
    const std::string current = currentJournalPath();
    std::error_code error;
    // Only a file is removed: anything else planted at the name is left to the next write to refuse.
    if (fs::is_regular_file(fs::symlink_status(current, error)) && !fs::remove(current, error)) {
        MessageBoxes::show("Warning: Could not delete the Current Journal File!", "Warning!");
        return false;
    }
    _input_journal = _path + "/" + _backup_journal_name;
    _journal_active = false;
    _journal_text.clear();
    _sections.clear();
    return true;
}

}  // namespace ravol
