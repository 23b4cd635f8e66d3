/*
 * Checks how three targets, a maximum depth, a sand body index and a net to gross, are turned into
 * a full set of channel, grid and event keywords. The standard form tests the ranges first, then
 * whether the numbers are usable, and only then writes keywords and a report. The variant runs the
 * standard form and afterwards rescales the periods. The fixture shares one parameter store, one
 * message text and one recorded log between the calls of a test, so a later call starts from what
 * an earlier one wrote.
 */
#include "kernel/inference/NexusInference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

using test::DEBUG;
using test::ERROR;
using test::INFO;
using test::Logged;

using namespace ravol::test::codes;

// Sets the targets and the grid switch. The remaining fields keep what the record's constructor
// gave them.
NexusParameters targets(double maxDepth, int32_t index, double netToGross, bool adaptGrid = true) {
    NexusParameters record;
    record.MaxDepth = maxDepth;
    record.SandBodyIndex = index;
    record.NetToGross = netToGross;
    record.adapt_grid = adaptGrid;
    return record;
}

/// A parameter store of one system type and its message log, recorded.
class NexusInferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        _sink.attach(_tracer);
        // A leftover text shows whether a call really sets the message: a success within range
        // must replace it with an empty string.
        _message = "previous";
    }
    // The calculator has a static text of the same name as the fixture's member. Being static, it
    // would carry over into later tests, so it must be empty after each one.
    void TearDown() override {
        EXPECT_TRUE(MeanderCalculator::_message.empty()) << "the text stays with its caller";
    }

    // Clearing the sink keeps the later checks to messages of the inference alone.
    void useTurbidite() {
        _parameters.setTurbidite();
        _sink.clear();
    }
    bool nexus(const NexusParameters& record, bool force = false) {
        return MeanderCalculator::inferNexusParameters(&_parameters, &_tracer, record, force, _message);
    }
    bool neqsus(const NexusParameters& record, bool force = false) {
        return MeanderCalculator::inferNeqsusParameters(&_parameters, &_tracer, record, force, _message);
    }
    /// The level-6 report lines without their continuation prefix.
    std::vector<std::string> reportLines() const {
        std::vector<std::string> lines;
        for (const auto& m : _sink.messages()) {
            // Relies on every level-6 message starting with the continuation prefix, since the
            // prefix is cut by length and not compared.
            if (m.level == 6) lines.push_back(m.text.substr(Tracer::CONTINUATION.size()));
        }
        return lines;
    }
    bool reports(const std::string& line) const {
        for (const std::string& l : reportLines()) {
            // Compares whole lines, newline included, so "  nx=251" would not match a line reading
            // "  nx=2510".
            if (l == line + "\n") return true;
        }
        return false;
    }
    void expectKeywords(const std::map<std::string, double>& expected) const {
        for (const auto& [keyword, value] : expected) {
            // The tolerance is relative for values above 1 and absolute below. For an erosion
            // coefficient of 4e-8 it is therefore 1e-12, or 0.0025 percent of the value.
            EXPECT_NEAR(_parameters.getValue(keyword), value, 1e-12 * std::max(1.0, std::abs(value)))
                << keyword;
        }
    }

    Tracer _tracer;
    test::RecordingSink _sink;
    // Must follow the tracer in declaration order, because members are initialised in that order
    // and this one is built on the tracer.
    Parameters _parameters{_tracer};
    /// The text of the last call.
    std::string _message;
};

