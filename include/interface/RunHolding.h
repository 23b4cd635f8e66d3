#pragma once

#include <functional>

namespace ravol {

class iParameters;

/// What a run holds as a sequence starts, which the sequence's lines are judged against: the parameters
/// that give its system and its grid (null while no grid is set), whether its columns hold an upper limit
/// and whether it has conditioning wells. Taken from the simulator as it stands, or from a saved state as its
/// files were taken, before the state replaces anything.
struct RunHolding {
    const iParameters* parameters = nullptr;
    bool upperLimit = false;
    bool wells = false;
};

/// Judges a saved state about to be loaded by what it holds: false stops the load before the state
/// replaces anything.
using StateCheck = std::function<bool(const RunHolding&)>;

}  // namespace ravol
