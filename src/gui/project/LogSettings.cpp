/*
 * Moves the tracer's verbosity and statistics switches into a LogSettings value and back, so that
 * they can be held apart from the Tracer.
 */
#include "gui/project/LogSettings.h"

#include "kernel/foundation/base/Tracer.h"

namespace ravol {

LogSettings settingsOf(const Tracer& log) {
    // Filled by position: the order must be that of the members in LogSettings.
    return {log.getVerbosity(),          log.getStatsInterval(),      log.isStatsEveryInterval(),
            log.isStatsBeforeAvulsion(), log.isStatsAllProportions(), log.isCenterlineStatsOn(),
            log.isGrainsizeStatsOn()};
}

void applySettings(Tracer& log, const LogSettings& settings) {
    log.setVerbosity(settings.verbosity);
    log.setStatsInterval(settings.statsInterval);
    log.setStatsEveryInterval(settings.everyInterval);
    log.setStatsBeforeAvulsion(settings.beforeAvulsion);
    log.setStatsAllProportions(settings.allProportions);
    log.setCenterlineStatsOn(settings.centerline);
    log.setGrainsizeStatsOn(settings.grainsize);
}

LogSettings withoutTables(const LogSettings& settings) {
    // The members not named here fall back to their own defaults.
    return {.verbosity = settings.verbosity, .statsInterval = settings.statsInterval};
}

}  // namespace ravol
