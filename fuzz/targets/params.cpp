// The parameter file of a saved state (params.txt), then the range check of what it set.
#include "FuzzFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("params.txt");
    Tracer tracer;
    tracer.setVerbosity(0);
    Parameters parameters(tracer);
    std::string report;
    if (parameters.readFile(input.write(data, size))) parameters.checkRanges(report);
    return 0;
}
