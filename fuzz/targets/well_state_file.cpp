// The binary well file of a saved state.
#include "FuzzFile.h"
#include "kernel/engine/WellStateFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    // Static, so one folder serves every input and each write replaces the last; the tracer and
    // parameters below are rebuilt per call and carry nothing over.
    static fuzz::FuzzFile input("W.dat");
    Tracer tracer;
    tracer.setVerbosity(0);
    Parameters parameters(tracer);
    WellStateFile::read(input.write(data, size), &parameters, tracer);
    return 0;
}