TEST_F(NexusInferenceTest, FluvialExampleWritesTheWholeParameterSet) {
    _parameters.setValue("DOMAIN_NX", 300);  // the adapted grid takes the defaults back
    _parameters.setValue("AG_LV_WIDTH", 9);
    _parameters.setValue("AV_LV_OB", 1);
    _parameters.setValue("CHNL_SCALE_CONST", 90);
    ASSERT_TRUE(nexus(targets(3.0, 80, 50.0)));
    // Worked from a depth of 3 m: the mean depth is two thirds of it, 2 m, the width is 15 times
    // that, 30 m, the wavelength 12.5 widths, 375 m, and the cell a third of the width, 10 m. The
    // minimum and maximum intensity are the mean 0.1 minus and plus the standard deviation 0.03.
    expectKeywords({{"CHNL_WIDTH", 30},
                    {"CHNL_MAX_DEPTH", 3},
                    {"CHNL_WAVELENGTH", 375},
                    {"EROD_COEF", 4e-8},
                    {"DOMAIN_SLOPE", 0.001},
                    {"DOMAIN_NX", 251},
                    {"DOMAIN_NY", 201},
                    {"DOMAIN_DX", 10},
                    {"DOMAIN_DY", 10},
                    {"CHNL_SCALE_CONST", 100},
                    {"AV_LV_OB", 0},
                    {"AV_LOC_PERIOD", 320},
                    {"AV_LOC_POISSON", 320},
                    {"AV_REG_PERIOD", 600},
                    {"AV_REG_POISSON", 600},
                    {"AG_OB_PERIOD", 80},
                    {"AG_OB_POISSON", 80},
                    {"AG_EXP_DEC_THICK", 944},
                    {"AG_OB_CONST", 0.1},
                    {"AG_OB_MIN", 0.1 - 0.03},
                    {"AG_OB_MAX", 0.1 + 0.03},
                    {"AG_OB_NORM_MEAN", 0.1},
                    {"AG_OB_NORM_STDEV", 0.03},
                    {"AG_OB_LOGNORM_MEAN", 0.1},
                    {"AG_OB_LOGNORM_STDEV", 0.03},
                    {"AG_LV_WIDTH", 6},
                    {"AG_RAND_LAMBDA", 1}});
    EXPECT_EQ(_message, "");  // nothing out of range
    // The keyword for the decay takes lambda, 944, and not the raw 900 that is also reported.
    // Lengths count the gaps between nodes: 250 * 10 = 2500 m along X and 200 * 10 = 2000 m along
    // Y.
    for (const char* line : {"  hmean=2m", "  width=30m", "  cf=0.0158(unit?)", "  lambda (raw)=900m",
                             "  ios=0.03m", "  tob=80it", "  tlvb=320it", "  trav=600it", "  lambda=944m",
                             "  e=4e-08", "  nx=251", "  dx=10m", "  Lx=2500m", "  Ly=2000m"}) {
        EXPECT_TRUE(reports(line)) << line;
    }
    const std::vector<std::string> lines = reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), " NEXUS input:\n");
    // Only the label of the closing line is fixed here, its value is left open.
    EXPECT_EQ(lines.back().substr(0, 6), "  kob=");
}

TEST_F(NexusInferenceTest, ReportOpensWithAnInformationLine) {
    ASSERT_TRUE(nexus(targets(3.0, 80, 50.0)));
    const auto& messages = _sink.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(_sink.logged()[0], (Logged{INFO, "Ravol Non Expert User (standard):"}));
    // Read from the raw message, so this also pins the continuation prefix that reportLines() cuts
    // off.
    EXPECT_EQ(messages[1].text, "              :  NEXUS input:\n");
    // The intermediate values, worked by hand.
    const auto valueOf = [&](const std::string& label) {
        // The number parser stops at the unit, so "387.33it" reads as 387.33. A missing label
        // gives -1, which fails each of the positive expectations below.
        for (const std::string& line : reportLines()) {
            if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
        }
        return -1.0;
    };
    EXPECT_NEAR(valueOf("  velocity="), 0.90986, 1e-5);
    EXPECT_NEAR(valueOf("  tav="), 387.33, 0.01);
    // The forecast has to come back to the net to gross that was asked for, 50 percent.
    EXPECT_NEAR(valueOf("  forecast_sand="), 50.0, 0.05);
}

