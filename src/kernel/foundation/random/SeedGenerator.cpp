/*
 * Produces random integers from 1 to MODULUS - 1 with a multiplicative congruential generator
 * whose outputs are shuffled through a table. Each call to next hands out a stored entry and
 * refills its slot with a fresh state. State, last output and table together determine the
 * sequence, so all three are saved and loaded.
 */
#include "kernel/foundation/random/SeedGenerator.h"

#include <cstdint>
#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

constexpr int32_t MULTIPLIER = 16807;
constexpr int32_t SCHRAGE_Q = 127773;  // MODULUS / MULTIPLIER
constexpr int32_t SCHRAGE_R = 2836;    // MODULUS % MULTIPLIER

/// The table slot of the next output: the top five bits of the last output (1 + (2^31 - 2) / 32 = 2^26),
/// so that the choice depends on the last output alone.
constexpr int32_t SLOT_WIDTH = 1 + (SeedGenerator::MODULUS - 1) / SeedGenerator::TABLE_SIZE;

const std::string SEED_KEY = "SEED";
const std::string LAST_OUTPUT_KEY = "SHSEED";

std::string tableKey(size_t index) {
    return SEED_KEY + NumberText::integer(static_cast<int64_t>(index) + 1);
}

bool isValidState(int32_t value) {
    return value >= 1 && value < SeedGenerator::MODULUS;
}

/// Reads one state key; a missing, unreadable or out-of-range value is reported and gives false.
bool readStateKey(InDataFile& file, const std::string& key, int32_t& value, Tracer* tracer) {
    int32_t read = 0;
    std::string problem;
    if (!file.getInt(key, read)) {
        problem = "key " + key + " missing or unreadable";
    } else if (!isValidState(read)) {
        problem = "value " + NumberText::integer(read) + " of key " + key + " out of range [1, 2147483646]";
    } else {
        value = read;
        return true;
    }
    if (tracer) tracer->warning("Random generator state: " + problem + " in " + file.getFileName());
    return false;
}

}  // namespace

// Takes one step before filling the table, which setSeed does not do.
SeedGenerator::SeedGenerator() {
    _state = step(_state);
    fillTable();
}

// Computes state * MULTIPLIER mod MODULUS without leaving 32 bits: lo is at most 127772, so the
// first product stays at or below 2147464004. State 127773 gives hi = 1, lo = 0 and t = -2836, and
// adding MODULUS once yields 2147480811.
int32_t SeedGenerator::step(int32_t state) {
    const int32_t hi = state / SCHRAGE_Q;
    const int32_t lo = state - hi * SCHRAGE_Q;
    const int32_t t = MULTIPLIER * lo - SCHRAGE_R * hi;
    return t < 0 ? t + MODULUS : t;
}

int32_t SeedGenerator::next() {
    // The slot must be chosen before _lastOutput is replaced. An output of 134217728 (2^27)
    // selects slot 2.
    int32_t& slot = _table[static_cast<size_t>(_lastOutput / SLOT_WIDTH)];
    _lastOutput = slot;
    _state = step(_state);
    slot = _state;
    return _lastOutput;
}

// State 0 would repeat itself forever, so 0 and multiples of MODULUS take DEFAULT_SEED. Negative
// seeds are moved into range: -5 becomes 2147483642.
void SeedGenerator::setSeed(int32_t seed) {
    const int32_t reduced = seed % MODULUS;
    _state = reduced == 0 ? DEFAULT_SEED : (reduced < 0 ? reduced + MODULUS : reduced);
    fillTable();
}

bool SeedGenerator::save(OutDataFile& file) const {
    if (!file.good()) return false;
    file.writeInt(SEED_KEY, _state);
    file.writeInt(LAST_OUTPUT_KEY, _lastOutput);
    for (size_t i = 0; i < _table.size(); ++i) file.writeInt(tableKey(i), _table[i]);
    return true;
}

bool SeedGenerator::load(InDataFile& file, Tracer* tracer) {
    _state = DEFAULT_SEED;
    if (file.good() && readStateKey(file, SEED_KEY, _state, tracer) &&
        readStateKey(file, LAST_OUTPUT_KEY, _lastOutput, tracer)) {
        size_t read = 0;
        while (read < _table.size() && readStateKey(file, tableKey(read), _table[read], tracer)) ++read;
        if (read == _table.size()) return true;
    }
    // A partial table is discarded and rebuilt from the seed that was read, or from DEFAULT_SEED
    // if that failed, so the generator stays usable although false is returned.
    fillTable();
    return false;
}

void SeedGenerator::fillTable() {
    for (int32_t& entry : _table) {
        _state = step(_state);
        entry = _state;
    }
    // next derives its slot from the last output, so this must be set with every refill.
    _lastOutput = _table[0];
}

}  // namespace ravol
