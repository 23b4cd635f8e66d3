#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interface/RunHolding.h"
#include "kernel/engine/StateFiles.h"

namespace ravol {

class Simulator;
class Tracer;

/// The folder that holds the whole state of a simulation, so that a run can go on where it stopped:
/// "params.txt", "wells.txt" with one "<name>.dat" per well, "simu.dat", "emap.txt", then
/// "centerline.txt", "erosive.txt", "tecto.txt", "flattening.txt" and "upperlimit.txt" (the columns'
/// upper limits as they hold them) when they apply, and last
/// "dyparams.txt". Saving chains the simulator's operations on these files; loading takes them all at
/// once from the folder and hands the simulator what it took; the first step that fails ends the chain
/// and reports in its own words. The folder must exist. A save writes into a fresh folder beside it and
/// swaps it in when every file is written, so the folder always holds one whole save: the old one when
/// the save fails or the process dies, no file of it left when a part is no longer in use. A load reads
/// one save whole, whatever is saved into the folder meanwhile, or refuses, naming the folder.
class StateFolder {
public:
    /// The files that are written only when the simulation has what they hold.
    struct Contents {
        bool centerline = false;
        bool erosive = false;
        bool tecto = false;
        bool flattening = false;
        bool upperLimit = false;
    };

    static constexpr const char* PARAMS = "params.txt";
    static constexpr const char* WELLS = "wells.txt";
    static constexpr const char* BLOCK = "simu.dat";
    static constexpr const char* EMAP = "emap.txt";
    static constexpr const char* CENTERLINE = "centerline.txt";
    static constexpr const char* EROSIVE = "erosive.txt";
    static constexpr const char* TECTO = "tecto.txt";
    static constexpr const char* FLATTENING = "flattening.txt";
    static constexpr const char* UPPER_LIMIT = "upperlimit.txt";
    static constexpr const char* DYPARAMS = "dyparams.txt";
    /// Every file a state folder may hold, but the wells' own.
    static constexpr const char* FILES[] = {PARAMS,  WELLS, BLOCK,      EMAP,        CENTERLINE,
                                            EROSIVE, TECTO, FLATTENING, UPPER_LIMIT, DYPARAMS};

    /// One file (or the wells) of a save, written into the folder it is given.
    using Step = std::function<bool(const std::string& folder)>;

    static bool save(Simulator& simulator, const std::string& folder, const Contents& contents);
    /// The steps of a save in their order, each one a simulator operation.
    static std::vector<Step> saveSteps(Simulator& simulator, const Contents& contents);
    /// Runs the steps in a fresh folder beside `folder` and swaps it in when every step succeeded; a
    /// folder that `replacementRefusal` refuses is left as it is, with an error.
    static bool write(const std::string& folder, const std::vector<Step>& steps, Tracer& tracer);
    /// Takes the state's files from the folder at once (`StateFiles`: one save whole, whatever is
    /// saved into the folder meanwhile, or a refusal naming the folder) and reads them back
    /// (`StateLoad`), once `check` (when given) accepts what they hold. `seam` is called after each file
    /// is taken.
    static bool load(Simulator& simulator, const std::string& folder, const StateFiles::Seam& seam = {},
                     const StateCheck& check = {});

    /// Empty when a well of this name can be saved; otherwise why not: its file ("<name>.dat") would be a
    /// file of the state itself (a well named "simu" would be overwritten by the block). Compared without
    /// case, as some file systems do.
    static std::string wellNameRefusal(const std::string& name);

    /// The system of the run whose state `folder` holds: SIM_TYPE as its params.txt gives it, empty when
    /// the file cannot be read or gives none.
    static std::string systemType(const std::string& folder);

    /// Empty when a save may replace `folder` whole: absent, empty, or holding only what a save writes
    /// (its own files, the files of the wells its "wells.txt" lists, and the temporaries a killed write of
    /// one of them leaves, named after it: "params.txt.<suffix>"), none of them a folder. Otherwise why
    /// not: "<folder> is not a folder", or "it holds <name>, ..." for the first entry in name order that
    /// no save writes.
    static std::string replacementRefusal(const std::string& folder);
};

}  // namespace ravol
