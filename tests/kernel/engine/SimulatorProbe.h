#pragma once

#include "kernel/engine/Simulator.h"

namespace ravol {

/// Test access to the simulator's owned objects and flags.
struct SimulatorProbe {
    static Network& network(Simulator& simulator) { return *simulator._network; }
    static Domain& domain(Simulator& simulator) { return *simulator._domain; }
    static bool& rebuildProcesses(Simulator& simulator) { return simulator._rebuild_processes; }
    static uint32_t& nextLocalAvulsion(Simulator& simulator) { return simulator._next_lav; }
    static std::map<std::string, std::unique_ptr<Well>>& wells(Simulator& simulator) {
        return simulator._wells;
    }
};

}  // namespace ravol
