// The CPS-3 grid reader, which takes its geometry from the file.
#include "FuzzFile.h"
#include "kernel/foundation/grids/GridReal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("grid.cps3");
    ravol::GridReal grid;
    grid.read_cps3(input.write(data, size));
    return 0;
}
