#include "kernel/engine/SimulationBlockFile.h"

#include <fstream>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

/// False, with the reason logged, when the block's file is not a regular file.
bool admitted(const Domain& domain, const std::string& refusal) {
    if (refusal.empty()) return true;
    if (domain.getTracer() != nullptr) domain.getTracer()->error(refusal);
    return false;
}

}  // namespace

bool SimulationBlockFile::write(Domain& domain, const std::string& path) {
    FileReplacement replacement(path);
    if (!admitted(domain, replacement.refusal())) return false;
    std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    domain.write(out);
    out.close();
    return !out.fail() && replacement.commit();
}

bool SimulationBlockFile::read(Domain& domain, const std::string& path) {
    if (!admitted(domain, nonRegularFileRefusal(path))) return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open() && domain.read(in);
}

}  // namespace ravol
