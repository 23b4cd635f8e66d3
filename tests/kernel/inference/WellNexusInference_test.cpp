#include "kernel/inference/WellNexusInference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::DEBUG;
using test::INFO;

using namespace ravol::test::codes;
const std::string FIT_REFUSED = "Cannot calculate slope and intercept of avoidance function (DIV_0)";
const std::string EXAMPLE_WELLS = RAVOL_TEST_DATA_DIR "/../../examples/wells/";

/// A vertical core headed at z = 0 at (x, 0), its beds (facies code, thickness [m]) listed from the top.
Core core(const std::vector<std::pair<uint8_t, double>>& beds, int repeat = 1, double x = 0.0) {
    Core c("well", nullptr);
    c.setLocation(Point2D(x, 0.0));
    double z = 0.0;
    for (int i = 0; i < repeat; ++i) {
        for (const auto& [code, thickness] : beds) {
            z -= thickness;
            c.addDepositSample(code, z, 0, 0, "", 1e30, "");
        }
    }
    return c;
}

/// Runs the analysis in a fresh working folder; the targets start at recognisable values.
class WellNexusInferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        _sink.attach(_tracer);
        _message = "previous";
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_dir.path());
        _record.MaxDepth = -1.0;
        _record.SandBodyIndex = -1;
        _record.NetToGross = -1.0;
    }
    void TearDown() override {
        std::filesystem::current_path(_previous);
        EXPECT_TRUE(MeanderCalculator::_message.empty()) << "the text stays with its caller";
    }

    bool infer(const std::vector<Core>& cores, const std::string& histogram = "") {
        bool success = false;
        const NexusParameters result = MeanderCalculator::inferNexusFromWells(
            cores, &_tracer, _record, &success, histogram, 1000, _message);
        EXPECT_EQ(result.toString(true), _record.toString(true));
        return success;
    }
    std::string reported(const std::string& label) const {
        for (const auto& m : _sink.messages()) {
            const std::string prefix = Tracer::CONTINUATION + label;
            if (m.level == 6 && m.text.rfind(prefix, 0) == 0) return m.text.substr(prefix.size());
        }
        return "absent";
    }

    Tracer _tracer;
    test::RecordingSink _sink;
    test::TempDir _dir;
    std::filesystem::path _previous;
    NexusParameters _record;
    /// The text of the last analysis.
    std::string _message;
};

TEST_F(WellNexusInferenceTest, TenCyclesOfSandAndShale) {
    // 10 x (2 m of point bar over 1 m of overbank): 1000 lags up to 5 x 2 m, the fit over the first 30.
    ASSERT_TRUE(infer({core({{PB, 2.0}, {OB, 1.0}}, 10)}));
    EXPECT_EQ(_record.NetToGross, 66.0);
    EXPECT_DOUBLE_EQ(_record.MaxDepth, 1.13);  // 1.12771 worked out independently
    // Every sand bed is 2 m thick: both shares are 1, ratio 1, index exp(6.328) x 0.5764 = 322.8.
    EXPECT_EQ(_record.SandBodyIndex, 322);
    EXPECT_EQ(_message, "");
    EXPECT_EQ(reported("  Number of points       = "), "30\n");
    EXPECT_EQ(reported("  Max Channel Depth         : "), "1.13\n");
    EXPECT_EQ(reported("  Ratio A/B              = "), "1\n");
    EXPECT_EQ(reported("  Histogram z-step       = "), "0.002\n");
    EXPECT_TRUE(_sink.logged(INFO, "Global Nexus parameters [Sand]:"));
    EXPECT_TRUE(_sink.logged(INFO, "Nexus Inference from Wells:"));
    EXPECT_FALSE(std::filesystem::exists("well_sand.csv"));  // debug output only
}

TEST_F(WellNexusInferenceTest, TwoSandThicknessesGiveAnIndexBelowOne) {
    // 3 x (1 m sand, 2 m shale, 0.5 m sand, 2 m shale): 999 lags, the fit over the first 29; depth 0.84 m.
    // Above 0.21 m every sand bed counts, above 0.63 m half of them: ratio 0.5, index 13.64.
    ASSERT_TRUE(infer({core({{PB, 1.0}, {OB, 2.0}, {PB, 0.5}, {OB, 2.0}}, 3)}));
    EXPECT_EQ(_record.NetToGross, 27.0);
    EXPECT_DOUBLE_EQ(_record.MaxDepth, 0.84);
    EXPECT_EQ(_record.SandBodyIndex, 13);
    EXPECT_EQ(reported("  Number of points       = "), "29\n");
    EXPECT_EQ(reported("  Prop_A (h > 0.75 Hmax) = "), "0.5\n");
}

