// The simulation block of a saved state (simu.dat), read into a 20 x 20 domain.
#include "FuzzFile.h"
#include "SmallSimulator.h"
#include "kernel/engine/Simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("simu.dat");
    ravol::fuzz::SmallSimulator simulator;
    simulator.get().loadDomain(input.write(data, size));
    return 0;
}
