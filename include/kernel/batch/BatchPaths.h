#pragma once

#include <filesystem>
#include <string>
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
///   wells and their trajectories, surfaces, maps, centerlines).
/// - A state folder is absent, empty or holds a saved state only (`StateFolder::replacementRefusal`),
///   can be made where it is named, and neither is nor holds the working folder, the batch file, a file
///   the batch reads or writes, or another sequence's state folder. The folder a sequence loads may be
///   the one it saves.
class BatchPaths {
public:
    BatchPaths(const BatchSettings& settings, Tracer& tracer);

    /// False, with one error naming the batch file and what clashes, at the first clash.
    bool check() const;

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

    void addInputs();
    void addOutputs();
    void addStateFolders();
    /// Adds `name` (the text of the batch file) under `keyword` to `list`, unless it is empty: as it is
    /// reached (`resolved`), or as it is written (`written`).
    void add(std::vector<Named>& list, const std::string& keyword, const std::string& name) const;
    void addWritten(std::vector<Named>& list, const std::string& keyword, const std::string& name) const;
    bool checkOutputs() const;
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
    /// The files written under their own name, and those a name only begins (the periodic blocks).
    std::vector<Named> _outputs;
    std::vector<Named> _output_bases;
    std::vector<Named> _saved;
    std::vector<Named> _loaded;
};

}  // namespace ravol
