// The facies colour-map file read into the colour map of the built-in facies.
#include <string>

#include "FuzzFile.h"
#include "gui/console/FaciesColorFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("colors.txt");
    FaciesColorMap colors;
    std::string alert;
    FaciesColorFile::load(colors, input.write(data, size), alert);
    return 0;
}
