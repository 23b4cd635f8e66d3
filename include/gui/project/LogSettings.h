#pragma once

#include <cstdint>

namespace ravol {

class Tracer;

/// What a batch file sets in the message log for itself: its level and its statistics.
struct LogSettings {
    int32_t verbosity = 0;
    uint32_t statsInterval = 0;
    bool everyInterval = false;
    bool beforeAvulsion = false;
    bool allProportions = false;
    bool centerline = false;
    bool grainsize = false;
};

/// The log's settings as they stand.
LogSettings settingsOf(const Tracer& log);
/// Gives the settings to the log.
void applySettings(Tracer& log, const LogSettings& settings);
/// The log's level and interval with every statistics table off.
LogSettings withoutTables(const LogSettings& settings);

}  // namespace ravol
