// The dynamic-parameter file of a saved state (dyparams.txt).
#include "FuzzFile.h"
#include "SmallSimulator.h"
#include "kernel/engine/Simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("dyparams.txt");
    ravol::fuzz::SmallSimulator simulator;
    simulator.get().loadDynamicParameters(input.write(data, size));
    return 0;
}
