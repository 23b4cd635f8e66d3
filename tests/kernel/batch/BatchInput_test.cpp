/*
 * Checks how batch values and file names are judged before they are used. Whole numbers go through
 * a static check that gives a refusal text, empty when the value is taken, and hands the number
 * back through its last argument. The tests on surfaces, paths and the negative interval instead
 * build an input on a tracer and read what it logs through a recording sink attached to that
 * tracer. Files are written to a temporary folder first and then read back through the input.
 */
#include "kernel/batch/BatchInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// Each row gives the exact refusal text, so wording and number format are pinned too: 10000000000
// is quoted in full, while 99999999999999999999 appears as 1e+20.
TEST(BatchInputTest, WholeNumbersBeyondWhatTheirFieldHoldsAreRefused) {
    // The upper end is one below the largest 32-bit signed value, because 2147483647 is kept as a
    // mark: 2147483646 is taken and 2147483647 is refused.
    const std::string INT32 = " is out of [-2147483648, 2147483646], the whole numbers ";
    struct Case {
        std::string key;
        std::string value;
        double number;
        std::string refusal;  // empty when the value is taken
    };
    const Case cases[] = {
        {"LAUNCH_IT", "10000000000", 1e10, "LAUNCH_IT = 10000000000" + INT32 + "LAUNCH_IT holds"},
        {"LAUNCH_IT", "2147483646", 2147483646.0, ""},
        // The mark of a count not given.
        {"LAUNCH_IT", "2147483647", 2147483647.0, "LAUNCH_IT = 2147483647" + INT32 + "LAUNCH_IT holds"},
        {"LAUNCH_IT", "-2147483648", -2147483648.0, ""},
        {"LAUNCH_IT", "-2147483649", -2147483649.0, "LAUNCH_IT = -2147483649" + INT32 + "LAUNCH_IT holds"},
        {"LAUNCH_IT", "-1   # until the upper limit", -1.0, ""},
        {"LAUNCH_IT", "1e10", 0.0, "LAUNCH_IT takes a whole number, not '1e10'"},
        {"STATS_IT", "+99999999999999999999", 1e20, "STATS_IT = 1e+20" + INT32 + "STATS_IT holds"},
        {"BASEMENT_FACIES", "3000000000", 3e9,
         "BASEMENT_FACIES = 3000000000" + INT32 + "BASEMENT_FACIES holds"},
        {"SED_LOAD_VOL", "4294967296", 4294967296.0,
         "SED_LOAD_VOL = 4294967296" + INT32 + "SED_LOAD_VOL holds"},
        {"EXP_WELL", "-3000000000", -3e9, "EXP_WELL = -3000000000" + INT32 + "EXP_WELL holds"},
        {"USER_CLASS_FAC_ID", "255", 255.0, ""},
        {"USER_CLASS_FAC_ID", "256", 256.0,
         "USER_CLASS_FAC_ID = 256 is out of [0, 255], the whole numbers USER_CLASS_FAC_ID holds"},
        {"USER_CLASS_FAC_ID", "-1", -1.0,
         "USER_CLASS_FAC_ID = -1 is out of [0, 255], the whole numbers USER_CLASS_FAC_ID holds"},
        // Hard limits judge these where they act.
        {"DOMAIN_NX", "10000000000", 1e10, ""},
        {"SINUOSITY_INTERVAL", "4294967295", 4294967295.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.value);
        double number = 0.0;
        EXPECT_EQ(BatchInput::wholeNumberRefusal(c.key, c.value, number), c.refusal);
        // The number is handed back even when it is refused for its size: 256 for
        // USER_CLASS_FAC_ID gives a refusal and 256.0. Text that is not written as a whole number,
        // such as 1e10, leaves 0.
        EXPECT_EQ(number, c.number);
    }
}

// The reader leaves whole numbers with hard limits to them: they must lie within 32 bits.
TEST(BatchInputTest, HardLimitsOfWholeNumbersLieWithinTheirFields) {
    // These four keys are listed by hand and join the Integer rows gathered from the two tables
    // below.
    std::vector<std::string> keys = {kw::CURVATURE_PTS_NB, kw::COND_MIG_WELLS_FACTOR, "SED_LOAD_VOL_0",
                                     "SED_LOAD_VOL_14"};
    // Both calls must return the same type, or the braced list cannot be deduced.
    for (const auto rows : {ParameterTable::rows(), ParameterTable::domainGridRows()}) {
        for (const KeywordRow& row : rows) {
            if (row.type == ParameterType::Integer) keys.emplace_back(row.keyword);
        }
    }
    // With four keys added by hand, at least 17 must come from the tables, so the loop below
    // cannot pass on an almost empty list.
    ASSERT_GT(keys.size(), 20u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(BatchInput::takesWholeNumber(key));
        const std::optional<HardLimits> hard = ParameterTable::hardLimits(key);
        // Stops here when a key has no limits, since the next lines dereference them.
        ASSERT_TRUE(hard.has_value());
        EXPECT_GE(hard->minimum, -2147483648.0);
        EXPECT_LE(hard->maximum, 2147483647.0);
    }
}

