/*
 * Moves a domain's block between memory and disk, the encoding itself being left to Domain.
 * Writing goes to a temporary path that is committed to the final one once the stream has closed
 * without failure, and reading by path turns down a non-regular file before opening it. The size
 * refusals compare a byte count with a floor computed from the grid's columns, so a caller can
 * turn down a short file before parsing it.
 */
#include "kernel/engine/SimulationBlockFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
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
    // The close comes first because buffered bytes that cannot be written show up in fail() at
    // that moment.
    return !out.fail() && replacement.commit();
}

std::string SimulationBlockFile::sizeRefusal(const std::string& path, int32_t nx, int32_t ny) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    // A size that cannot be read gives an empty text, which means no refusal.
    return error ? std::string() : sizeRefusal(path, bytes, nx, ny);
}

std::string SimulationBlockFile::sizeRefusal(const std::string& path, uint64_t bytes, int32_t nx,
                                             int32_t ny) {
    if (nx < 1 || ny < 1) return {};
    // Both counts are widened before the product: 200 x 100 columns need 20000 times
    // MIN_RECORD_BYTES.
    const uint64_t needed =
        static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny) * DepositionSet::MIN_RECORD_BYTES;
    if (bytes >= needed) return {};
    return "Simulation block " + path + " holds " + NumberText::integer(static_cast<int64_t>(bytes)) +
           " bytes, fewer than the " + NumberText::integer(static_cast<int64_t>(needed)) + " that " +
           NumberText::integer(nx) + " x " + NumberText::integer(ny) + " columns need";
}

bool SimulationBlockFile::read(Domain& domain, const std::string& path) {
    if (!admitted(domain, nonRegularFileRefusal(path))) return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open() && read(domain, in);
}

bool SimulationBlockFile::read(Domain& domain, std::istream& in) {
    return domain.read(in);
}

}  // namespace ravol
