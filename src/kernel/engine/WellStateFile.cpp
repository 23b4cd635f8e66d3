#include "kernel/engine/WellStateFile.h"

#include <cstdint>
#include <fstream>

#include "kernel/engine/StateFolder.h"
#include "kernel/engine/WellRegistry.h"
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

/// The most records of one well: a deviated well crosses at most this many columns.
constexpr uint64_t MAX_RECORDS = 1000000;
/// Smallest record: name length, seven reals, the wet flag, the three elevations of the unit stack and
/// its unit count [bytes].
constexpr uint64_t MIN_RECORD_BYTES = 4 + 7 * 8 + 1 + 3 * 8 + 4;

/// The record count at the head of the file, checked against the bytes that follow; the stream is
/// put back at its start.
bool checkCount(std::istream& in, int32_t& count) {
    bool ok = false;
    {
        BinaryReader reader(in);
        ok = reader.readI32(count) && count >= 1 &&
             reader.fits(static_cast<uint64_t>(count), MIN_RECORD_BYTES, MAX_RECORDS);
    }
    in.clear();
    in.seekg(0);
    return ok;
}

}  // namespace

bool WellStateFile::write(const Well* well, const std::string& name, const std::string& path,
                          Tracer& tracer) {
    FileReplacement replacement(path);
    if (!replacement.refusal().empty()) tracer.error(replacement.refusal());
    std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
    if (!out) {
        tracer.error("Cannot save well " + name + " into file " + path);
        return false;
    }
    if (well == nullptr) {
        tracer.error("Unknown well " + name);
        return false;
    }
    well->writeBinary(out);
    out.close();
    if (out.fail() || !replacement.commit()) {
        tracer.error("Cannot save well " + name + " into file " + path);
        return false;
    }
    return true;
}

std::unique_ptr<Well> WellStateFile::read(const std::string& path, Parameters* parameters, Tracer& tracer) {
    const std::string refusal = nonRegularFileRefusal(path);
    if (!refusal.empty()) tracer.error(refusal);
    std::ifstream in;
    if (refusal.empty()) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        tracer.error("Cannot open well from binary file " + path);
        return nullptr;
    }
    return read(in, path, parameters, tracer);
}

std::unique_ptr<Well> WellStateFile::read(std::istream& in, const std::string& path, Parameters* parameters,
                                          Tracer& tracer) {
    auto well = std::make_unique<Well>(parameters, &tracer, nullptr);
    int32_t count = 0;
    const bool ok = checkCount(in, count) && well->readBinary(in) &&
                    well->children().size() + 1 == static_cast<size_t>(count) &&
                    in.peek() == std::char_traits<char>::eof();
    if (!ok) {
        tracer.error("Binary well file " + path + " format not correct");
        return nullptr;
    }
    // The name becomes a file name when the state is saved again.
    if (!isPlainFileName(well->name())) {
        tracer.error("Well name '" + well->name() + "' of file " + path + " must be a plain file name");
        return nullptr;
    }
    const std::string nameRefusal = StateFolder::wellNameRefusal(well->name());
    if (nameRefusal.empty()) return well;
    tracer.error(nameRefusal);
    return nullptr;
}

}  // namespace ravol
