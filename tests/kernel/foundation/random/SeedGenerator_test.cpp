/*
 * Checks a random number generator that steps a Park-Miller state and shuffles its outputs through
 * a table of 32 states. Reference functions recompute the sequence from the definition, so the
 * expected values do not depend on the class under test. The fixture tests save the state to a
 * file of keys, damage single keys and load it again. A complete file continues the sequence; a
 * damaged one makes load() fail and reseed, from the file's SEED if that is valid and otherwise
 * from the default seed.
 */
#include "kernel/foundation/random/SeedGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// The modulus 2^31 - 1. States run from 1 to M - 1, as 0 would stay 0 forever.
constexpr int64_t M = 2147483647;

/// Park-Miller by plain 64-bit arithmetic, independent of Schrage's decomposition.
int32_t referenceStep(int64_t state) {
    // The product reaches about 3.6e13, too large for 32 bits, so the state is taken as int64_t
    // before it is multiplied.
    return static_cast<int32_t>(16807 * state % M);
}

/// The shuffled sequence from `seed` computed from the definition: 32 states in the table, the slot of
/// an output being the last output's top five bits.
std::vector<int32_t> referenceSequence(int32_t seed, size_t count) {
    int32_t state = seed;
    std::array<int32_t, 32> table{};
    // The assignment runs from right to left: the new state is stored in both the entry and the
    // running state, which the next entry continues from.
    for (int32_t& entry : table) entry = state = referenceStep(state);
    int32_t last = table[0];
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i) {
        // Outputs are below 2^31, so shifting by 26 leaves an index from 0 to 31.
        int32_t& slot = table[static_cast<size_t>(last) >> 26];
        // The slot has to be read before it is refilled, since slot is a reference into the table.
        last = slot;
        slot = state = referenceStep(state);
        out.push_back(last);
    }
    return out;
}

// Advances the generator it is given, so a second call continues the sequence.
std::vector<int32_t> draws(SeedGenerator& generator, size_t count) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(generator.next());
    return out;
}

TEST(SeedGeneratorTest, ParkMillerStepIsExact) {
    // The first states from 1 of the minimal standard generator, then values at the edges of
    // Schrage's decomposition checked against 64-bit arithmetic.
    const std::vector<int32_t> fromOne = {16807,     282475249, 1622650073, 984943658,  1144108930,
                                          470211272, 101027544, 1457850878, 1458777923, 2007237709};
    int32_t state = 1;
    for (int32_t expected : fromOne) EXPECT_EQ(state = SeedGenerator::step(state), expected);
    // 2147483647 = 16807 * 127773 + 2836, hence the values around the quotient 127773 and the
    // remainder 2836.
    for (int32_t s : {1, 2, 127772, 127773, 127774, 2836, 16807, 1043618065, 2147483645, 2147483646}) {
        EXPECT_EQ(SeedGenerator::step(s), referenceStep(s)) << s;
    }
    // Zero and the modulus both step to 0, from where no step leads away; setSeed() must therefore
    // not let either in.
    EXPECT_EQ(SeedGenerator::step(0), 0);
    EXPECT_EQ(SeedGenerator::step(2147483647), 0);
}

TEST(SeedGeneratorTest, TenThousandthStateFromOne) {
    // Park and Miller's check value: the 10000th state from the seed 1 is 1043618065.
    SeedGenerator generator;
    generator.setSeed(1);  // 32 steps fill the table
    // Each call of next() takes one step, and getSeed() gives the raw state, not the shuffled
    // output.
    for (int i = 0; i < 10000 - 32; ++i) generator.next();
    EXPECT_EQ(generator.getSeed(), 1043618065);
}

TEST(SeedGeneratorTest, ShuffledOutputsFollowTheDefinition) {
    SeedGenerator generator;
    generator.setSeed(1);
    EXPECT_EQ(draws(generator, 5000), referenceSequence(1, 5000));
    // From seed 1 the last output 16807 chooses slot 0 twice: the first output is the first table entry.
    generator.setSeed(1);
    EXPECT_EQ(generator.next(), 16807);
}

TEST(SeedGeneratorTest, ConstructionTakesOneStepBeforeFillingTheTable) {
    SeedGenerator generator;
    // Because of this extra step, a new generator gives other numbers than one reseeded with
    // DEFAULT_SEED by setSeed().
    EXPECT_EQ(draws(generator, 100), referenceSequence(referenceStep(SeedGenerator::DEFAULT_SEED), 100));
}

