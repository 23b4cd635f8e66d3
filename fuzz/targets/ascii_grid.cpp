// Format detection and the plain ASCII grid reader, into a 3 x 2 grid set beforehand; a file of
// another format goes to its own reader, an unknown one to the refusal with its reason.
#include "FuzzFile.h"
#include "kernel/foundation/grids/GridReal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("grid.asc");
    ravol::GridReal grid(ravol::GridParams(1, 1, 3, 2, 0, 0));
    grid.read_file(input.write(data, size));
    return 0;
}