TEST_F(NexusInferenceTest, TurbiditeExample) {
    useTurbidite();
    ASSERT_TRUE(nexus(targets(30.0, 60, 6.0)));
    // The turbidite system uses other ratios: the width is 30 mean depths (20 m gives 600 m), the
    // wavelength 5 widths and the cell a quarter of the width. The standard deviation remains 0.3
    // of the mean intensity, 0.45 for 1.5.
    expectKeywords({{"CHNL_WIDTH", 600},
                    {"CHNL_MAX_DEPTH", 30},
                    {"CHNL_WAVELENGTH", 3000},
                    {"DOMAIN_DX", 150},
                    {"DOMAIN_DY", 150},
                    {"AG_OB_CONST", 1.5},
                    {"AG_OB_NORM_STDEV", 0.45},
                    {"AG_OB_MIN", 1.5 - 0.45},
                    {"AG_LV_WIDTH", 2},
                    {"DOMAIN_SLOPE", 0.005}});
    EXPECT_TRUE(reports("  hmean=20m"));
    EXPECT_TRUE(reports("  lambda (raw)=6000m"));
}

TEST_F(NexusInferenceTest, SmallDepthsAndGridAdaptation) {
    // hmax 0.4: hmean 0.2667, W 4, cell floor(4 / 3) = 1 m.
    ASSERT_TRUE(nexus(targets(0.4, 80, 50.0)));
    expectKeywords({{"CHNL_WIDTH", 4}, {"DOMAIN_DX", 1}, {"DOMAIN_DY", 1}});
    // Without grid adaptation the domain stays and the report leaves the grid out.
    _parameters.setValue("DOMAIN_NX", 300);
    _parameters.setValue("DOMAIN_DX", 25);
    _sink.clear();
    ASSERT_TRUE(nexus(targets(3.0, 80, 50.0, false)));
    // DOMAIN_DY is still the 1 m written by the first inference, while the width already follows
    // the new depth. This shows that only the grid keywords are left alone.
    expectKeywords({{"DOMAIN_NX", 300}, {"DOMAIN_DX", 25}, {"DOMAIN_DY", 1}, {"CHNL_WIDTH", 30}});
    for (const char* label : {"  nx=", "  ny=", "  dx=", "  dy=", "  Lx=", "  Ly="}) {
        for (const std::string& line : reportLines()) EXPECT_NE(line.rfind(label, 0), 0u) << label;
    }
    EXPECT_TRUE(reports("  adapt_grid=0"));
    // A 0.2 m channel is 2 m wide: fine on the current grid, but no grid cell fits it.
    ASSERT_TRUE(nexus(targets(0.2, 80, 50.0, false)));
    EXPECT_EQ(_parameters.getValue("CHNL_WIDTH"), 2.0);
}

