#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interface/RunHolding.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {

class GridParams;
class Simulator;
class StateFiles;
class TakenFile;
class Tracer;

/// Reads the files of a saved state, taken at once from its folder (`StateFiles`), back into a simulator.
/// First it reads what the state holds without touching the simulator: the parameters (a grid beyond the
/// node limit refused), the surfaces, the centerline (missing only where the dynamic parameters
/// record that the run had no channel) and the list of the wells; a check given by the
/// caller judges that (`RunHolding`) and may stop the load there, the simulator left as it was. Then the
/// state replaces the simulator's: the parameters, the block's size checked against their grid before it
/// is built, each grid of the state checked against the grid of the parameters before the domain takes
/// any (files that disagree are refused, naming both), the simulator initialised leniently and given the
/// flattening surface, the block, the upper limit, the wells, the dynamic parameters, the erodibility
/// map, the channel (the block's altered elevations kept), the erosive surface, the tectonic map, and
/// the dynamic parameters once more. A limit type without a limit in any column is dropped, with a
/// warning: the run goes on with none. The first step that fails ends the load and reports in its own
/// words.
class StateLoad {
public:
    StateLoad(Simulator& simulator, const StateFiles& files, const std::string& folder);

    /// The load, once `check` (when given) accepts what the state holds.
    bool run(const StateCheck& check);

private:
    /// The parameters of the state, read beside the simulator's.
    bool readParameters();
    /// The grids and the centerline of the state, read before the simulator is initialised.
    bool readSurfaces();
    /// A state without a centerline file is one saved while the run had no channel (its deposits eroded
    /// down to an upper limit of type 2, a draped run, the channel abandoned), as its dynamic parameters
    /// record; any other is refused, naming the folder and the file.
    bool savedWithoutChannel();
    /// The grid `name` of the state, when it holds one; false, with the error `failure` followed by the
    /// file and why, when it cannot be read.
    bool readGrid(const char* name, const char* failure, std::optional<GridReal>& grid);
    /// False, with an error naming both files, when a grid of the state lies elsewhere than the grid of
    /// the parameters.
    bool gridsAgree(const GridParams& domain);
    bool gridAgrees(const char* name, const std::optional<GridReal>& grid, const GridParams& domain);
    /// What the state holds, as the checks before the load see it.
    RunHolding holding() const;
    /// The state replaces what the simulator holds.
    bool apply();
    /// False, with an error naming both files, when the block is too short for the grid of the
    /// parameters the simulator took.
    bool blockFits();
    bool readBlock();
    /// False, with an error naming both files, when the block holds deposits of a later iteration than
    /// the dynamic parameters give: the run would lay its deposits beneath them.
    bool agesAgree();
    /// The names of the state's wells, from its list.
    bool readWellList();
    /// The wells of the list, into the simulator.
    bool readWells();
    bool readChannelAndSurfaces();
    bool goesOnWithoutAMissingLimit();
    /// The taken file `name`; null, with an error naming the folder, when the state holds none.
    const TakenFile* required(const char* name);
    std::string path(const char* name) const;

    Simulator& _simulator;
    const StateFiles& _files;
    std::string _folder;
    Tracer& _tracer;
    Parameters _parameters;
    std::vector<std::string> _wellNames;
    std::optional<GridReal> _flattening;
    std::optional<GridReal> _upperLimit;
    std::optional<GridReal> _emap;
    std::optional<GridReal> _erosive;
    std::optional<GridReal> _tecto;
    std::optional<Centerline> _centerline;
};

}  // namespace ravol
