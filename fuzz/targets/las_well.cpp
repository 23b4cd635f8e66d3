// The LAS well import: the input read as the LAS file with a fixed trajectory, then as the trajectory
// of a fixed LAS file; and the well name of a LAS file.
#include "FuzzFile.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/WellFileFormat.h"

namespace {

const char* const LAS =
    "~Version\n VERS. 2.0 : v\n WRAP. NO : one line\n~Well\n STRT.M 0 : s\n STOP.M 2 : s\n STEP.M 1 : s\n"
    " NULL. -999.25 : n\n WELL. W-1 : w\n~Curve\n DEPT.M : d\n GR.API : g\n~A\n0 50\n1 60\n2 70\n";
const char* const TRAJECTORY = "MD X Y Z\n~A\n0 0 0 100\n10 0 0 90\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("well.las");
    static const std::string las = input.writeBeside("fixed.las", LAS);
    static const std::string trajectory = input.writeBeside("fixed_trajectory.txt", TRAJECTORY);
    const std::string& path = input.write(data, size);
    Core core("W", nullptr);
    core.readFromFile(path, trajectory);
    core.readLasWell(las, path);
    std::string name;
    readWellName(path, "W", name);
    return 0;
}
