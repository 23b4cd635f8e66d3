// The simulation block of a saved state (simu.dat), measured against and read into a 20 x 20 domain.
#include <string>

#include "FuzzFile.h"
#include "SmallSimulator.h"
#include "kernel/engine/Simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("simu.dat");
    ravol::fuzz::SmallSimulator simulator;
    const std::string path = input.write(data, size);
    simulator.get().checkBlockFile(path);
    simulator.get().loadDomain(path);
    return 0;
}
