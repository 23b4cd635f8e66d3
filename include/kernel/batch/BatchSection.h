#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

class iParameters;

/// One "[NEW_SEQ]" section of a batch file that replays a simulation: how long its sequence runs,
/// the surfaces it loads (files, copied beside the batch file when it is written, or the elevation
/// of a flat upper limit [m]) and the lines of the parameters in force when it started, "KEY=value":
/// the seed, every parameter of the store but an unset one the batch reader would refuse, then the
/// expert settings.
struct BatchSection {
    /// Iterations to run [iterations]; -1 until the upper limit or the honoured wells stop it.
    int64_t launchIt = -1;
    UpperLimitType limitType = UpperLimitType::NONE;
    /// The upper limit's file, or else its elevation [m]; neither: the simulator's limit, when flat.
    std::string zulFile;
    double zulTopo = UNDEFINED_REAL;
    std::string emapFile;
    bool emapConvert = false;
    std::string erosiveFile;
    std::string tectoFile;
    std::vector<std::string> parameterLines;

    /// The parameter lines of `parameters` as they stand, with `seed` as the seed.
    void takeParameters(const iParameters& parameters, int32_t seed);
};

}  // namespace ravol
