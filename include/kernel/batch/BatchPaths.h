#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ravol {

class BatchSequence;
class Tracer;
struct BatchSettings;

/// The files a loaded batch reads and writes and the state folders its sequences replace whole, judged
/// together once the load's checks have named them all, before anything runs or is written. Paths are
/// compared as the system reaches them from the working folder: absolute, with ".", ".." and links
/// resolved, but for a link at an output's own name, which its writer replaces.
/// - Every file the batch writes has a path of its own, which no file it reads has (the batch file,
///   wells and their trajectories, surfaces, maps, centerlines, the files of a state it loads). The
///   blocks written every KVX_IT iterations count at the iterations the run may reach: from 0, or the
///   iteration of the state a sequence loads, on by each sequence's LAUNCH_IT.
/// - Nothing is written into a state folder a sequence loads, while it holds a saved state only.
/// - A state folder is absent, empty or holds a saved state only (`StateFolder::replacementRefusal`),
///   can be made where it is named, and neither is nor holds the working folder, the batch file, a file
///   the batch reads or writes, or another sequence's state folder, nor lies in such a loaded state
///   folder. The folder a sequence loads may be the one it saves.
class BatchPaths {
public:
    /// Reads the state folders the sequences of `settings` load as they stand: before the checks of the
    /// load make the outputs that do not exist yet.
    BatchPaths(const BatchSettings& settings, Tracer& tracer);

    /// Once the load's checks have settled every name: false, with one error naming the batch file and
    /// what clashes, at the first clash. Called once.
    bool check();

    /// `path` as the system reaches it from the working folder, links followed: where a file is read
    /// and a state folder replaced.
    static std::filesystem::path resolved(const std::string& path);
    /// Where an output named `path` is written: its folder resolved, its own name kept, since a writer
    /// replaces a link that stands there instead of following it.
    static std::filesystem::path written(const std::string& path);

private:
    /// A path the batch names, with the keyword that names it.
    struct Named {
        std::string keyword;
        std::filesystem::path path;
    };
    /// The first and the last iteration a sequence may start or end at: one that stops early, at an
    /// upper limit, leaves the next to start anywhere between.
    using Span = std::pair<int64_t, int64_t>;
    /// The blocks written every `period` iterations: in `folder`, named after `stem` and the iteration
    /// (`BatchExports::periodicName`), at each multiple of the period within the spans of iterations
    /// the sequences may run.
    struct PeriodicBlocks {
        std::filesystem::path folder;
        std::string stem;
        int64_t period = 0;
        std::vector<Span> reached;
    };
    /// The span each state folder a sequence saves ends at, in the order they are saved.
    using Ends = std::vector<std::pair<std::filesystem::path, Span>>;

    void addInputs();
    void addOutputs();
    void addSavedStates();
    void addLoadedStates();
    /// Adds the entries of the loaded state folder to the files read; true when they are all regular
    /// files.
    bool addStateFiles(const Named& folder);
    void addPeriodicBlocks();
    /// Where the sequence that loads a state starts: where the latest earlier sequence saving into its
    /// folder ended, or the iteration the state's dynamic parameters give (`current` without one).
    Span loadedStart(const BatchSequence& sequence, const Ends& ends, Span current) const;
    /// `name` (the text of the batch file) as the system reaches it (`resolved`).
    std::filesystem::path located(const std::string& name) const;
    /// Adds `name` (the text of the batch file) under `keyword` to `list`, unless it is empty: as it is
    /// reached (`resolved`), or as it is written (`written`).
    void add(std::vector<Named>& list, const std::string& keyword, const std::string& name) const;
    void addWritten(std::vector<Named>& list, const std::string& keyword, const std::string& name) const;
    /// The periodic block written at `path`, if the run writes one there.
    std::optional<Named> blockAt(const std::filesystem::path& path) const;
    /// The first periodic block the run writes, if it writes one.
    std::optional<Named> firstBlock() const;
    bool checkOutputs() const;
    bool checkBlocks() const;
    /// False, with the error, when the file written at `output` is one the batch reads or lies in a
    /// state folder it loads.
    bool checkWritten(const Named& output) const;
    bool refuseOutput(const std::string& reason) const;
    bool checkStateFolder(const BatchSequence& sequence, const std::filesystem::path& folder) const;
    /// Why `folder` cannot be replaced whole; empty when it can.
    std::string stateFolderRefusal(const std::filesystem::path& folder) const;
    /// Why the folder named `folder` cannot be made where it is named, under a folder that does not
    /// exist; empty when it can.
    static std::string parentRefusal(const std::string& folder);
    bool fail(const std::string& message) const;

    const BatchSettings& _settings;
    Tracer& _tracer;
    std::filesystem::path _working;
    std::vector<Named> _inputs;
    /// The entries of the state folders the sequences load, which the run reads, as they stood before the
    /// checks made any output.
    std::vector<Named> _state_files;
    std::vector<Named> _outputs;
    std::optional<PeriodicBlocks> _blocks;
    std::vector<Named> _saved;
    std::vector<Named> _loaded;
    /// The folders loaded that hold a saved state only, which an output or a folder in them would spoil.
    std::vector<Named> _loaded_states;
};

}  // namespace ravol
