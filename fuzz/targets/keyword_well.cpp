// The keyword well file: format detection and reading into a core, and the class scan.
#include "FuzzFile.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "kernel/wells/WellFileScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("well.txt");
    const std::string& path = input.write(data, size);
    Core core("W", nullptr);
    core.readFromFile(path, "");
    InDataFile file(path);
    UserClassList classes;
    WellFileScanner::scan(file, classes, FaciesColorMap());
    return 0;
}
