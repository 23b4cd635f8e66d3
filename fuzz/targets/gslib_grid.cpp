// The GSLIB grid reader, into a 3 x 2 grid set beforehand as the import dialog does.
#include "FuzzFile.h"
#include "kernel/foundation/grids/GridReal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("grid.gslib");
    ravol::GridReal grid(ravol::GridParams(1, 1, 3, 2, 0, 0));
    grid.read_gslib(input.write(data, size));
    return 0;
}
