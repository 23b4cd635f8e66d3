#include "kernel/engine/DynamicParameterFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/random/DistributionGenerator.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"

namespace ravol {

namespace {

/// A channel's length over one of its chords or over the domain's flow length: neck cutoffs keep it
/// to a few units, far below this.
constexpr double LENGTH_RATIO = 1000.0;

/// The sum of sand-body extension indices, whole numbers: held exactly up to 2^53.
constexpr double MAX_INDEX_SUM = 9007199254740992.0;

/// The keys of the last neck cutoff after TAU_CUT_AGE, with the member each one holds and its
/// largest value. All are measures of a channel, never negative: an abstract time (the cutoff's
/// iteration times a migration rate far below one per iteration), three ratios of lengths and two
/// lengths within the domain [m].
struct CutoffKey {
    const char* key;
    double DynamicState::*member;
    double high;
};

constexpr std::array<CutoffKey, 6> CUTOFF_REALS = {{
    {"TAU_CUT_VALUE", &DynamicState::cutoffTime, InputLimits::ITERATION},
    {"TAU_CUT_SINUO", &DynamicState::cutoffSinuosity, LENGTH_RATIO},
    {"TAU_CUT_SINUO_A", &DynamicState::cutoffInflexionSinuosity, LENGTH_RATIO},
    {"TAU_CUT_TORTUO", &DynamicState::cutoffTortuosity, LENGTH_RATIO},
    {"TAU_CUT_WAVELENGTH", &DynamicState::cutoffWavelength, InputLimits::COORDINATE},
    {"TAU_CUT_MEAN_SBEXT", &DynamicState::cutoffAmplitude, InputLimits::COORDINATE},
}};

/// The reals of the current channel after CHANNEL_BIRTH: elevations, a depth and a velocity, all
/// within the elevation limits.
struct ChannelKey {
    const char* key;
    double DynamicState::ChannelState::*member;
};

constexpr std::array<ChannelKey, 4> CHANNEL_REALS = {{
    {"CHANNEL_ZMIN", &DynamicState::ChannelState::minElevation},
    {"CHANNEL_ZMAX", &DynamicState::ChannelState::maxElevation},
    {"CHANNEL_HMEAN", &DynamicState::ChannelState::meanDepth},
    {"CHANNEL_UMEAN", &DynamicState::ChannelState::meanVelocity},
}};

/// The domain border's elevation ranges, all within the elevation limits.
struct BorderKey {
    const char* key;
    double Domain::BorderElevations::*member;
};

constexpr std::array<BorderKey, 4> BORDER_REALS = {{
    {"BORDER_ZMIN", &Domain::BorderElevations::surfaceMin},
    {"BORDER_ZMAX", &Domain::BorderElevations::surfaceMax},
    {"BORDER_ALTERED_ZMIN", &Domain::BorderElevations::alteredMin},
    {"BORDER_ALTERED_ZMAX", &Domain::BorderElevations::alteredMax},
}};

/// The most points a curvature is computed over.
constexpr double MAX_CURVATURE_POINTS = 20.0;

/// The friction coefficient of a channel's flow goes no higher than that of its points (the channel
/// refuses one below `MeanderCalculator::MISSING`).
constexpr double MAX_FRICTION = 10.0;

/// Below the narrowest channel a keyword gives (5 m) [m].
constexpr double MIN_MARGIN_WIDTH = 1.0;

/// A regional avulsion scales the channel by a factor of at least a tenth, and far below the maximum.
constexpr double MIN_SCALE = 0.1;
constexpr double MAX_SCALE = 1000.0;

/// The generator's keys that open the current layout; a file without them is of the older layout.
const std::array<std::string, 2> SEED_KEYS = {"SEED", "SHSEED"};

bool readValue(InDataFile& file, const std::string& key, uint32_t& value) {
    return file.getUInt(key, value);
}

bool readValue(InDataFile& file, const std::string& key, int32_t& value) {
    return file.getInt(key, value);
}

bool readValue(InDataFile& file, const std::string& key, double& value) {
    return file.getDouble(key, value) && std::isfinite(value);
}

void writeCounters(OutDataFile& file, const DynamicState& state) {
    file.writeUInt("NEXT_LAV", state.nextLocalAvulsion);
    file.writeUInt("NEXT_RAV", state.nextRegionalAvulsion);
    file.writeUInt("LAST_OB", state.lastOverbank);
    file.writeInt("NB_CUTOFF", state.cutoffs);
    file.writeInt("NB_CHUTECUTOFF", state.chuteCutoffs);
    file.writeInt("NB_AVULSION", state.avulsions);
    file.writeInt("NB_CUTOFF_AVULS", state.cutoffsSinceAvulsion);
    file.writeInt("NB_CUTOFF_SUM", state.cutoffsSum);
    file.writeUInt("TAU_CUT_AGE", state.cutoffIteration);
    for (const CutoffKey& entry : CUTOFF_REALS) file.writeDouble(entry.key, state.*entry.member);
    file.writeUInt("LAST_AV", state.lastAvulsion);
}

/// A real of the state, left out when it is not finite: its reader keeps the value it has.
void writeFinite(OutDataFile& file, const std::string& key, std::optional<double> value) {
    if (value && std::isfinite(*value)) file.writeDouble(key, *value);
}

/// What the run carries beyond the counters; files of earlier versions end before it.
void writeCarried(OutDataFile& file, const DynamicState& state) {
    writeFinite(file, "CHANNEL_SCALE", state.channelScale);
    file.writeInt("CHANNEL_KEYWORDS_DUE", state.channelKeywordsDue ? 1 : 0);
    writeFinite(file, "MB_SINUOSITY", state.inputSinuosity);
    writeFinite(file, "MB_ENDED_SINUOSITY", state.endedSinuosity);
    if (state.upperLimitEroded) file.writeInt("ZUL_ERODED", 1);
    if (state.processesDue) file.writeInt("PROCESSES_DUE", 1);
    writeFinite(file, "INCISED_BASE_LEVEL", state.incisedBaseLevel);
    if (state.sandBodyIndexCount > 0) {
        file.writeDouble("ISBX_SUM", state.sandBodyIndexSum);
        file.writeUInt("ISBX_COUNT", state.sandBodyIndexCount);
    }
    writeFinite(file, "MARGIN_WIDTH", state.marginWidth);
    if (state.borders) {
        for (const BorderKey& entry : BORDER_REALS)
            file.writeDouble(entry.key, state.borders.value().*entry.member);
    }
    if (!state.channel) return;
    file.writeInt("CHANNEL_BIRTH", state.channel->birth);
    for (const ChannelKey& entry : CHANNEL_REALS)
        writeFinite(file, entry.key, state.channel.value().*entry.member);
    writeFinite(file, "CHANNEL_CF", state.channel->friction);
    if (state.channel->curvaturePoints > 0)
        file.writeInt("CHANNEL_CURVATURE_PTS", state.channel->curvaturePoints);
}

/// Everything up to the processes; false at the first part that could not be written.
bool writeBody(OutDataFile& file, const std::string& path, const SeedGenerator& seeds,
               const DynamicState& state,
               const std::array<const TimeProcess*, DynamicParameterFile::PROCESS_COUNT>& processes,
               const DynamicParameterFile::Generators& generators, Tracer& tracer) {
    if (!file.good()) return false;
    if (!seeds.save(file)) {
        tracer.error("Cannot serialize seeder into file " + path);
        return false;
    }
    file.writeUInt("AGE", state.iteration);
    file.writeDouble("EP", state.baseLevel);
    for (size_t k = 0; k < processes.size(); ++k) {
        if (processes[k] == nullptr || !processes[k]->save(DynamicParameterFile::PROCESS_NAMES[k], file))
            return false;
    }
    writeCounters(file, state);
    writeCarried(file, state);
    for (size_t k = 0; k < generators.size(); ++k) {
        if (generators[k] != nullptr) generators[k]->save(DynamicParameterFile::GENERATOR_NAMES[k], file);
    }
    return true;
}

}  // namespace

const std::array<std::string, DynamicParameterFile::PROCESS_COUNT> DynamicParameterFile::PROCESS_NAMES = {
    "EP", "AGG", "LAV", "RAV", "STATS"};

const std::array<std::string, DynamicParameterFile::GENERATOR_COUNT> DynamicParameterFile::GENERATOR_NAMES = {
    "EP_GEN", "AGG_GEN", "SCALE_GEN", "FLOW_GEN"};

bool DynamicParameterFile::save(const std::string& path, const SeedGenerator& seeds,
                                const DynamicState& state,
                                const std::array<const TimeProcess*, PROCESS_COUNT>& processes,
                                Tracer& tracer, const Generators& generators) {
    FileReplacement replacement(path);
    if (!replacement.refusal().empty()) tracer.error(replacement.refusal());
    bool written = false;
    {
        OutDataFile file(replacement.tempPath());
        written = writeBody(file, path, seeds, state, processes, generators, tracer);
        file.close();
        written = written && !file.fail();
    }
    if (written && replacement.commit()) return true;
    tracer.error("Cannot save dynamic parameters into file " + path);
    return false;
}

DynamicParameterFile::DynamicParameterFile(const std::string& path) : _file(path) {}

DynamicParameterFile::DynamicParameterFile(const TakenFile& file) : _file(file) {}

bool DynamicParameterFile::loadSeed(SeedGenerator& seeds) {
    if (seeds.load(_file)) return true;
    _failedKey = "SEED, SHSEED or SEED1 to SEED" + NumberText::integer(SeedGenerator::TABLE_SIZE);
    return false;
}

bool DynamicParameterFile::isOlderLayout() {
    return std::none_of(SEED_KEYS.begin(), SEED_KEYS.end(),
                        [&](const std::string& key) { return _file.hasKey(key); });
}

bool DynamicParameterFile::recordsNoChannel() {
    return _file.hasKey("CHANNEL_KEYWORDS_DUE") && !_file.hasKey("CHANNEL_BIRTH");
}

bool DynamicParameterFile::loadState(DynamicState& state,
                                     const std::array<TimeProcess*, PROCESS_COUNT>& processes,
                                     const Generators& generators) {
    // A file without AGE keeps the current iteration and still counts as complete; an age written
    // otherwise than as a whole number, or out of its limits, fails the load.
    bool ok =
        optional(true, "AGE", state.iteration, 0.0, InputLimits::ITERATION) && loadBaseLevel(state.baseLevel);
    for (size_t k = 0; k < processes.size(); ++k) {
        const bool loaded = ok && processes[k] != nullptr && processes[k]->load(PROCESS_NAMES[k], _file);
        if (ok && !loaded) {
            const std::string& name = PROCESS_NAMES[k];
            _failedKey = name + "_INIT, " + name + "_NEXT or " + name + "_SHIFT";
        }
        ok = loaded;
    }
    ok = chain(ok, "NEXT_LAV", state.nextLocalAvulsion);
    ok = chain(ok, "NEXT_RAV", state.nextRegionalAvulsion);
    ok = chain(ok, "LAST_OB", state.lastOverbank);
    ok = chain(ok, "NB_CUTOFF", state.cutoffs);
    ok = chain(ok, "NB_CHUTECUTOFF", state.chuteCutoffs);
    ok = chain(ok, "NB_AVULSION", state.avulsions);
    // The older layout ends here.
    if (!_file.hasKey("NB_CUTOFF_AVULS")) return ok;
    ok = chain(ok, "NB_CUTOFF_AVULS", state.cutoffsSinceAvulsion);
    ok = chain(ok, "NB_CUTOFF_SUM", state.cutoffsSum);
    ok = chain(ok, "TAU_CUT_AGE", state.cutoffIteration);
    for (const CutoffKey& entry : CUTOFF_REALS)
        ok = chain(ok, entry.key, state.*entry.member, 0.0, entry.high);
    ok = chain(ok, "LAST_AV", state.lastAvulsion) && loadCarried(state);
    for (size_t k = 0; k < generators.size() && ok; ++k) {
        if (generators[k] == nullptr || generators[k]->load(GENERATOR_NAMES[k], _file)) continue;
        _failedKey = GENERATOR_NAMES[k] + "_CACHED, _RADIUS or _ANGLE";
        ok = false;
    }
    return ok;
}

bool DynamicParameterFile::loadCarried(DynamicState& state) {
    using InputLimits::ELEVATION;
    int32_t due = state.channelKeywordsDue ? 1 : 0;
    bool ok = optional(true, "CHANNEL_SCALE", state.channelScale, MIN_SCALE, MAX_SCALE);
    ok = optional(ok, "CHANNEL_KEYWORDS_DUE", due, 0.0, 1.0);
    state.channelKeywordsDue = due != 0;
    int32_t eroded = state.upperLimitEroded ? 1 : 0;
    ok = optional(ok, "ZUL_ERODED", eroded, 0.0, 1.0);
    state.upperLimitEroded = eroded != 0;
    int32_t redrawn = state.processesDue ? 1 : 0;
    ok = optional(ok, "PROCESSES_DUE", redrawn, 0.0, 1.0);
    state.processesDue = redrawn != 0;
    ok = optionalReal(ok, "MB_SINUOSITY", state.inputSinuosity, 0.0, LENGTH_RATIO);
    ok = optionalReal(ok, "MB_ENDED_SINUOSITY", state.endedSinuosity, 0.0, LENGTH_RATIO);
    ok = optionalReal(ok, "INCISED_BASE_LEVEL", state.incisedBaseLevel, -ELEVATION, ELEVATION);
    ok = optional(ok, "ISBX_SUM", state.sandBodyIndexSum, -MAX_INDEX_SUM, MAX_INDEX_SUM);
    ok = optional(ok, "ISBX_COUNT", state.sandBodyIndexCount, 0.0, InputLimits::ITERATION);
    ok = optionalReal(ok, "MARGIN_WIDTH", state.marginWidth, MIN_MARGIN_WIDTH, InputLimits::COORDINATE);
    if (_file.hasKey(BORDER_REALS[0].key)) {
        Domain::BorderElevations borders;
        for (const BorderKey& entry : BORDER_REALS)
            ok = chain(ok, entry.key, borders.*entry.member, -ELEVATION, ELEVATION);
        if (ok) state.borders = borders;
    }
    if (!_file.hasKey("CHANNEL_BIRTH")) return ok;
    DynamicState::ChannelState channel;
    ok = chain(ok, "CHANNEL_BIRTH", channel.birth, 0.0, InputLimits::ITERATION);
    for (const ChannelKey& entry : CHANNEL_REALS)
        ok = chain(ok, entry.key, channel.*entry.member, -ELEVATION, ELEVATION);
    ok = optionalReal(ok, "CHANNEL_CF", channel.friction, MeanderCalculator::MISSING, MAX_FRICTION);
    ok = optional(ok, "CHANNEL_CURVATURE_PTS", channel.curvaturePoints, 1.0, MAX_CURVATURE_POINTS);
    if (ok) state.channel = channel;
    return ok;
}

template <typename Value>
bool DynamicParameterFile::optional(bool ok, const std::string& key, Value& target, double low, double high) {
    return !_file.hasKey(key) ? ok : chain(ok, key, target, low, high);
}

bool DynamicParameterFile::optionalReal(bool ok, const std::string& key, std::optional<double>& target,
                                        double low, double high) {
    if (!_file.hasKey(key)) return ok;
    double value = 0.0;
    if (!chain(ok, key, value, low, high)) return false;
    target = value;
    return true;
}

bool DynamicParameterFile::loadBaseLevel(double& baseLevel) {
    using InputLimits::ELEVATION;
    return chain(true, "EP", baseLevel, -ELEVATION, ELEVATION);
}

std::string DynamicParameterFile::failure() const {
    const std::string& path = _file.getFileName();
    if (_file.hasLongLine()) return _file.longLineMessage();
    if (!_file.is_open()) return "Cannot read dynamic parameter file " + path + ": " + textFileProblem(path);
    if (!_refusal.empty()) return "Value refused in dynamic parameter file " + path + ": " + _refusal;
    // A value written otherwise than as a number is named with its key.
    const std::string& unread = _file.valueRefusal();
    return "Error when parsing " + _failedKey + " in file " + path + (unread.empty() ? "" : ": " + unread);
}

template <typename Value>
bool DynamicParameterFile::chain(bool ok, const std::string& key, Value& target) {
    return chain(ok, key, target, static_cast<double>(std::numeric_limits<Value>::lowest()),
                 static_cast<double>(std::numeric_limits<Value>::max()));
}

template <typename Value>
bool DynamicParameterFile::chain(bool ok, const std::string& key, Value& target, double low, double high) {
    Value value{};
    if (!ok) return false;
    if (!readValue(_file, key, value)) {
        _failedKey = key;
        return false;
    }
    std::string refusal = InputLimits::check(key, static_cast<double>(value), low, high);
    if (!refusal.empty()) {
        _refusal = std::move(refusal);
        return false;
    }
    target = value;
    return true;
}

}  // namespace ravol
