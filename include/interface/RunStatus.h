#pragma once

#include <cstdint>

namespace ravol {

/// The integer result of the simulator's operations (init, launch, newSequence, run, endRun,
/// checkParameters, runBatch) and of the parameter consistency report.
using RunStatus = int32_t;

namespace RunStatusCode {

/// Success; a run may go on.
inline constexpr RunStatus SUCCESS = 0;
/// A statistics file cannot be opened, an exception ended launch or run, or a batch file cannot be loaded.
inline constexpr RunStatus FAILURE = 1;
/// Initialisation or the erosive-surface preparation failed.
inline constexpr RunStatus INIT_FAILED = 2;
/// The simulator is not initialised, or no sequence was started.
inline constexpr RunStatus NOT_READY = 3;
/// The initial route of a new channel cannot be built.
inline constexpr RunStatus NO_ROUTE = 4;
/// Some parameters are outside their usual range: a warning, the sequence may still start.
inline constexpr RunStatus PARAMETER_WARNING = 5;
/// Parameter error: the sequence must not start.
inline constexpr RunStatus PARAMETER_ERROR = 6;
/// The upper limit has been reached.
inline constexpr RunStatus UPPER_LIMIT_REACHED = 7;
/// All conditioning wells are honoured.
inline constexpr RunStatus WELLS_HONORED = 8;
/// The progress callback answered stop.
inline constexpr RunStatus STOPPED = 9;

}  // namespace RunStatusCode
}  // namespace ravol
