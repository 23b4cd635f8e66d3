// The simulator as the interface and the batch mode get it: its batch files run through the batch runner.
#include "interface/iSimulator.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/engine/Simulator.h"

namespace ravol {

iSimulator* createSimulator() {
    return new Simulator(&BatchRunner::runFile);
}

}  // namespace ravol