TEST(BatchInputTest, ANegativeSinuosityIntervalIsTheLargestWithAWarning) {
    Tracer tracer;
    test::RecordingSink sink;
    sink.attach(tracer);
    const BatchInput input(tracer);
    EXPECT_EQ(input.unsignedInteger("SINUOSITY_INTERVAL", 4294967295.0), 4294967295u);
    // 3000000000 is above the signed 32-bit maximum, so a conversion through a signed int would
    // not keep it.
    EXPECT_EQ(input.unsignedInteger("SINUOSITY_INTERVAL", 3000000000.0), 3000000000u);
    // Checked before the negative value is given, so that the warning below can only come from -1.
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_EQ(input.unsignedInteger("SINUOSITY_INTERVAL", -1.0), 4294967295u);
    // Comparing the whole list demands exactly one message at this level.
    EXPECT_EQ(sink.logged(3),
              std::vector<std::string>{"Negative value of SINUOSITY_INTERVAL: -1 (4294967295 kept)"});
}

TEST(BatchInputTest, WholeNumberKeywordsAndValues) {
    const struct {
        const char* key;
        bool whole;
    } keys[] = {
        {"SIM_SEED", true}, {"DOMAIN_NX", true},   {"AG_TYPE", true},    {"TRACE_LEVEL", true},
        {"STATS_IT", true}, {"LAUNCH_IT", true},   {"NEXUS_ISBX", true}, {"SINUOSITY_INTERVAL", true},
        {"KVX_DZ", false},  {"CHNL_WIDTH", false}, {"SLICE_Z", false},   {"AV_LV_OB", false},
        {"", false},        {"sim_seed", false},
    };
    for (const auto& k : keys) EXPECT_EQ(BatchInput::takesWholeNumber(k.key), k.whole) << k.key;
    // Written as whole numbers or not, whatever their size: SIM_SEED's hard limits judge that.
    const struct {
        const char* value;
        bool whole;
    } values[] = {
        {"5", true},     {"-1", true},   {"+5", true},   {"5   # five", true}, {"4294967296", true},
        {"5.5", false},  {"5 6", false}, {"nan", false}, {"", false},          {"1e3", false},
        {"0x10", false}, {"5.0", false}, {"5#6", false}, {"# 5", false},       {"five", false},
        {"-", false},    {"+-5", false}, {"--5", false}, {"5-", false},        {"1 000", false},
    };
    for (const auto& v : values) {
        double number = 0.0;
        // Only whether a refusal is given matters here. A comment needs a blank before its mark:
        // "5   # five" is whole, "5#6" is not.
        EXPECT_EQ(BatchInput::wholeNumberRefusal("SIM_SEED", v.value, number).empty(), v.whole) << v.value;
    }
}

TEST(BatchInputTest, OpensNamedFilesWithLocalSeparators) {
    Tracer tracer;
    tracer.setVerbosity(5);
    test::RecordingSink sink;
    sink.attach(tracer);
    const BatchInput input(tracer);
    test::TempDir dir;
    dir.write("grid.txt", "1\n");
    // Where the separator is "/", a backslash is an ordinary character in a name, so this file is
    // found only once the name is converted.
    const std::string written = dir.path().string() + "\\grid.txt";
    EXPECT_EQ(input.localPath("plain/name.txt"), "plain/name.txt");
    // A name with nothing to convert comes back unchanged and unannounced; this must precede the
    // next call, which logs.
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_TRUE(input.isReadable(written));
    EXPECT_TRUE(sink.contains("File name " + written + " read as " + dir.file("grid.txt")));
    // A folder exists but does not count as a readable file.
    EXPECT_FALSE(input.isReadable(dir.path().string()));
    EXPECT_FALSE(input.isReadable(dir.file("none.txt")));
    EXPECT_EQ(input.appendRefusal(dir.path().string() + "\\out.csv"), "");
    // Asking whether the file can be appended to adds no bytes to it.
    EXPECT_EQ(test::TempDir::read(dir.file("out.csv")), "");
}

TEST(BatchInputTest, SurfacesBeyondTheElevationLimitsAreRefusedWithFileFieldAndValue) {
    Tracer tracer;
    test::RecordingSink sink;
    sink.attach(tracer);
    const BatchInput input(tracer);
    test::TempDir dir;
    const std::string failure = "Cannot read topography from input file: ";
    struct Case {
        double low, high;
        const char* refusal;  // after the failure, the file and ": "; none when accepted
    };
    // The limits themselves are not refused at 1e5 either way, but 1e6 is. When both ends are out,
    // as with -1e19 and 1e19, the lowest value is the one named.
    const Case cases[] = {
        {-120.0, 2500.0, nullptr},
        {-1e5, 1e5, nullptr},
        {0.0, 1e6, "highest value = 1000000"},
        {-4294967296.0, 0.0, "lowest value = -4294967296"},
        {-1e19, 1e19, "lowest value = -1e+19"},
    };
    for (const Case& c : cases) {
        // The highest value differs in each case, so it is enough to identify the one that failed.
        SCOPED_TRACE(c.high);
        sink.clear();
        GridReal written(10.0, 10.0, 3, 2, 0.0, 0.0, c.low);
        // One node of the six holds the high value, so a single bad node must be enough for a
        // refusal.
        written.set_values_2d({{c.low, c.low}, {c.low, c.high}, {c.low, c.low}});
        const std::string file = dir.file("surface.kvx");
        // Every case reuses the same path, so going on after a failed write could read the surface
        // of the case before.
        ASSERT_TRUE(written.write_file(file, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
        GridReal grid;
        EXPECT_EQ(input.readSurface(file, grid, failure), c.refusal == nullptr);
        if (c.refusal != nullptr) {
            EXPECT_TRUE(sink.contains(failure + file + ": " + c.refusal));
        }
    }
}

}  // namespace
}  // namespace ravol
