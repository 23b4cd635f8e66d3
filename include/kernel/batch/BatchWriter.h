#pragma once

#include <ostream>
#include <string>

namespace ravol {

class BatchInput;
class iSimulator;
class Tracer;
struct BatchSection;
struct BatchSources;

/// Writes a batch file that reproduces a project's simulation: a global section (system type,
/// conditioning wells, user classes, flattening surface), then one sequence section for each section
/// the project gives, or else one built from the simulator's current state (stop condition or
/// iteration count, upper limit, surfaces, initial seed, every parameter but an unset one the batch
/// reader would refuse, and the expert settings). Every input file is copied into a sub-folder of the
/// batch file's folder and named "./<sub-folder>/<file name>". Reads the simulator, never changes it;
/// the batch file is written aside and renamed into place once complete.
class BatchWriter {
public:
    /// True when the whole batch file was written.
    static bool exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources);
    /// Writes the sequence section of the simulator's current state; false when the stream is bad, an
    /// input cannot be copied or an upper limit without its file is not flat.
    static bool writeSequence(std::ostream& out, iSimulator& simulator, const std::string& folder,
                              const std::string& zulFile, const std::string& erosiveFile,
                              const std::string& tectoFile, const std::string& emapFile, bool converted);

private:
    /// Writes one sequence section; false when the stream is bad, an input cannot be copied or an
    /// upper limit has neither its file nor its elevation.
    static bool writeSection(std::ostream& out, Tracer& tracer, const std::string& folder,
                             const BatchSection& section);
    static bool writeGlobal(std::ostream& out, iSimulator& simulator, const std::string& folder,
                            const BatchSources& sources);
    /// The project's sections, or the section of the current state when it gives none.
    static bool writeSections(std::ostream& out, iSimulator& simulator, const std::string& folder,
                              const BatchSources& sources);
    static bool writeUpperLimit(std::ostream& out, const BatchInput& input, const std::string& folder,
                                const BatchSection& section);
    /// The elevation of the simulator's upper limit; false when it has none or it is not flat.
    static bool flatLimit(iSimulator& simulator, double& elevation);
    /// True when `file` names a file ("" and "None" do not).
    static bool isGiven(const std::string& file);
    /// Copies `file` into `folder` + `sub` + "/" and gives the name the batch file uses for the copy.
    static bool copyInto(const std::string& file, const std::string& folder, const std::string& sub,
                         std::string& written);
};

}  // namespace ravol
