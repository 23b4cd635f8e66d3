#pragma once

#include <ostream>
#include <string>

namespace ravol {

class iSimulator;
struct BatchSources;

/// Writes a batch file that reproduces a project's simulation: a global section (system type,
/// conditioning wells, user classes, flattening surface) and one sequence section built from the
/// simulator's current state (iteration count or stop condition, upper limit, surfaces, initial seed,
/// every parameter but an unset one the batch reader would refuse, and the expert settings). Every
/// input file is copied into a sub-folder of the batch file's folder and named
/// "./<sub-folder>/<file name>". Reads the simulator, never changes it; the batch file is written
/// aside and renamed into place once complete.
class BatchWriter {
public:
    /// True when the whole batch file was written.
    static bool exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources);
    /// Writes the sequence section; false when the stream is bad or an input cannot be copied.
    static bool writeSequence(std::ostream& out, iSimulator& simulator, const std::string& folder,
                              const std::string& zulFile, const std::string& erosiveFile,
                              const std::string& tectoFile, const std::string& emapFile, bool converted);

private:
    static bool writeGlobal(std::ostream& out, iSimulator& simulator, const std::string& folder,
                            const BatchSources& sources);
    static bool writeUpperLimit(std::ostream& out, iSimulator& simulator, const std::string& folder,
                                const std::string& zulFile);
    static void writeParameters(std::ostream& out, iSimulator& simulator);
    /// True when `file` names a file ("" and "None" do not).
    static bool isGiven(const std::string& file);
    /// Copies `file` into `folder` + `sub` + "/" and gives the name the batch file uses for the copy.
    static bool copyInto(const std::string& file, const std::string& folder, const std::string& sub,
                         std::string& written);
};

}  // namespace ravol
