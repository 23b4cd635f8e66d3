// The KVX grid reader, which takes its geometry from the file.
#include "FuzzFile.h"
#include "kernel/foundation/grids/GridReal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ravol::fuzz::FuzzFile input("grid.kvx");
    ravol::GridReal grid;
    grid.read_kvx(input.write(data, size));
    return 0;
}