TEST(SeedGeneratorTest, SameSeedSameSequence) {
    SeedGenerator a;
    SeedGenerator b;
    a.setSeed(987654);
    b.setSeed(987654);
    EXPECT_EQ(draws(a, 1000), draws(b, 1000));
}

TEST(SeedGeneratorTest, SeedsThatWouldLockAtZeroGiveTheDefaultSeed) {
    SeedGenerator reference;
    reference.setSeed(SeedGenerator::DEFAULT_SEED);
    const std::vector<int32_t> expected = draws(reference, 50);
    // All three are multiples of the modulus and so reduce to 0.
    for (int32_t seed : {0, 2147483647, -2147483647}) {
        SeedGenerator generator;
        generator.setSeed(seed);
        EXPECT_EQ(draws(generator, 50), expected) << seed;
    }
}

TEST(SeedGeneratorTest, NegativeSeedsAreTakenModuloTheModulus) {
    struct Case {
        int32_t seed;
        int32_t equivalent;
    };
    // -5 + 2147483647 = 2147483642. INT32_MIN needs the modulus added twice and ends at the same
    // value as -1.
    for (const Case c : {Case{-5, 2147483642}, Case{INT32_MIN, 2147483646}, Case{-1, 2147483646}}) {
        SeedGenerator a;
        SeedGenerator b;
        a.setSeed(c.seed);
        b.setSeed(c.equivalent);
        EXPECT_EQ(draws(a, 50), draws(b, 50)) << c.seed;
    }
}

TEST(SeedGeneratorTest, OutputsStayInRange) {
    SeedGenerator generator;
    generator.setSeed(2147483646);
    for (int i = 0; i < 100000; ++i) {
        const int32_t n = generator.next();
        // Zero must not come out: the distributions take the logarithm of an output divided by the
        // modulus.
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 2147483646);
    }
}

// Gives each test its own folder for state files, and a tracer whose sink records what load()
// reports.
class SeedGeneratorFileTest : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(tracer); }

    std::string save(const SeedGenerator& generator) {
        const std::string path = dir.file("dyparams.txt");
        // The file object is gone when the function returns, before callers open the path for
        // reading.
        OutDataFile file(path);
        EXPECT_TRUE(generator.save(file));
        return path;
    }

    /// A state file holding `keys` (already formatted lines) and nothing else.
    std::string stateFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return dir.write("state.txt", text);
    }

    /// Every key of a generator reseeded with `seed`, with `drop` left out and `replace` put in its place.
    std::vector<std::string> keysOf(int32_t seed, const std::string& drop = "",
                                    const std::string& replace = "") {
        SeedGenerator generator;
        generator.setSeed(seed);
        std::vector<std::string> lines;
        InDataFile file(save(generator));
        std::string line;
        while (file.readLine(line)) {
            // The whole key up to the equals sign is compared, so dropping SEED1 leaves SEED17 in
            // place.
            if (line.substr(0, line.find('=')) != drop)
                lines.push_back(line);
            else if (!replace.empty())
                lines.push_back(replace);
        }
        return lines;
    }

    test::TempDir dir;
    Tracer tracer;
    test::RecordingSink sink;
};

TEST_F(SeedGeneratorFileTest, SaveWritesStateLastOutputAndTableInOrder) {
    SeedGenerator generator;
    generator.setSeed(1);
    // SHSEED is the last output, which after seeding is the first table entry, 16807 from seed 1.
    // SEED is the current state, not the seed that was set.
    std::string expected = "SEED=" + std::to_string(generator.getSeed()) + "\nSHSEED=16807\n";
    int32_t state = 1;
    for (int i = 1; i <= 32; ++i) {
        state = referenceStep(state);
        expected += "SEED" + std::to_string(i) + "=" + std::to_string(state) + "\n";
    }
    EXPECT_EQ(generator.getSeed(), state);  // the 32nd state after the seed
    EXPECT_EQ(test::TempDir::read(save(generator)), expected);
}