TEST_F(WellNexusInferenceTest, DepthsBeyondTheSandOrTheInterval) {
    // 3 x (1 m sand, 3 m shale): depth 1.34 m, thicker than any sand crossing.
    EXPECT_FALSE(infer({core({{PB, 1.0}, {OB, 3.0}}, 3)}));
    EXPECT_EQ(
        _message,
        "Channel maximum depth found: 1.34m greater than biggest sand crossing thickness: 1m. You should "
        "analyze intervals bigger than 1m.");
    EXPECT_EQ(_record.NetToGross, 25.0);
    EXPECT_DOUBLE_EQ(_record.MaxDepth, 1.34);
    EXPECT_EQ(_record.SandBodyIndex, -1);
    EXPECT_EQ(reported("  Max Channel Depth         : "), "absent");
    EXPECT_EQ(reported("  Number of points       = "), "30\n");

    // One cycle of 2 m sand over 1 m shale: depth 1.557 m, over half the 3 m interval: a warning only.
    _record.bottomElevation = -3.0;
    _record.topElevation = 0.0;
    _message = "previous";
    EXPECT_TRUE(infer({core({{PB, 2.0}, {OB, 1.0}})}));
    EXPECT_EQ(
        _message,
        "Channel maximum depth found: 1.56m is big regarding the interval thickness: 3m. You should analyze "
        "intervals bigger than 3.11m.");
    EXPECT_DOUBLE_EQ(_record.MaxDepth, 1.56);
    EXPECT_TRUE(_sink.logged(INFO, "Nexus Inference from Wells between {-3m, 0m}:"));
    // With one bound open there is no interval to compare with.
    _record.bottomElevation = 1e30;
    EXPECT_TRUE(infer({core({{PB, 2.0}, {OB, 1.0}})}));
    EXPECT_EQ(_message, "");
}

TEST_F(WellNexusInferenceTest, WithoutSandTheFitIsRefused) {
    EXPECT_FALSE(infer({core({{OB, 2.0}, {MP, 1.0}}, 3)}));
    EXPECT_EQ(_message, FIT_REFUSED);
    EXPECT_EQ(_record.NetToGross, 0.0);  // written even though the analysis fails
    EXPECT_EQ(_record.MaxDepth, -1.0);
    EXPECT_EQ(_record.SandBodyIndex, -1);
    EXPECT_EQ(reported("  Number of points       = "), "0\n");
    EXPECT_EQ(reported("  Mean sand height       = "), "0\n");
    EXPECT_TRUE(_sink.logged(INFO, "Intermediate values from well analysis:"));
}

TEST_F(WellNexusInferenceTest, NothingDefinedLeavesTheRecordUntouched) {
    const struct {
        std::vector<Core> cores;
        std::string message;
    } cases[] = {
        {{}, "No well sample"},
        {{core({})}, "No well sample"},
        {{core({{0, 2.0}, {0, 1.0}})}, "Cannot calculate net to gross of wells (DIV_0)"},
    };
    for (const auto& [cores, message] : cases) {
        _message = "previous";
        EXPECT_FALSE(infer(cores));
        EXPECT_EQ(_message, message);
        EXPECT_EQ(_record.NetToGross, -1.0);
        EXPECT_EQ(_record.MaxDepth, -1.0);
        EXPECT_EQ(_record.SandBodyIndex, -1);
    }
}

TEST_F(WellNexusInferenceTest, TheExampleWellsByIntervals) {
    // W1: 0.5 m of overbank over 2 m of point bar, head at 0.5 m; W2: 1.5 m of point bar over 0.5 m of
    // channel lag, head at 0 m. Two units split them at 0 m: all sand below, no sand above.
    std::vector<Core> wells;
    for (const char* name : {"W1.txt", "W2.txt"}) {
        wells.emplace_back(name, &_tracer);
        ASSERT_TRUE(wells.back().readFromFile(EXAMPLE_WELLS + name, "")) << name;
    }
    const std::string noSample = "No well sample between ";
    const struct {
        double bottom, top;
        bool success;
        std::string message;
        double depth, netToGross;
    } cases[] = {
        {-2, 0.5, true, "", 1.01, 88},
        {-2, 1e30, true, "", 1.01, 88},
        // Sand only: no avoidance of non-sand beds to fit, not a depth of 1e30 lags.
        {-2, 0, false, FIT_REFUSED, -1, 100},
        // W2 ends where the unit starts: nothing of it counts.
        {0, 0.5, false, FIT_REFUSED, -1, 0},
        {1, 2, false, noSample + "{1m, 2m}", -1, -1},
        {0.5, 1e30, false, noSample + "{0.5m, +Inf}", -1, -1},
        {-5, -2, false, noSample + "{-5m, -2m}", -1, -1},
        {-1, 0.5, false,
         "Channel maximum depth found: 1.26m greater than biggest sand crossing thickness: 1m. "
         "You should analyze intervals bigger than 1m.",
         1.26, 80},
    };
    for (const auto& c : cases) {
        _record.MaxDepth = -1.0;
        _record.NetToGross = -1.0;
        _record.bottomElevation = c.bottom;
        _record.topElevation = c.top;
        EXPECT_EQ(infer(wells), c.success) << c.bottom << " " << c.top;
        EXPECT_EQ(_message, c.message) << c.bottom << " " << c.top;
        EXPECT_DOUBLE_EQ(_record.MaxDepth, c.depth) << c.bottom << " " << c.top;
        EXPECT_EQ(_record.NetToGross, c.netToGross) << c.bottom << " " << c.top;
    }
}