TEST_F(NexusInferenceTest, TargetsOutOfRange) {
    struct Case {
        int32_t index;
        double netToGross;
        const char* lines;
    };
    // The limits themselves are allowed: 20 and 160 for the index, 1 and 99 for net to gross. NaN
    // has to count as outside, although it is neither below 1 nor above 99. When both targets
    // fail, both lines appear, the index first.
    const Case cases[] = {
        {20, 1.0, ""},
        {160, 99.0, ""},
        {19, 50.0, "\n- Sand bodies extension index (19) must be >= 20 and <= 160"},
        {161, 50.0, "\n- Sand bodies extension index (161) must be >= 20 and <= 160"},
        {80, 0.5, "\n- Net to gross (0.5%) must be >=1% and <= 99%"},
        {80, 99.5, "\n- Net to gross (99.5%) must be >=1% and <= 99%"},
        {80, std::nan(""), "\n- Net to gross (nan%) must be >=1% and <= 99%"},
        {INT_MAX, UNDEFINED,
         "\n- Sand bodies extension index (2147483647) must be >= 20 and <= 160"
         "\n- Net to gross (1e+30%) must be >=1% and <= 99%"},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the keywords written by an accepted case out of the next
        // comparison.
        Parameters fresh(_tracer);
        _message = "previous";
        const auto before = fresh.exportLines();
        const bool ok = MeanderCalculator::inferNexusParameters(
            &fresh, &_tracer, targets(3.0, c.index, c.netToGross), false, _message);
        const std::string lines = c.lines;
        EXPECT_EQ(ok, lines.empty()) << c.index << " " << c.netToGross;
        EXPECT_EQ(_message, lines.empty() ? "" : "Following parameters are out of range:" + lines);
        if (!ok) {
            EXPECT_EQ(fresh.exportLines(), before) << "nothing is written";
        }
    }
    // A record fresh from its constructor fails both upper bounds.
    EXPECT_FALSE(nexus(NexusParameters()));
    EXPECT_EQ(_message,
              "Following parameters are out of range:"
              "\n- Sand bodies extension index (2147483647) must be >= 20 and <= 160"
              "\n- Net to gross (1e+30%) must be >=1% and <= 99%");
}

TEST_F(NexusInferenceTest, ForceWritesDespiteTheRangeAndTellsInDebug) {
    _tracer.setVerbosity(5);
    // Force turns the range failure into a note. The call succeeds and writes, the caller still
    // receives the text, and the same text is the last logged entry, at debug level.
    ASSERT_TRUE(nexus(targets(3.0, 161, 50.0), true));
    const std::string text =
        "Following parameters are out of range:\n- Sand bodies extension index (161) must be >= 20 and <= "
        "160";
    EXPECT_EQ(_message, text);
    EXPECT_EQ(_parameters.getValue("CHNL_WIDTH"), 30.0);
    EXPECT_EQ(_sink.logged().back(), (Logged{DEBUG, text}));
}

TEST_F(NexusInferenceTest, UnusableTargetsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        NexusParameters record;
        bool force;
        const char* message;
    };
    // Force lifts only the range check, so the forced cases still fail here, and where a range was
    // broken the message holds both texts. A depth of 0.2 m gives a width of 2 m and a cell of
    // floor(2 / 3) = 0 m. An index of INT_MAX gives about 1.04e10 iterations, more than the
    // 2147483647 an int32_t can hold.
    const Case cases[] = {
        {"undefined depth", targets(UNDEFINED, 80, 50.0), false,
         "Cannot infer parameters:\n- Maximum depth is undefined"},
        {"undefined depth, forced", targets(UNDEFINED, 80, 50.0), true,
         "Cannot infer parameters:\n- Maximum depth is undefined"},
        {"null depth", targets(0.0, 80, 50.0), false,
         "Cannot infer parameters:\n- Maximum depth (0m) must be greater than 0m"},
        {"no grid cell", targets(0.2, 80, 50.0), false,
         "Cannot infer parameters:\n- Maximum depth (0.2m) gives a channel width of 2m and a grid cell size "
         "of 0m"},
        {"net to gross 100, forced", targets(3.0, 80, 100.0), true,
         "Following parameters are out of range:\n- Net to gross (100%) must be >=1% and <= 99%\n"
         "Cannot infer parameters:\n- Net to gross (100%) gives no finite overbank period"},
        {"undefined index, forced", targets(3.0, INT_MAX, 50.0), true,
         "Following parameters are out of range:\n- Sand bodies extension index (2147483647) must be >= 20 "
         "and <= "
         "160\nCannot infer parameters:\n- Avulsion periods (total 1.03972e+10it) have no integer form"},
    };
    for (const Case& c : cases) {
        const auto before = _parameters.exportLines();
        // Emptied for each case, or the error logged for an earlier case would satisfy the check
        // below.
        _sink.clear();
        EXPECT_FALSE(nexus(c.record, c.force)) << c.what;
        EXPECT_EQ(_message, c.message) << c.what;
        EXPECT_EQ(_parameters.exportLines(), before) << c.what;
        EXPECT_TRUE(_sink.loggedStartingWith(ERROR, "Cannot infer parameters:")) << c.what;
        // The variant must refuse the same targets. It comes last because it overwrites the
        // message and adds to the log.
        EXPECT_FALSE(neqsus(c.record, c.force)) << c.what;
        EXPECT_EQ(_parameters.exportLines(), before) << c.what;
    }
}

