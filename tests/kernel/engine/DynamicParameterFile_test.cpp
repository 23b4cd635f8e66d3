/*
 * Checks that the dynamic parameter file carries a run's state, its five time processes and its
 * random generator through a save and a load unchanged, and that a damaged file is refused with a
 * message naming the cause. Most tests save one sample state, edit the text by key with `without`
 * or `with`, and load the result into a fresh generator, fresh processes and a fresh state. The
 * load goes in two steps, loadSeed and then loadState, after which failure() tells what went
 * wrong. Fields of the fresh state are often preset to values the file does not hold, which shows
 * whether the load wrote them or left them alone.
 */
#include "kernel/engine/DynamicParameterFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using Processes = std::array<std::unique_ptr<TimeProcess>, DynamicParameterFile::PROCESS_COUNT>;

/// Five processes of different kinds, started at `start`.
Processes makeProcesses(SeedGenerator& seeds, int32_t start) {
    // One entry per process: the loop below indexes this table up to PROCESS_COUNT, so the two
    // sizes have to agree, as do the arrays of 5 in the views.
    const TimeProcessParams kinds[] = {{0, 100, 100}, {1, 40, 40}, {2, 300, 250}, {1, 700, 700}, {1, 50, 50}};
    Processes processes;
    for (size_t k = 0; k < processes.size(); ++k) processes[k] = TimeProcess::create(seeds, kinds[k], start);
    return processes;
}

// Borrowed pointers for a save, in the order of the processes; they hold only as long as
// `processes` does.
std::array<const TimeProcess*, 5> constView(const Processes& processes) {
    std::array<const TimeProcess*, 5> view{};
    for (size_t k = 0; k < view.size(); ++k) view[k] = processes[k].get();
    return view;
}

// The same borrowed pointers, but writable: a load puts the saved values into the existing
// processes instead of creating new ones.
std::array<TimeProcess*, 5> view(const Processes& processes) {
    std::array<TimeProcess*, 5> result{};
    for (size_t k = 0; k < result.size(); ++k) result[k] = processes[k].get();
    return result;
}

// The values differ from one field to the next wherever a swap of two keys could go unnoticed. No
// channel state is set, so the sample file has no CHANNEL_CF or CHANNEL_CURVATURE_PTS line.
DynamicState sampleState() {
    DynamicState state;
    state.iteration = 500;
    state.baseLevel = 123.456789;
    // Wraps to 4294967295, the largest uint32_t, which the file has to hold as an unsigned number
    // rather than as -1.
    state.nextLocalAvulsion = static_cast<uint32_t>(-1);
    state.nextRegionalAvulsion = 820;
    state.lastOverbank = 480;
    state.cutoffs = 7;
    state.chuteCutoffs = 2;
    state.avulsions = 3;
    state.cutoffsSinceAvulsion = 1;
    state.cutoffsSum = 6;
    state.cutoffIteration = 210;
    state.cutoffTime = 0.125;
    state.cutoffSinuosity = 1.8;
    state.cutoffInflexionSinuosity = 1.4;
    state.cutoffTortuosity = 2.25;
    state.cutoffWavelength = 1234.5678;
    state.cutoffAmplitude = 310.0;
    state.lastAvulsion = 455;
    // The last border and the incised base level below need more than 15 significant digits:
    // rounded to 15 they would read back as 4 and -7.1, which are different doubles.
    state.borders = Domain::BorderElevations{-12.5, 0.1, -30.25, 4.0000000000000009};
    state.incisedBaseLevel = -7.1000000000000005;
    state.sandBodyIndexSum = 3448.0;
    state.sandBodyIndexCount = 30;
    state.marginWidth = 29.5;
    return state;
}

// The final newline adds no empty line, so the size is the number of keys written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// "AGE=500" gives "AGE". Without a '=' find returns npos and the whole line is the key.
std::string keyOf(const std::string& line) {
    return line.substr(0, line.find('='));
}

