/*
 * Lets the engine tests look at a simulator's processes, generators, counters and block, and in a
 * few cases change them. Each function is static, takes the simulator as its argument and reads
 * one member directly, so the probe holds no state and renaming such a member in Simulator means
 * changing it here too. Pointers handed out stay owned by the simulator.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/channel/Network.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/random/DistributionGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"

namespace ravol {

/// Read access to the run state a simulator keeps to itself.
struct SimulatorProbe {
    static double isbxSum(const Simulator& s) { return s._isbx_sum; }
    static uint32_t isbxCount(const Simulator& s) { return s._isbx_count; }
    // Null while the simulator holds no such process. Tests compare the addresses from before and
    // after a new sequence to tell a kept process from a rebuilt one, so an old pointer must not
    // be dereferenced once its process may have been replaced.
    static TimeProcess* epProcess(const Simulator& s) { return s._ep_process.get(); }
    static TimeProcess* aggProcess(const Simulator& s) { return s._agg_process.get(); }
    static TimeProcess* lavProcess(const Simulator& s) { return s._lav_process.get(); }
    static TimeProcess* ravProcess(const Simulator& s) { return s._rav_process.get(); }
    static TimeProcess* statsProcess(const Simulator& s) { return s._stats_process.get(); }
    static DistributionGenerator* aggGenerator(const Simulator& s) { return s._agg_generator.get(); }
    static DistributionGenerator* scaleGenerator(const Simulator& s) { return s._scale_generator.get(); }
    static DistributionGenerator* epGenerator(const Simulator& s) { return s._ep_generator.get(); }
    static uint32_t nextLav(const Simulator& s) { return s._next_lav; }
    static uint32_t nextRav(const Simulator& s) { return s._next_rav; }
    static double leveeDecay(const Simulator& s) { return s._levee_decay; }
    static double baseGrain(const Simulator& s) { return s._base_grain; }
    static Network* network(const Simulator& s) { return s._network.get(); }
    // Not const although the simulator is, so a test can change the block through it, as
    // NoRouteForTheFirstChannel does.
    static Domain* domain(const Simulator& s) { return s._domain.get(); }
    static MassBalance* massBalance(const Simulator& s) { return s._mass_balance.get(); }
    static bool erosiveOn(const Simulator& s) { return s._erosive_on; }
    static bool tectoOn(const Simulator& s) { return s._tecto_on; }
    static bool flatteningOn(const Simulator& s) { return s._flattening_on; }

    // Write access for the saved-state tests.
    static bool& rebuildProcesses(Simulator& s) { return s._rebuild_processes; }
    static void setNextLav(Simulator& s, uint32_t iteration) { s._next_lav = iteration; }
    // The simulator's own map and not a copy: it owns its wells, so erasing an entry destroys the
    // well.
    static std::map<std::string, std::unique_ptr<Well>>& wells(Simulator& s) { return s._wells; }
};

}  // namespace ravol
