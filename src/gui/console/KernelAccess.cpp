/*
 * Holds the one simulator pointer behind these accessors, which return null until install is given
 * a simulator, so callers must test the result. Nothing here deletes the simulator.
 */
#include "gui/console/KernelAccess.h"

#include "interface/iSimulator.h"

namespace ravol {

iSimulator* KernelAccess::_simulator = nullptr;

void KernelAccess::install(iSimulator* simulator) {
    _simulator = simulator;
}

iSimulator* KernelAccess::simulator() {
    return _simulator;
}

iParameters* KernelAccess::parameters() {
    return _simulator ? _simulator->getParameters() : nullptr;
}

Tracer* KernelAccess::tracer() {
    return _simulator ? _simulator->getTracer() : nullptr;
}

MeanderCalculator* KernelAccess::meanderCalculator() {
    return _simulator ? _simulator->getMeanderCalculator() : nullptr;
}

}  // namespace ravol
