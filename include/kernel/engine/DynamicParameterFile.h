#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/engine/DynamicState.h"
#include "kernel/foundation/base/InDataFile.h"

namespace ravol {

class DistributionGenerator;
class SeedGenerator;
class TakenFile;
class TimeProcess;
class Tracer;

/// The dynamic-parameter file: one "KEY=value" line per value that a run changes, in a fixed order:
/// the random generator's keys, AGE, EP, the five time processes (EP, AGG, LAV, RAV, STATS, each
/// "<NAME>_INIT" and "<NAME>_NEXT"), NEXT_LAV, NEXT_RAV, LAST_OB, the network's counters, the seven
/// TAU_CUT keys of the last neck cutoff and LAST_AV, then what the run carries beyond them:
/// CHANNEL_SCALE, CHANNEL_KEYWORDS_DUE, MB_SINUOSITY, MB_ENDED_SINUOSITY, ZUL_ERODED (1, only once the
/// deposits were eroded down to the upper limit), PROCESSES_DUE (1, only while the time processes are
/// to be drawn again when the next sequence starts), INCISED_BASE_LEVEL (only while an incision holds the
/// base level below the profile's), ISBX_SUM and ISBX_COUNT (the sand-body extension indices taken
/// so far, once there is one), the four BORDER keys, MARGIN_WIDTH (only when a later sequence changed
/// the channel width alone: the width the margins were set from) and, with a channel,
/// CHANNEL_BIRTH, CHANNEL_ZMIN, CHANNEL_ZMAX, CHANNEL_HMEAN and CHANNEL_UMEAN; each time process also
/// writes its shift. Reals are written in the shortest form that reads back to the same double.
/// Saving writes a temporary file renamed onto the target. Loading goes in steps, because the caller
/// rebuilds its time processes between the generator and the rest; a missing key never overwrites
/// a value with a placeholder: what cannot be read keeps the value it had.
/// Reads two layouts besides the current one: one that ends with NB_AVULSION, and one without the
/// generator's keys, from which only the base level is taken.
class DynamicParameterFile {
public:
    static constexpr size_t PROCESS_COUNT = 5;
    /// Names of the time processes in the file, in the order written.
    static const std::array<std::string, PROCESS_COUNT> PROCESS_NAMES;
    static constexpr size_t GENERATOR_COUNT = 4;
    /// Prefixes of the generators' keys: base-level variation, overbank thickness, channel scale and
    /// the network's normal law. A missing generator writes and reads nothing.
    static const std::array<std::string, GENERATOR_COUNT> GENERATOR_NAMES;
    using Generators = std::array<DistributionGenerator*, GENERATOR_COUNT>;

    /// Writes the file; on failure logs "Cannot save dynamic parameters into file <path>" (after
    /// "Cannot serialize seeder into file <path>" when the generator could not be written), leaves any
    /// previous file as it was and answers false. A missing process counts as a failure.
    static bool save(const std::string& path, const SeedGenerator& seeds, const DynamicState& state,
                     const std::array<const TimeProcess*, PROCESS_COUNT>& processes, Tracer& tracer,
                     const Generators& generators = {});

    /// Opens the file for loading.
    explicit DynamicParameterFile(const std::string& path);
    /// Reads a file already taken, from its start.
    explicit DynamicParameterFile(const TakenFile& file);

    bool isOpen() const { return _file.is_open() && _file.good(); }
    /// Restores the generator; false, with its table refilled from its state, unless every key was read.
    bool loadSeed(SeedGenerator& seeds);
    /// True when the file holds neither SEED nor SHSEED: the layout without the generator's keys. A file
    /// that holds one of them and fails `loadSeed` is damaged.
    bool isOlderLayout();
    /// True when the file records that the run had no channel when it was saved: of the layout that
    /// records the channel's state (CHANNEL_KEYWORDS_DUE), without one (CHANNEL_BIRTH).
    bool recordsNoChannel();
    /// Reads the rest of a file of the current layout into `state` and the processes, as a chain that
    /// stops at the first missing key (a missing AGE excepted, which keeps the iteration); an optional
    /// key that is present must read. True when the
    /// chain reached its end: LAST_AV, or NB_AVULSION in the layout that has no NB_CUTOFF_AVULS.
    bool loadState(DynamicState& state, const std::array<TimeProcess*, PROCESS_COUNT>& processes,
                   const Generators& generators = {});
    /// The base level alone (the layout without the generator's keys); false when EP is missing.
    bool loadBaseLevel(double& baseLevel);
    /// Why the file could not be opened or loaded: the file and the first key missing, unreadable or
    /// out of its limits (with its value). The age is at most the iteration limit, EP an elevation.
    std::string failure() const;

private:
    /// Reads `key` into `target` when `ok`; `target` changes only when the value was read (a real must
    /// be finite).
    template <typename Value>
    bool chain(bool ok, const std::string& key, Value& target);
    /// The same, refusing a value outside [low, high]: `target` keeps its value and the refusal is kept.
    template <typename Value>
    bool chain(bool ok, const std::string& key, Value& target, double low, double high);
    /// `chain` for a key that files of earlier versions do not hold: without it, `ok` and `target`
    /// stay as they are.
    template <typename Value>
    bool optional(bool ok, const std::string& key, Value& target, double low, double high);
    /// A real that may be absent: read into `target` when its key is there.
    bool optionalReal(bool ok, const std::string& key, std::optional<double>& target, double low,
                      double high);
    /// The keys after LAST_AV (channel scale and state, the keywords due, the mass balance's
    /// sinuosities, the incised base level, the margins' width), each optional; a channel's keys
    /// come all or none, from CHANNEL_BIRTH on.
    bool loadCarried(DynamicState& state);

    InDataFile _file;
    /// The first key of a load that could not be read.
    std::string _failedKey;
    /// The value of a load out of its limits, with its key; empty when there is none.
    std::string _refusal;
};

}  // namespace ravol
