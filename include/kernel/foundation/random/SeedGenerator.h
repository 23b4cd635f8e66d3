#pragma once

#include <array>
#include <cstdint>

namespace ravol {

class InDataFile;
class OutDataFile;
class Tracer;

/// The one random source of a simulation: a Park-Miller minimal-standard generator of 31-bit integers
/// (Park & Miller 1988, multiplier 16807, modulus 2^31 - 1) whose outputs pass through a 32-entry
/// shuffle table (Bays & Durham). Every random draw of the kernel comes from here, so the order of the
/// draws fixes the whole sequence.
/// Reads and writes its exact state in dynamic-parameter files under "SEED", "SHSEED" and "SEED1".."SEED32".
/// Invariant: the state, the last output and every table entry lie in [1, 2147483646].
class SeedGenerator {
public:
    static constexpr int32_t DEFAULT_SEED = 165426111;
    static constexpr int32_t MODULUS = 2147483647;
    static constexpr int32_t TABLE_SIZE = 32;

    SeedGenerator();
    virtual ~SeedGenerator() = default;

    /// The next raw integer, in [1, 2147483646].
    int32_t next();

    /// Restarts the sequence from `seed`. Seeds equal to 0 modulo 2^31 - 1 (0, 2147483647, -2147483647)
    /// would lock the generator at 0: they are replaced by DEFAULT_SEED. Other seeds are taken modulo
    /// 2^31 - 1 into [1, 2147483646], which gives the same sequence as the seed itself.
    void setSeed(int32_t seed);

    /// The current Park-Miller state.
    int32_t getSeed() const { return _state; }

    /// Writes the 34 state keys; false without writing when the file is not good.
    bool save(OutDataFile& file) const;

    /// Restores the 34 state keys. True when all were read and valid; otherwise the table is refilled
    /// from the seed that could be read (the default seed when "SEED" itself is missing) and the result
    /// is false. A value outside [1, 2147483646] counts as unreadable. Reports what is wrong to
    /// `tracer` as a warning when one is given.
    bool load(InDataFile& file, Tracer* tracer = nullptr);

    /// One Park-Miller step, exact in 32-bit integers by Schrage's decomposition.
    static int32_t step(int32_t state);

private:
    void fillTable();

    int32_t _state = DEFAULT_SEED;
    int32_t _lastOutput = DEFAULT_SEED;
    std::array<int32_t, TABLE_SIZE> _table{};
};

}  // namespace ravol
