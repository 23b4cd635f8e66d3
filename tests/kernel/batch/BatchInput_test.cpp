#include "kernel/batch/BatchInput.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(BatchInputTest, KeepsIntegersAsTheBatchFileAsksAndSaysWhatChanged) {
    Tracer tracer;
    test::RecordingSink sink;
    sink.attach(tracer);
    const BatchInput input(tracer);
    struct Case {
        double number;
        int32_t integer;
        uint8_t byte;
        uint32_t unsignedInteger;
        size_t warnings;  // for the three conversions together
    };
    const Case cases[] = {
        {0.0, 0, 0, 0u, 0},
        {12.9, 12, 12, 12u, 0},
        {-12.9, -12, 244, 4294967284u, 2},
        {255.0, 255, 255, 255u, 0},
        {256.0, 256, 0, 256u, 1},
        {2147483647.0, 2147483647, 255, 2147483647u, 1},
        {2147483648.0, -2147483647 - 1, 0, 2147483648u, 1 + 2 + 2},
        {-1e20, -2147483647 - 1, 0, 2147483648u, 1 + 2 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        sink.clear();
        EXPECT_EQ(input.integer("KEY", c.number), c.integer);
        EXPECT_EQ(input.byte("KEY", c.number), c.byte);
        EXPECT_EQ(input.unsignedInteger("KEY", c.number), c.unsignedInteger);
        EXPECT_EQ(sink.messages().size(), c.warnings);
        for (const auto& message : sink.messages()) EXPECT_EQ(message.level, 3);
    }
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
    const struct {
        const char* value;
        bool whole;
    } values[] = {
        {"5", true},     {"-1", true},   {"+5", true},   {"5   # five", true}, {"4294967296", true},
        {"5.5", false},  {"5 6", false}, {"nan", false}, {"", false},          {"1e3", false},
        {"0x10", false}, {"5.0", false}, {"5#6", false}, {"# 5", false},       {"five", false},
    };
    for (const auto& v : values) EXPECT_EQ(BatchInput::isWholeNumber(v.value), v.whole) << v.value;
}

TEST(BatchInputTest, OpensNamedFilesWithLocalSeparators) {
    Tracer tracer;
    tracer.setVerbosity(5);
    test::RecordingSink sink;
    sink.attach(tracer);
    const BatchInput input(tracer);
    test::TempDir dir;
    dir.write("grid.txt", "1\n");
    const std::string written = dir.path().string() + "\\grid.txt";
    EXPECT_EQ(input.localPath("plain/name.txt"), "plain/name.txt");
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_TRUE(input.isReadable(written));
    EXPECT_TRUE(sink.contains("File name " + written + " read as " + dir.file("grid.txt")));
    EXPECT_FALSE(input.isReadable(dir.path().string()));
    EXPECT_FALSE(input.isReadable(dir.file("none.txt")));
    EXPECT_TRUE(input.isAppendable(dir.path().string() + "\\out.csv"));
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
    const Case cases[] = {
        {-120.0, 2500.0, nullptr},
        {-1e5, 1e5, nullptr},
        {0.0, 1e6, "highest value = 1000000"},
        {-4294967296.0, 0.0, "lowest value = -4294967296"},
        {-1e19, 1e19, "lowest value = -1e+19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        sink.clear();
        GridReal written(10.0, 10.0, 3, 2, 0.0, 0.0, c.low);
        written.set_values_2d({{c.low, c.low}, {c.low, c.high}, {c.low, c.low}});
        const std::string file = dir.file("surface.kvx");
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
