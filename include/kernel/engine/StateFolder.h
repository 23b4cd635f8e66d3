#pragma once

#include <string>

namespace ravol {

class Simulator;

/// The folder that holds the whole state of a simulation, so that a run can go on where it stopped:
/// "params.txt", "wells.txt" with one "<name>.dat" per well, "simu.dat", "emap.txt", then
/// "centerline.txt", "erosive.txt", "tecto.txt" and "flattening.txt" when they apply, and last
/// "dyparams.txt". Saving and loading chain the simulator's operations on these files; the first step
/// that fails ends the chain and reports in its own words. The folder must exist; nothing is deleted.
class StateFolder {
public:
    /// The files that are written only when the simulation has what they hold.
    struct Contents {
        bool centerline = false;
        bool erosive = false;
        bool tecto = false;
        bool flattening = false;
    };

    static bool save(Simulator& simulator, const std::string& folder, const Contents& contents);
    /// Loads the parameters, refuses a grid beyond the node limit, initialises the simulator leniently
    /// and reads the state back into it: flattening surface, block, wells, dynamic parameters, erodibility
    /// map, centerline (the block's altered elevations kept), erosive surface, tectonic map, and the
    /// dynamic parameters once more.
    static bool load(Simulator& simulator, const std::string& folder);

    /// True when the file can be opened for reading.
    static bool exists(const std::string& path);
};

}  // namespace ravol