/// The file's text without the lines whose key is one of `keys`.
std::string without(const std::string& text, const std::vector<std::string>& keys) {
    // Keys are compared whole: dropping NB_CUTOFF leaves NB_CUTOFF_AVULS and NB_CUTOFF_SUM in
    // place.
    std::string result;
    for (const std::string& line : lines(text)) {
        bool drop = false;
        for (const std::string& key : keys) drop = drop || keyOf(line) == key;
        if (!drop) result += line + "\n";
    }
    return result;
}

/// The file's text with `value` for `key`.
std::string with(const std::string& text, const std::string& key, const std::string& value) {
    // The line keeps its place, so the order of the keys is unchanged. A key the text does not
    // hold changes nothing, and the test would then load a sound file: the key has to be present.
    std::string result;
    for (const std::string& line : lines(text))
        result += (keyOf(line) == key ? key + "=" + value : line) + "\n";
    return result;
}

class DynamicParameterFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink.attach(tracer);
        seeds.setSeed(98765);
        // Moves the generator on from its seed, so that a load has to bring back a position in the
        // stream and not just the seed.
        for (int k = 0; k < 17; ++k) seeds.next();
        // Started at 500, the iteration of the sample state, while the tests that load start
        // theirs at 0.
        processes = makeProcesses(seeds, 500);
        path = dir.file("dyparams.txt");
    }

    // Writes the sample state to `path` and returns the answer of the save; tests that edit the
    // text assert it first, since they read that file back.
    bool saveSample() {
        return DynamicParameterFile::save(path, seeds, sampleState(), constView(processes), tracer);
    }

    test::TempDir dir;
    Tracer tracer;
    test::RecordingSink sink;
    SeedGenerator seeds;
    // Declared after the generator they are created from, so destroyed before it. The tests keep
    // the same order for their restored pair.
    Processes processes;
    std::string path;
};

