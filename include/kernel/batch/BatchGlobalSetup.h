#pragma once

#include <cstddef>
#include <string>

namespace ravol {

class iDomain;
class iSimulator;
class Tracer;
class UserClassList;
struct BatchSettings;

/// Turns the settings of a batch file's global section that concern the simulator into simulator
/// state, once, on a simulator that is not ready yet: the initialisation, the check of the extracted
/// well columns against the grid, the flattening surface, the user classes, the conditioning wells
/// with the non-expert inference from them, and the older basement topography.
/// Reads the settings; writes only the simulator. A failing step leaves the earlier ones applied.
class BatchGlobalSetup {
public:
    BatchGlobalSetup(const BatchSettings& settings, iSimulator& simulator);

    /// 0 when the simulator was ready already or everything applied; the non-zero code of the
    /// initialisation; 2 on any other failure.
    int apply();
    /// The user classes the settings define into `classes`; false, with the list's message, when one
    /// cannot be added.
    static bool userClasses(const BatchSettings& settings, UserClassList& classes);
    /// Empty unless the run starts from the state its first sequence loads, which makes the simulator
    /// without this section: then the refusal of the first line that acts only on a run this section
    /// starts (its wells, their user classes, the flattening surface, the basement).
    static std::string loadedStateRefusal(const BatchSettings& settings);
    /// Empty when every extracted well's column lies in a grid of `nx` x `ny` nodes; else the error naming
    /// the first one outside and the grid's size.
    static std::string extractedWellsRefusal(const BatchSettings& settings, int32_t nx, int32_t ny);

private:
    Tracer& tracer() const;
    bool checkExtractedWells() const;
    bool loadFlattening() const;
    bool loadUserClasses() const;
    bool loadWells() const;
    /// Reads the well of rank k and adds it to the simulator; false, with an error that names the well
    /// and its file, when either fails.
    bool loadWell(size_t k) const;
    /// `loadWell` without its last word: a failure may leave no message.
    bool readAndAddWell(size_t k) const;
    bool inferFromWells() const;
    bool loadBasement() const;

    const BatchSettings& _settings;
    iSimulator& _simulator;
};

}  // namespace ravol