TEST_F(SeedGeneratorFileTest, RestoredGeneratorContinuesTheSequence) {
    SeedGenerator original;
    original.setSeed(4242);
    // After these draws the table no longer holds consecutive states, so it could not be rebuilt
    // from SEED alone.
    draws(original, 777);
    const std::string path = save(original);
    // Drawn after saving, so these are the numbers that follow the saved state.
    const std::vector<int32_t> expected = draws(original, 1000);

    SeedGenerator restored;
    // Another seed makes sure that a value load() failed to replace would show up in the draws.
    restored.setSeed(99);
    InDataFile file(path);
    EXPECT_TRUE(restored.load(file, &tracer));
    EXPECT_EQ(draws(restored, 1000), expected);
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(SeedGeneratorFileTest, IncompleteOrBadStateReseedsAndFails) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        bool seedRead;  // false: reseeded from the default seed; true: from the file's SEED
        std::string message;
    };
    const int32_t seed = 31337;
    // A number too large for int32_t counts as unreadable, not as out of range, and an empty value
    // is reported like a missing key.
    const std::vector<Case> cases = {
        {"no SEED", keysOf(seed, "SEED"), false, "key SEED missing or unreadable"},
        {"SEED 0", keysOf(seed, "SEED", "SEED=0"), false, "value 0 of key SEED out of range [1, 2147483646]"},
        {"SEED max", keysOf(seed, "SEED", "SEED=2147483647"), false,
         "value 2147483647 of key SEED out of range"},
        {"SEED negative", keysOf(seed, "SEED", "SEED=-3"), false, "value -3 of key SEED"},
        {"SEED text", keysOf(seed, "SEED", "SEED=abc"), false, "key SEED missing or unreadable"},
        {"SEED beyond int32", keysOf(seed, "SEED", "SEED=99999999999"), false,
         "key SEED missing or unreadable"},
        {"empty file", {}, false, "key SEED missing"},
        {"no SHSEED", keysOf(seed, "SHSEED"), true, "key SHSEED missing"},
        {"SHSEED negative", keysOf(seed, "SHSEED", "SHSEED=-1"), true, "value -1 of key SHSEED"},
        {"no SEED17", keysOf(seed, "SEED17"), true, "key SEED17 missing"},
        {"SEED1 zero", keysOf(seed, "SEED1", "SEED1=0"), true, "value 0 of key SEED1 out of range"},
        {"SEED32 empty", keysOf(seed, "SEED32", "SEED32="), true, "key SEED32 missing"},
    };
    SeedGenerator saved;
    saved.setSeed(seed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        SeedGenerator expected;
        // The file's SEED is the state 32 steps after 31337, so the expected generator is seeded
        // with that state, not with 31337 itself.
        expected.setSeed(c.seedRead ? saved.getSeed() : SeedGenerator::DEFAULT_SEED);

        SeedGenerator generator;
        InDataFile file(stateFile(c.lines));
        EXPECT_FALSE(generator.load(file, &tracer));
        EXPECT_EQ(generator.getSeed(), expected.getSeed());
        // Equal draws show that the table was refilled too, with nothing kept from the keys read
        // before the bad one.
        EXPECT_EQ(draws(generator, 100), draws(expected, 100));
        // Only one problem is reported, even for the empty file, where every key is missing.
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_EQ(sink.messages()[0].level, 3);
        EXPECT_TRUE(sink.contains(c.message)) << sink.texts()[0];
        EXPECT_TRUE(sink.contains("state.txt"));
    }
}

TEST_F(SeedGeneratorFileTest, UnreadableFileLeavesTheDefaultSeed) {
    SeedGenerator expected;
    expected.setSeed(SeedGenerator::DEFAULT_SEED);
    SeedGenerator generator;
    generator.setSeed(5);
    InDataFile file(dir.file("missing.txt"));
    // The earlier seed 5 is not kept when loading fails. The tracer is optional and left out here.
    EXPECT_FALSE(generator.load(file));
    EXPECT_EQ(draws(generator, 100), draws(expected, 100));
}

TEST_F(SeedGeneratorFileTest, SaveToAFailedFileWritesNothing) {
    SeedGenerator generator;
    // The folder does not exist, so the file cannot be opened and save() has to report the
    // failure.
    OutDataFile file(dir.file("no-such-folder/dyparams.txt"));
    EXPECT_FALSE(generator.save(file));
}

}  // namespace
}  // namespace ravol