TEST_F(DynamicParameterFileTest, WritesEveryKeyInOrderWithItsFormat) {
    ASSERT_TRUE(saveSample());
    const std::vector<std::string> text = lines(test::TempDir::read(path));
    // The generator comes first with 34 keys: SEED, SHSEED and SEED1 to SEED32. The state follows
    // with 43, among them an INIT, NEXT and SHIFT triple for each of the five processes, which
    // makes 77 lines.
    std::vector<std::string> expected = {"SEED", "SHSEED"};
    for (int k = 1; k <= 32; ++k) expected.push_back("SEED" + std::to_string(k));
    for (const char* key : {"AGE",
                            "EP",
                            "EP_INIT",
                            "EP_NEXT",
                            "EP_SHIFT",
                            "AGG_INIT",
                            "AGG_NEXT",
                            "AGG_SHIFT",
                            "LAV_INIT",
                            "LAV_NEXT",
                            "LAV_SHIFT",
                            "RAV_INIT",
                            "RAV_NEXT",
                            "RAV_SHIFT",
                            "STATS_INIT",
                            "STATS_NEXT",
                            "STATS_SHIFT",
                            "NEXT_LAV",
                            "NEXT_RAV",
                            "LAST_OB",
                            "NB_CUTOFF",
                            "NB_CHUTECUTOFF",
                            "NB_AVULSION",
                            "NB_CUTOFF_AVULS",
                            "NB_CUTOFF_SUM",
                            "TAU_CUT_AGE",
                            "TAU_CUT_VALUE",
                            "TAU_CUT_SINUO",
                            "TAU_CUT_SINUO_A",
                            "TAU_CUT_TORTUO",
                            "TAU_CUT_WAVELENGTH",
                            "TAU_CUT_MEAN_SBEXT",
                            "LAST_AV",
                            "CHANNEL_SCALE",
                            "CHANNEL_KEYWORDS_DUE",
                            "INCISED_BASE_LEVEL",
                            "ISBX_SUM",
                            "ISBX_COUNT",
                            "MARGIN_WIDTH",
                            "BORDER_ZMIN",
                            "BORDER_ZMAX",
                            "BORDER_ALTERED_ZMIN",
                            "BORDER_ALTERED_ZMAX"})
        expected.push_back(key);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(text.size(), expected.size());
    for (size_t k = 0; k < text.size(); ++k) EXPECT_EQ(keyOf(text[k]), expected[k]) << text[k];
    EXPECT_EQ(text[0], "SEED=" + std::to_string(seeds.getSeed()));
    // Whole lines are compared, so the format counts too: a real without a fraction is written
    // bare (310.0 as 310), and the unset local avulsion as 4294967295.
    for (const char* line :
         {"AGE=500", "EP=123.456789", "AGG_INIT=1", "NEXT_LAV=4294967295", "NEXT_RAV=820", "NB_CUTOFF=7",
          "TAU_CUT_VALUE=0.125", "TAU_CUT_WAVELENGTH=1234.5678", "TAU_CUT_MEAN_SBEXT=310", "LAST_AV=455"}) {
        EXPECT_NE(std::find(text.begin(), text.end(), line), text.end()) << line;
    }
    // A save that succeeds logs nothing.
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(DynamicParameterFileTest, LoadGivesBackEveryValueAndSavesTheSameBytes) {
    ASSERT_TRUE(saveSample());
    SeedGenerator restoredSeeds;
    // Started at 0 where the saved ones started at 500, so that equal events below come from the
    // file and not from the same setup.
    Processes restored = makeProcesses(restoredSeeds, 0);
    DynamicState state;
    DynamicParameterFile file(path);
    ASSERT_TRUE(file.isOpen());
    // The generator is restored before the state, and both steps have to succeed.
    ASSERT_TRUE(file.loadSeed(restoredSeeds));
    ASSERT_TRUE(file.loadState(state, view(restored)));

    const DynamicState expected = sampleState();
    // Reals are compared exactly, not within a tolerance: the text has to hold enough digits to
    // give back the same double.
    EXPECT_EQ(state.iteration, 500u);
    EXPECT_EQ(state.baseLevel, 123.456789);
    EXPECT_EQ(state.nextLocalAvulsion, 4294967295u);
    EXPECT_EQ(state.avulsions, expected.avulsions);
    EXPECT_EQ(state.cutoffsSum, expected.cutoffsSum);
    EXPECT_EQ(state.cutoffWavelength, 1234.5678);
    EXPECT_EQ(state.lastAvulsion, expected.lastAvulsion);
    ASSERT_TRUE(state.borders.has_value());
    EXPECT_EQ(state.borders->surfaceMin, -12.5);
    EXPECT_EQ(state.borders->alteredMax, 4.0000000000000009);
    EXPECT_EQ(state.incisedBaseLevel, -7.1000000000000005);
    EXPECT_EQ(state.sandBodyIndexSum, 3448.0);
    EXPECT_EQ(state.sandBodyIndexCount, 30u);
    EXPECT_EQ(state.marginWidth, 29.5);
    EXPECT_EQ(restoredSeeds.getSeed(), seeds.getSeed());
    for (size_t k = 0; k < restored.size(); ++k) {
        EXPECT_EQ(restored[k]->getNextEventIteration(), processes[k]->getNextEventIteration()) << k;
        EXPECT_EQ(restored[k]->isPending(), processes[k]->isPending()) << k;
    }
    const std::string again = dir.file("again.txt");
    ASSERT_TRUE(DynamicParameterFile::save(again, restoredSeeds, state, constView(restored), tracer));
    // Covers the fields not compared one by one above, such as the sinuosities: a value lost in
    // the load would change its line in the second file.
    EXPECT_EQ(test::TempDir::read(again), test::TempDir::read(path));
    // The restored generator goes on with the same draws.
    EXPECT_EQ(restoredSeeds.next(), seeds.next());
}

// The ten keys from NB_CUTOFF_AVULS to LAST_AV may be missing together: the load still succeeds
// and leaves their fields as they were.
TEST_F(DynamicParameterFileTest, LayoutEndingWithAvulsionsKeepsTheLaterValues) {
    ASSERT_TRUE(saveSample());
    const std::string text =
        without(test::TempDir::read(path),
                {"NB_CUTOFF_AVULS", "NB_CUTOFF_SUM", "TAU_CUT_AGE", "TAU_CUT_VALUE", "TAU_CUT_SINUO",
                 "TAU_CUT_SINUO_A", "TAU_CUT_TORTUO", "TAU_CUT_WAVELENGTH", "TAU_CUT_MEAN_SBEXT", "LAST_AV"});
    dir.write("older.txt", text);
    SeedGenerator restoredSeeds;
    Processes restored = makeProcesses(restoredSeeds, 0);
    DynamicState state;
    // None of these presets is in the sample, which has 1, 6, 0.125 and 455, so finding them again
    // shows that the load did not touch the fields.
    state.cutoffsSinceAvulsion = 11;
    state.cutoffsSum = 12;
    state.cutoffTime = 9.5;
    state.lastAvulsion = 13;
    DynamicParameterFile file(dir.file("older.txt"));
    ASSERT_TRUE(file.loadSeed(restoredSeeds));
    EXPECT_TRUE(file.loadState(state, view(restored)));
    // The last key before the gap is still read from the file.
    EXPECT_EQ(state.avulsions, 3);
    EXPECT_EQ(state.cutoffsSinceAvulsion, 11);
    EXPECT_EQ(state.cutoffsSum, 12);
    EXPECT_DOUBLE_EQ(state.cutoffTime, 9.5);
    EXPECT_EQ(state.lastAvulsion, 13u);
}

// NB_CUTOFF is required, unlike the block dropped in the test before. Reading stops at the gap, so
// a refused load leaves the state partly filled and a caller can't go on with it.
TEST_F(DynamicParameterFileTest, BrokenChainStopsAndKeepsWhatCouldNotBeRead) {
    ASSERT_TRUE(saveSample());
    dir.write("broken.txt", without(test::TempDir::read(path), {"NB_CUTOFF"}));
    SeedGenerator restoredSeeds;
    Processes restored = makeProcesses(restoredSeeds, 0);
    DynamicState state;
    // The file still holds 2 and 455 for these two, after the gap. Keeping 41 and 42 shows that
    // nothing beyond the missing key was read.
    state.chuteCutoffs = 41;
    state.lastAvulsion = 42;
    DynamicParameterFile file(dir.file("broken.txt"));
    ASSERT_TRUE(file.loadSeed(restoredSeeds));
    EXPECT_FALSE(file.loadState(state, view(restored)));
    EXPECT_EQ(state.lastOverbank, 480u);  // read before the gap
    EXPECT_EQ(state.cutoffs, 0);
    EXPECT_EQ(state.chuteCutoffs, 41);
    EXPECT_EQ(state.lastAvulsion, 42u);
}

TEST_F(DynamicParameterFileTest, FailureNamesTheFileAndTheFirstKeyMissing) {
    ASSERT_TRUE(saveSample());
    const std::string saved = test::TempDir::read(path);
    struct Case {
        std::string name;
        std::string content;
        std::string failure;  // the path follows
    };
    // With both AGE and EP gone the message names EP, since a file may lack AGE. A process is read
    // as a triple, so a missing LAV_NEXT is reported with all three of its keys. The overlong line
    // goes one character past the limit and stands before a sound file.
    const Case cases[] = {
        {"no NB_CUTOFF", without(saved, {"NB_CUTOFF"}), "Error when parsing NB_CUTOFF in file "},
        {"no AGE and no EP", without(saved, {"AGE", "EP"}), "Error when parsing EP in file "},
        {"no LAV_NEXT", without(saved, {"LAV_NEXT"}),
         "Error when parsing LAV_INIT, LAV_NEXT or LAV_SHIFT in file "},
        {"overlong line", std::string(MAX_LINE_LENGTH + 1, 'E') + "\n" + saved,
         "Error: line longer than 1048576 characters in file "},
    };
    for (const Case& c : cases) {
        const std::string broken = dir.write("broken.txt", c.content);
        SeedGenerator restoredSeeds;
        Processes restored = makeProcesses(restoredSeeds, 0);
        DynamicState state;
        DynamicParameterFile file(broken);
        // The answer is left aside: in the overlong case the trouble sits ahead of the generator's
        // keys. What counts is that loadState fails and that failure() still gives the first
        // cause.
        file.loadSeed(restoredSeeds);
        EXPECT_FALSE(file.loadState(state, view(restored))) << c.name;
        EXPECT_EQ(file.failure(), c.failure + broken) << c.name;
    }
    const std::string absent = dir.file("absent.txt");
    // The failure is there as soon as the object is built, before any load is tried.
    EXPECT_EQ(DynamicParameterFile(absent).failure(),
              "Cannot read dynamic parameter file " + absent + ": cannot be opened");
}

// Tries 12 keys with 7 damages, 84 files in all. A number has to take up the whole value: "45,5"
// must not pass as 45, nor "0.5abc" as 0.5.
TEST_F(DynamicParameterFileTest, DamagedValuesAreRefusedNamingTheFileTheKeyAndTheValue) {
    ASSERT_TRUE(saveSample());
    const std::string saved = test::TempDir::read(path);
    // Empty, decimal comma, trailing letters, two numbers, not a number, infinite, beyond a double.
    const char* const damages[] = {"", "45,5", "0.5abc", "5 6", "nan", "inf", "1e400"};
    // Keys of every kind: optional ones that are present, whole numbers, reals, the generator's.
    const char* const keys[] = {
        "AGE",  "EP",     "EP_SHIFT",      "RAV_SHIFT", "TAU_CUT_AGE",        "TAU_CUT_VALUE",
        "SEED", "SHSEED", "CHANNEL_SCALE", "NB_CUTOFF", "INCISED_BASE_LEVEL", "MARGIN_WIDTH"};
    for (const char* key : keys) {
        for (const char* damage : damages) {
            const std::string name = std::string(key) + "=" + damage;
            SCOPED_TRACE(name);
            const std::string file = dir.write("damaged.txt", with(saved, key, damage));
            SeedGenerator restoredSeeds;
            Processes restored = makeProcesses(restoredSeeds, 0);
            DynamicState state;
            DynamicParameterFile loaded(file);
            const bool seeded = loaded.loadSeed(restoredSeeds);
            // A damaged generator key already fails in loadSeed, and loadState is then not called;
            // for the other keys the refusal has to come from loadState.
            EXPECT_FALSE(seeded && loaded.loadState(state, view(restored)));
            EXPECT_FALSE(loaded.isOlderLayout()) << "a damaged generator key is no older layout";
            const std::string failure = loaded.failure();
            EXPECT_NE(failure.find(file), std::string::npos) << failure;
            EXPECT_NE(failure.find(key), std::string::npos) << failure;
            // An empty damage leaves no value to look for in the message; the file and the key are
            // still required above.
            if (*damage != '\0') {
                EXPECT_NE(failure.find(name.substr(name.find('=') + 1)), std::string::npos) << failure;
            }
        }
    }
    // A channel scale is never below a tenth: 0 would make every channel depth null.
    for (const char* scale : {"0", "-1", "0.05"}) {
        const std::string file = dir.write("scale.txt", with(saved, "CHANNEL_SCALE", scale));
        SeedGenerator restoredSeeds;
        Processes restored = makeProcesses(restoredSeeds, 0);
        DynamicState state;
        DynamicParameterFile loaded(file);
        // The generator's keys are intact here, so the refusal can only come from the scale.
        ASSERT_TRUE(loaded.loadSeed(restoredSeeds));
        EXPECT_FALSE(loaded.loadState(state, view(restored))) << scale;
        // The value is quoted as the file has it, followed by the range it missed: 0.05 falls
        // below 0.1.
        EXPECT_EQ(loaded.failure(), "Value refused in dynamic parameter file " + file +
                                        ": CHANNEL_SCALE = " + scale + " is out of [0.1, 1000]");
    }
}

// AGE is optional on its own: the iteration stays at its preset 77 instead of the saved 500, and
// reading goes on as far as LAST_AV.
TEST_F(DynamicParameterFileTest, MissingAgeKeepsTheIterationAndStillLoads) {
    ASSERT_TRUE(saveSample());
    dir.write("noage.txt", without(test::TempDir::read(path), {"AGE"}));
    SeedGenerator restoredSeeds;
    Processes restored = makeProcesses(restoredSeeds, 0);
    DynamicState state;
    state.iteration = 77;
    DynamicParameterFile file(dir.file("noage.txt"));
    ASSERT_TRUE(file.loadSeed(restoredSeeds));
    EXPECT_TRUE(file.loadState(state, view(restored)));
    EXPECT_EQ(state.iteration, 77u);
    EXPECT_EQ(state.lastAvulsion, 455u);
}

TEST_F(DynamicParameterFileTest, FileWithoutGeneratorKeysGivesOnlyTheBaseLevel) {
    DynamicState state;
    // Windows line ends: the '\r' left before each newline must not make -12.5 an invalid number.
    dir.write("old.txt", "AGE=300\r\nEP=-12.5\r\n");
    SeedGenerator restoredSeeds;
    DynamicParameterFile file(dir.file("old.txt"));
    EXPECT_FALSE(file.loadSeed(restoredSeeds));
    // The base level can be read even though loadSeed has just answered false.
    EXPECT_TRUE(file.loadBaseLevel(state.baseLevel));
    EXPECT_DOUBLE_EQ(state.baseLevel, -12.5);

    dir.write("none.txt", "AGE=300\n");
    DynamicParameterFile none(dir.file("none.txt"));
    // A file without EP gives false and leaves the caller's value as it was.
    double level = 4.0;
    EXPECT_FALSE(none.loadBaseLevel(level));
    EXPECT_EQ(level, 4.0);
}

TEST_F(DynamicParameterFileTest, RefusesValuesThatAreNotNumbersOrNotElevations) {
    // The last of these is a proper number but lies beyond the elevations accepted, which end at
    // 100000 either way.
    for (const char* bad : {"EP=nan", "EP=inf", "EP=abc", "EP=", "EP=1e6"}) {
        dir.write("bad.txt", std::string(bad) + "\n");
        double level = 4.0;
        DynamicParameterFile file(dir.file("bad.txt"));
        EXPECT_FALSE(file.loadBaseLevel(level)) << bad;
        EXPECT_EQ(level, 4.0) << bad;
    }
}

TEST_F(DynamicParameterFileTest, ValuesOutOfTheirLimitsAreRefusedWithKeyAndValue) {
    ASSERT_TRUE(saveSample());
    const std::string saved = test::TempDir::read(path);
    struct Case {
        const char* key;
        const char* value;
        bool refused;
    };
    // Many keys are tried on both sides of a limit. AGE stops at 2147483647, the largest int32_t,
    // while NEXT_LAV takes 4294967295, the value the sample holds for no planned avulsion. EP
    // refuses 1e-310, which is too small for a normal double. ISBX_SUM goes as far as 2^53, up to
    // which a double holds each whole number exactly. A margin width has to be above 0, so 0 is
    // refused and 1 accepted.
    const Case cases[] = {
        {"AGE", "2147483647", false},
        {"AGE", "2147483648", true},
        {"AGE", "4294967295", true},
        {"EP", "-100000", false},
        {"EP", "100001", true},
        {"EP", "-1e300", true},
        {"EP", "1e-310", true},
        {"NEXT_LAV", "4294967295", false},
        // The cutoff measures: what no run produces, then the largest values held.
        {"TAU_CUT_VALUE", "1e308", true},
        {"TAU_CUT_VALUE", "4.29e9", true},
        {"TAU_CUT_VALUE", "-0.5", true},
        {"TAU_CUT_VALUE", "2147483647", false},
        {"TAU_CUT_SINUO", "1e308", true},
        {"TAU_CUT_SINUO", "4.29e9", true},
        {"TAU_CUT_SINUO", "1e30", true},
        {"TAU_CUT_SINUO", "1000", false},
        {"TAU_CUT_SINUO_A", "1e308", true},
        {"TAU_CUT_SINUO_A", "4.29e9", true},
        {"TAU_CUT_SINUO_A", "1000.5", true},
        {"TAU_CUT_SINUO_A", "1.25", false},
        {"TAU_CUT_TORTUO", "1e308", true},
        {"TAU_CUT_TORTUO", "4.29e9", true},
        {"TAU_CUT_TORTUO", "-1", true},
        {"TAU_CUT_TORTUO", "1000", false},
        {"TAU_CUT_WAVELENGTH", "1e308", true},
        {"TAU_CUT_WAVELENGTH", "4.29e9", true},
        {"TAU_CUT_WAVELENGTH", "25000", false},
        {"TAU_CUT_WAVELENGTH", "1e8", false},
        {"TAU_CUT_MEAN_SBEXT", "1e308", true},
        {"TAU_CUT_MEAN_SBEXT", "4.29e9", true},
        {"TAU_CUT_MEAN_SBEXT", "1.00001e8", true},
        {"TAU_CUT_MEAN_SBEXT", "0", false},
        {"BORDER_ZMIN", "-100000", false},
        {"BORDER_ZMAX", "1e6", true},
        {"BORDER_ALTERED_ZMIN", "-1e30", true},
        {"BORDER_ALTERED_ZMAX", "100000", false},
        {"INCISED_BASE_LEVEL", "-100000", false},
        {"INCISED_BASE_LEVEL", "-1e30", true},
        {"ISBX_SUM", "-9007199254740992", false},
        {"ISBX_SUM", "1e16", true},
        {"ISBX_COUNT", "21474836", false},
        {"ISBX_COUNT", "4294967295", true},
        {"MARGIN_WIDTH", "1", false},
        {"MARGIN_WIDTH", "0", true},
        {"MARGIN_WIDTH", "-30", true},
        {"MARGIN_WIDTH", "1e8", false},
        {"MARGIN_WIDTH", "1.00001e8", true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + "=" + c.value;
        const std::string file = dir.write("limits.txt", with(saved, c.key, c.value));
        SeedGenerator restoredSeeds;
        Processes restored = makeProcesses(restoredSeeds, 0);
        DynamicState state;
        // Neither the sample's 500 nor any AGE in the table, so a refused AGE that was stored all
        // the same would show.
        state.iteration = 9;
        DynamicParameterFile loaded(file);
        // No case touches the generator's keys, so this step has to pass and leave the verdict to
        // loadState.
        ASSERT_TRUE(loaded.loadSeed(restoredSeeds)) << name;
        EXPECT_EQ(loaded.loadState(state, view(restored)), !c.refused) << name;
        if (!c.refused) continue;
        // Checked for AGE alone: when another key is refused, the file's valid AGE of 500 may
        // already have been stored.
        if (std::string(c.key) == "AGE") {
            EXPECT_EQ(state.iteration, 9u) << name;
        }
        // Only the start is compared; the value and its range follow in a form that depends on the
        // key.
        const std::string prefix = "Value refused in dynamic parameter file " + file + ": " + c.key + " = ";
        EXPECT_TRUE(loaded.failure().starts_with(prefix)) << name << ": " << loaded.failure();
    }
}

// The friction coefficient and the curvature point count the channel took from expert settings that
// the saved parameters do not hold come back as written; a file of an earlier version, without them,
// loads with none; a count beyond what a curvature takes is refused.
TEST_F(DynamicParameterFileTest, ChannelFrictionAndCurvaturePointsComeBackOrAreRefused) {
    DynamicState saved = sampleState();
    // The last two values are the friction and the number of curvature points. Setting the channel
    // is what puts CHANNEL_CF and CHANNEL_CURVATURE_PTS into the text, so that `with` and
    // `without` have lines to work on.
    saved.channel = DynamicState::ChannelState{120, -3.5, 1.25, 2.4, 1.3, 0.0123456789012345, 5};
    ASSERT_TRUE(DynamicParameterFile::save(path, seeds, saved, constView(processes), tracer));
    const std::string text = test::TempDir::read(path);
    const struct {
        std::string file;
        std::optional<double> friction;
        int32_t curvaturePoints;
        bool refused;
    } cases[] = {
        {text, 0.0123456789012345, 5, false},
        {without(text, {"CHANNEL_CF", "CHANNEL_CURVATURE_PTS"}), std::nullopt, 0, false},
        {with(text, "CHANNEL_CURVATURE_PTS", "21"), std::nullopt, 0, true},
        {with(text, "CHANNEL_CF", "-0.01"), std::nullopt, 0, true},
    };
    for (const auto& c : cases) {
        SeedGenerator restoredSeeds;
        Processes restored = makeProcesses(restoredSeeds, 0);
        DynamicState state;
        DynamicParameterFile loaded(dir.write("channel.txt", c.file));
        ASSERT_TRUE(loaded.loadSeed(restoredSeeds));
        EXPECT_EQ(loaded.loadState(state, view(restored)), !c.refused) << c.file;
        // The expected friction and count of a refused case are placeholders in the table and are
        // not compared.
        if (c.refused) continue;
        // The channel itself comes back even when its two optional keys are missing, the friction
        // then being empty and the count 0. Stopping here guards the accesses below.
        ASSERT_TRUE(state.channel.has_value());
        EXPECT_EQ(state.channel->friction, c.friction);
        EXPECT_EQ(state.channel->curvaturePoints, c.curvaturePoints);
    }
}

TEST_F(DynamicParameterFileTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(saveSample());
    const std::string before = test::TempDir::read(path);
    auto broken = constView(processes);
    // A null process makes the save fail although the path can be written.
    broken[3] = nullptr;
    DynamicState other = sampleState();
    // Differs from the 500 in the saved file, so a partial overwrite would show in the comparison
    // below.
    other.iteration = 999;
    EXPECT_FALSE(DynamicParameterFile::save(path, seeds, other, broken, tracer));
    EXPECT_TRUE(sink.contains("Cannot save dynamic parameters into file " + path));
    EXPECT_EQ(test::TempDir::read(path), before);
    // A failed save leaves no ".part" file next to the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // The message of the first failure would otherwise satisfy the check on the second.
    sink.clear();
    // The folder "missing" was not created, so here it is the path that makes the save fail, with
    // sound processes.
    EXPECT_FALSE(DynamicParameterFile::save(dir.file("missing/dyparams.txt"), seeds, other,
                                            constView(processes), tracer));
    EXPECT_TRUE(sink.contains("Cannot save dynamic parameters into file "));
}

// Building the object on a file that does not exist does not throw; the caller learns of it from
// isOpen().
TEST_F(DynamicParameterFileTest, MissingFileIsNotOpen) {
    DynamicParameterFile file(dir.file("absent.txt"));
    EXPECT_FALSE(file.isOpen());
}

}  // namespace
}  // namespace ravol
