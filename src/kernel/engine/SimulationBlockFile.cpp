#include "kernel/engine/SimulationBlockFile.h"

#include <fstream>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/FileReplacement.h"

namespace ravol {

bool SimulationBlockFile::write(Domain& domain, const std::string& path) {
    FileReplacement replacement(path);
    std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    domain.write(out);
    out.close();
    return !out.fail() && replacement.commit();
}

bool SimulationBlockFile::read(Domain& domain, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.is_open() && domain.read(in);
}

}  // namespace ravol