TEST_F(WellNexusInferenceTest, TheClassFollowsTheMode) {
    // Point bar 2 m, mud plug 1 m, crevasse splay I 0.5 m, overbank 1.5 m, channel lag 1 m.
    const Core well = core({{PB, 2.0}, {MP, 1.0}, {CSI, 0.5}, {OB, 1.5}, {CL, 1.0}});
    infer({well});
    EXPECT_EQ(_record.NetToGross, 58.0);  // sand: PB, CSI, CL = 3.5 of 6 m
    _record.channelized = true;
    infer({well});
    EXPECT_EQ(_record.NetToGross, 66.0);               // channelized: PB, MP, CL = 4 of 6 m
    EXPECT_FALSE(_sink.contains("Core at location"));  // debug lines only
}

TEST_F(WellNexusInferenceTest, CallersCoresAreUnchanged) {
    std::vector<Core> cores = {core({{PB, 2.0}, {PB, 1.0}, {MP, 1.0}}, 4),
                               core({{CSI, 1.0}, {OB, 0.2}}, 5, 10.0)};
    std::vector<std::string> before;
    for (const Core& c : cores) before.push_back(c.toText());
    _record.bottomElevation = -3.3;
    _record.topElevation = -0.5;
    _record.thinBedThickness = 0.5;
    _record.channelized = true;
    infer(cores);
    for (size_t i = 0; i < cores.size(); ++i) EXPECT_EQ(cores[i].toText(), before[i]);
}

TEST_F(WellNexusInferenceTest, DebugLevelWritesTheLagTable) {
    _tracer.setVerbosity(5);
    ASSERT_TRUE(infer({core({{PB, 2.0}, {OB, 1.0}}, 10)}));
    const std::string table = test::TempDir::read("well_sand.csv");
    EXPECT_EQ(table.rfind("Distance Avoid LogAvoid Cova_K.h Covario_g.h_on_g.0\n0.01 ", 0), 0u);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1001);
    EXPECT_EQ(table.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists("well_channelized.csv"));
    EXPECT_TRUE(_sink.logged(DEBUG,
                             "Core at location 0 0 : sand = 20 : height = 30 : length = 30 : "
                             "elevations = [-30, 0]"));
    // One sand crossing, 2 m over 3 m of core: past the core's height the lags are undefined.
    _record.channelized = true;
    infer({core({{PB, 2.0}, {OB, 1.0}})});
    const std::string single = test::TempDir::read("well_channelized.csv");
    EXPECT_NE(single.find("\n3.01 NA NA NA NA \n"), std::string::npos);
}

TEST_F(WellNexusInferenceTest, DebugTableIsNeverWrittenThroughALink) {
    _tracer.setVerbosity(5);
    const std::string target = _dir.write("target.txt", "keep me");
    std::filesystem::create_symlink(target, "well_sand.csv");
    EXPECT_FALSE(infer({core({{PB, 2.0}, {OB, 1.0}}, 10)}));
    EXPECT_EQ(_message, "Cannot open well sand analysis file");
    EXPECT_EQ(test::TempDir::read(target), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink("well_sand.csv"));
    EXPECT_EQ(_record.NetToGross, 66.0);
    EXPECT_EQ(_record.MaxDepth, -1.0);
    EXPECT_EQ(_record.SandBodyIndex, -1);
    // A folder in the way fails the same way.
    _record.channelized = true;
    std::filesystem::create_directory("well_channelized.csv");
    EXPECT_FALSE(infer({core({{PB, 2.0}, {OB, 1.0}}, 10)}));
    EXPECT_EQ(_message, "Cannot open well sand analysis file");
}

TEST_F(WellNexusInferenceTest, HistogramFileOnRequest) {
    ASSERT_TRUE(infer({core({{PB, 1.0}, {OB, 2.0}, {PB, 0.5}, {OB, 2.0}}, 3)}, "histogram.txt"));
    const std::string histogram = test::TempDir::read("histogram.txt");
    EXPECT_EQ(std::count(histogram.begin(), histogram.end(), '\n'), 1001);  // header and 1000 levels
    EXPECT_NE(histogram.find("PB"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("histogram.txt.part"));
}

TEST_F(WellNexusInferenceTest, AFailedAnalysisLeavesTheHistogramHeader) {
    const struct {
        const char* name;
        std::vector<Core> cores;
    } cases[] = {
        {"no sample", {}},
        {"no sand", {core({{OB, 2.0}, {MP, 1.0}}, 3)}},
        {"depth beyond the sand", {core({{PB, 1.0}, {OB, 3.0}}, 3)}},
    };
    for (const auto& [name, cores] : cases) {
        std::filesystem::remove("histogram.txt");
        EXPECT_FALSE(infer(cores, "histogram.txt")) << name;
        EXPECT_EQ(test::TempDir::read("histogram.txt"),
                  "         MIN ,          MAX ,           PB ,         Sand ,        Total \n")
            << name;
    }
}

}  // namespace
}  // namespace ravol