TEST_F(NexusInferenceTest, QuietWithoutInformationMessages) {
    _tracer.setVerbosity(3);
    ASSERT_TRUE(nexus(targets(3.0, 80, 50.0)));
    ASSERT_TRUE(neqsus(targets(3.0, 120, 70.0)));
    EXPECT_TRUE(_sink.messages().empty());
    // The value comes from the second call, which proves that a silent run still does its work.
    EXPECT_EQ(_parameters.getValue("AG_OB_PERIOD"), 122.0);
}

TEST_F(NexusInferenceTest, VariantRescalesThePeriodsFromTheirDefaults) {
    struct Case {
        bool turbidite;
        int32_t index;
        double netToGross;
        double local, regional, overbank;
    };
    // Defaults: local 280, regional 500, overbank 70 (Fluvial); 288, 470, 24 (Turbidite).
    const Case cases[] = {
        {false, 80, 50.0, 280, 500, 70}, {false, 160, 50.0, 560, 1000, 70}, {false, 120, 70.0, 420, 750, 122},
        {false, 50, 30.0, 175, 313, 36}, {true, 60, 6.0, 288, 470, 24},     {true, 120, 6.0, 576, 940, 24},
    };
    for (const Case& c : cases) {
        // Nothing switches back to Fluvial, so the turbidite rows have to stay last. The store is
        // reused on purpose: after 560 was written by the second row, the third still gives 420,
        // so scaling starts from the defaults and not from the current values.
        if (c.turbidite) useTurbidite();
        ASSERT_TRUE(neqsus(targets(c.turbidite ? 30.0 : 3.0, c.index, c.netToGross)));
        expectKeywords({{"AV_LOC_PERIOD", c.local},
                        {"AV_LOC_POISSON", c.local},
                        {"AV_REG_PERIOD", c.regional},
                        {"AV_REG_POISSON", c.regional},
                        {"AG_OB_PERIOD", c.overbank},
                        {"AG_OB_POISSON", c.overbank}});
    }
}

TEST_F(NexusInferenceTest, VariantKeepsTheOtherKeywordsAndReportsAfterTheStandardForm) {
    ASSERT_TRUE(neqsus(targets(3.0, 120, 70.0)));
    expectKeywords({{"CHNL_WIDTH", 30}, {"DOMAIN_DX", 10}, {"AG_OB_CONST", 0.1}});
    const std::vector<std::string> lines = reportLines();
    // The variant's own block follows the complete standard report, so its header marks where it
    // starts.
    const auto at = std::find(lines.begin(), lines.end(), " NEW Ravol NEQSUS output:\n");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 5),
              (std::vector<std::string>{" NEW Ravol NEQSUS output:\n", "  trav=750it\n", "  tlvb=420it\n",
                                        "  tob=122it\n", " NEW Forecasts:\n"}));
    // The five lines compared above and three forecast lines, with nothing after them.
    EXPECT_EQ(lines.end() - at, 8);
    // A failed standard inference stops the variant and keeps its text.
    const auto before = _parameters.exportLines();
    EXPECT_FALSE(neqsus(targets(3.0, 161, 50.0)));
    EXPECT_EQ(_message,
              "Following parameters are out of range:\n- Sand bodies extension index (161) must be >= 20 and "
              "<= 160");
    EXPECT_EQ(_parameters.exportLines(), before);
}

}  // namespace
}  // namespace ravol
