/*
 * Checks the consistency test that compares channel shape, domain, event periods and levees, and
 * returns a status together with a text of all findings. Most tests are tables of small changes to
 * the defaults, with values placed on and just beyond each threshold. Each table row goes through
 * run(), which resets the store, applies the changes, calls the check and compares status and
 * text. It also verifies that the check neither alters a parameter nor logs anything.
 */
#include "kernel/inference/ParameterConsistency.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interface/RunStatus.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

// One change to the defaults and its exact outcome. An empty map means the defaults themselves.
// The report must match in full, so a case also fails when a second, unintended finding joins the
// expected one.
struct Case {
    const char* what;
    std::map<std::string, double> values;
    RunStatus status;
    std::string report;
};

// Shared openings of findings. Each begins with a line break and a dash, so findings can be strung
// together without a separator.
const std::string WIDTH_WARNING = "\n- Inconsistency between width and mean depth of the channel. ";
const std::string WIDTH_ERROR = "\n- Inconsistency between width and maximum depth of the channel. ";
const std::string WAVELENGTH = "\n- Inconsistency between width and wavelength of the channel. ";

/// Starts every case from the fluvial defaults: W 30 m, maximum depth 3 m (r = 15), wavelength 375 m,
/// 251 x 201 cells of 10 m, margin 12 widths, overbank every 70 iterations (Poisson), local and regional
/// avulsions every 280 and 500.
class ParameterConsistencyTest : public ::testing::Test {
protected:
    void SetUp() override { _sink.attach(_tracer); }
    // The calculator's text is static and would outlive the fixture, so it must be empty again
    // after each test.
    void TearDown() override {
        EXPECT_TRUE(MeanderCalculator::_message.empty()) << "the text stays with its caller";
    }

    void run(const Case& c, bool turbidite = false) {
        // Choosing the system again restores its defaults, which keeps the changes of one case
        // from reaching the next.
        if (turbidite)
            _parameters.setTurbidite();
        else
            _parameters.setFluvial();
        // No levee width exceeds this factor, so the comparison of levees with the well influence
        // stays silent. It has a test of its own below.
        _parameters.setCondMigWellsFactor(INT_MAX);
        // A keyword that is refused ends only this run. The caller's loop goes on with its next
        // case.
        for (const auto& [keyword, value] : c.values)
            ASSERT_TRUE(_parameters.setValue(keyword, value)) << keyword;
        const auto before = _parameters.exportLines();
        // The check has to replace this text, also when it finds nothing and the report must be
        // empty.
        std::string report = "previous";
        EXPECT_EQ(_calc.checkParameterConsistency(report), c.status) << c.what;
        EXPECT_EQ(report, c.report) << c.what;
        EXPECT_EQ(_parameters.exportLines(), before) << c.what;
        EXPECT_TRUE(_sink.messages().empty()) << c.what;
    }

    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
    // Declared last because it is built from the addresses of the store and the tracer.
    MeanderCalculator _calc{&_parameters, &_tracer};
};

TEST_F(ParameterConsistencyTest, ChannelShapeThresholds) {
    // Here r is the width over the mean depth, two thirds of the maximum: 24 / 2 = 12. From 12 to
    // 27 there is no finding, from 10 to 30 a warning, beyond that an error. The ratio q is
    // wavelength over width, with 2.5 to 16 and 2 to 20 as its bands. A value on a limit belongs
    // to the milder side, and an error replaces the warning for the same ratio. Cases that change
    // the width keep q at 12.5 by changing the wavelength too, and the wide ones add rows so that
    // the domain is not found too narrow.
    const Case cases[] = {
        {"defaults", {}, RunStatusCode::SUCCESS, ""},
        {"slope at its lower bound", {{"DOMAIN_SLOPE", 0.0005}}, RunStatusCode::SUCCESS, ""},
        {"slope at its upper bound", {{"DOMAIN_SLOPE", 0.016}}, RunStatusCode::SUCCESS, ""},
        {"slope below",
         {{"DOMAIN_SLOPE", 0.00049}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Domain slope (0.00049) should be greater than 0.0005 and lesser than 0.016"},
        {"slope above",
         {{"DOMAIN_SLOPE", 0.0161}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Domain slope (0.0161) should be greater than 0.0005 and lesser than 0.016"},
        {"r 12", {{"CHNL_WIDTH", 24}, {"CHNL_WAVELENGTH", 300}}, RunStatusCode::SUCCESS, ""},
        {"r 10 warns",
         {{"CHNL_WIDTH", 20}, {"CHNL_WAVELENGTH", 250}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between width and mean depth of the channel. For a channel maximum depth of 3m "
         "channel width (20) should be greater than 24m and less than 54m"},
        {"r 9.9 fails",
         {{"CHNL_WIDTH", 19.8}, {"CHNL_WAVELENGTH", 247.5}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Inconsistency between width and maximum depth of the channel. For a channel maximum depth of "
         "3m "
         "channel width (19.8) must be greater than 20m and less than 60m"},
        {"r 27",
         {{"CHNL_WIDTH", 54}, {"CHNL_WAVELENGTH", 675}, {"DOMAIN_NY", 300}},
         RunStatusCode::SUCCESS,
         ""},
        {"r 30 warns",
         {{"CHNL_WIDTH", 60}, {"CHNL_WAVELENGTH", 750}, {"DOMAIN_NY", 300}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between width and mean depth of the channel. For a channel maximum depth of 3m "
         "channel width (60) should be greater than 24m and less than 54m"},
        {"r 30.5 fails",
         {{"CHNL_WIDTH", 61}, {"CHNL_WAVELENGTH", 762.5}, {"DOMAIN_NY", 300}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Inconsistency between width and maximum depth of the channel. For a channel maximum depth of "
         "3m "
         "channel width (61) must be greater than 20m and less than 60m"},
        {"q 2.5", {{"CHNL_WAVELENGTH", 75}}, RunStatusCode::SUCCESS, ""},
        {"q 2 warns",
         {{"CHNL_WAVELENGTH", 60}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between width and wavelength of the channel. For a channel width of 30m channel "
         "wavelength should be greater than 75m and less than 480m"},
        {"q below 2 fails",
         {{"CHNL_WAVELENGTH", 59}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Inconsistency between width and wavelength of the channel. For a channel width of 30m channel "
         "wavelength must be greater than 60m and less than 600m"},
        {"q 16", {{"CHNL_WAVELENGTH", 480}}, RunStatusCode::SUCCESS, ""},
        {"q 20 warns",
         {{"CHNL_WAVELENGTH", 600}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between width and wavelength of the channel. For a channel width of 30m channel "
         "wavelength should be greater than 75m and less than 480m"},
        {"q above 20 fails",
         {{"CHNL_WAVELENGTH", 601}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Inconsistency between width and wavelength of the channel. For a channel width of 30m channel "
         "wavelength must be greater than 60m and less than 600m"},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(ParameterConsistencyTest, DomainThresholds) {
    // Cells may be up to width / 1.9 = 15.79 m, so 15.8 warns and 15.75 passes, and one axis is
    // enough. Each side needs 40 widths, 1200 m, counted as cells times size: 119 * 10 = 1190 is
    // short. The 12 m cells give 100 columns exactly those 1200 m, so only the node count is
    // tested. It warns above 1000000 (101 * 9901 is one more) and fails above 25000000. The
    // product 100000 * 100000 does not fit in 32 bits and must still be printed in full.
    const Case cases[] = {
        {"coarse cells",
         {{"DOMAIN_DX", 15.8}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between channel width and domain resolution. The lags (along X (15.8m) and along "
         "Y "
         "(10m)) of the domain are too large for the given channel width (30m)"},
        {"cells of W / 1.9", {{"DOMAIN_DY", 15.75}}, RunStatusCode::SUCCESS, ""},
        {"narrow domain",
         {{"DOMAIN_NY", 119}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- The domain width (1190m) is too narrow for the given channel width (30m). Meander loops will "
         "not "
         "be fully displayed on the domain"},
        {"40 widths wide", {{"DOMAIN_NY", 120}}, RunStatusCode::SUCCESS, ""},
        {"short domain",
         {{"DOMAIN_NX", 119}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- The domain length (1190m) is too short for the given channel width (30m). Meander loops will "
         "not "
         "be fully displayed on the domain"},
        {"margin",
         {{"CHNL_MARGIN", 70}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between margin size and domain size. The margin which is 70 times channel width "
         "(2100m) is bigger than domain width or length (2510m x 2010m)"},
        {"a million nodes",
         {{"DOMAIN_NX", 100}, {"DOMAIN_NY", 10000}, {"DOMAIN_DX", 12}, {"DOMAIN_DY", 12}},
         RunStatusCode::SUCCESS,
         ""},
        {"one node more",
         {{"DOMAIN_NX", 101}, {"DOMAIN_NY", 9901}, {"DOMAIN_DX", 12}, {"DOMAIN_DY", 12}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Number of grid nodes (NX*NY)=1000001 should be less than 1000000 nodes. Simulation will be "
         "very "
         "slow."},
        {"25 million nodes",
         {{"DOMAIN_NX", 5000}, {"DOMAIN_NY", 5000}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Number of grid nodes (NX*NY)=25000000 should be less than 1000000 nodes. Simulation will be "
         "very "
         "slow."},
        {"one node too many",
         {{"DOMAIN_NX", 4901}, {"DOMAIN_NY", 5101}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Number of grid nodes (NX*NY)=25000001 must be less than 25000000 nodes."},
        {"node count beyond 32 bits",
         {{"DOMAIN_NX", 100000}, {"DOMAIN_NY", 100000}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Number of grid nodes (NX*NY)=10000000000 must be less than 25000000 nodes."},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(ParameterConsistencyTest, EventThresholds) {
    // An intensity mean of 0.1 m with a deviation of 0.05 puts zero two deviations below the mean,
    // where a normal distribution has about 2.3 percent. Avulsion periods are compared with the
    // overbank period of 70, and an equal period passes. The frequency keyword decides which
    // period counts: with AV_REG_FREQ at 1 it is AV_REG_PERIOD, and with AV_LOC_FREQ at 0 the
    // local one is not compared. The draping limit is half of 0.1 m per 70 iterations, or 7.14286
    // m in 10000. With another AG_TYPE or no overbank events, these comparisons drop out.
    const Case cases[] = {
        {"spread intensity",
         {{"AG_OB_NORM_STDEV", 0.051}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Aggradation intensity normal standard deviation 0.051 should be less than 0.05m. More than "
         "2,3% "
         "of intensity values will be negative."},
        {"spread but not normal",
         {{"AG_OB_NORM_STDEV", 0.051}, {"AG_OB_DIST", 0}},
         RunStatusCode::SUCCESS,
         ""},
        {"frequent breaches",
         {{"AV_LOC_POISSON", 60}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between overbank period and local avulsion period. Interval between local "
         "avulsions "
         "(60 iterations) should be greater or equal than interval between overbank flow (70 iterations)"},
        {"breaches as often as floods", {{"AV_LOC_POISSON", 70}}, RunStatusCode::SUCCESS, ""},
        {"no breaches", {{"AV_LOC_POISSON", 60}, {"AV_LOC_FREQ", 0}}, RunStatusCode::SUCCESS, ""},
        {"frequent avulsions",
         {{"AV_REG_PERIOD", 50}, {"AV_REG_FREQ", 1}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between overbank period and regional avulsion period. Interval between regional "
         "avulsions (50 iterations) should be greater or equal than interval between overbank flow (70 "
         "iterations)"},
        {"draping over half",
         {{"AG_OB_PEL_DRAP_INT", 7.2}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between overbank intensity and Pelagic/Draping intensity. Pelagic/Draping "
         "intensity "
         "should be less than half mean overbank intensity (7.14286 m/10000it)"},
        {"draping under half", {{"AG_OB_PEL_DRAP_INT", 7.1}}, RunStatusCode::SUCCESS, ""},
        {"not overbank flow",
         {{"AG_TYPE", 1}, {"AV_LOC_POISSON", 60}, {"AG_OB_PEL_DRAP_INT", 50}},
         RunStatusCode::SUCCESS,
         ""},
        {"overbank never fires",
         {{"AG_OB_FREQ", 0}, {"AV_LOC_POISSON", 60}, {"AG_OB_PEL_DRAP_INT", 50}},
         RunStatusCode::SUCCESS,
         ""},
        {"short decay",
         {{"AG_EXP_DEC_THICK", 89}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- Inconsistency between thickness exponential decrease and levee width.\n No overbank will be "
         "deposited. For a levee width of 6m  and a channel width of 30m, \n the thickness exponential "
         "decrease "
         "must be greater than 90m."},
        {"decay of three levees", {{"AG_EXP_DEC_THICK", 90}}, RunStatusCode::SUCCESS, ""},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(ParameterConsistencyTest, LeveesWiderThanTheWellInfluence) {
    // Called without run(), which would set the factor to INT_MAX. The default levee width of 6
    // exceeds 5 and warns, while an equal factor of 6 passes.
    _parameters.setCondMigWellsFactor(5);
    std::string report;
    EXPECT_EQ(_calc.checkParameterConsistency(report), RunStatusCode::PARAMETER_WARNING);
    EXPECT_EQ(
        report,
        "\n- Inconsistency between levee width (width x 6) and well influence limitation factor (width x5)\n "
        "Levee facies in wells won't attract the channel anymore.");
    _parameters.setCondMigWellsFactor(6);
    // The string still holds the warning from the first call, so this also shows that a check
    // without findings empties it.
    EXPECT_EQ(_calc.checkParameterConsistency(report), RunStatusCode::SUCCESS);
    EXPECT_EQ(report, "");
}

TEST_F(ParameterConsistencyTest, OneReportInCheckOrderAndAnErrorWins) {
    // Findings appear in the order of the checks and not by severity: slope, wavelength, domain
    // width, decay. The wavelength of 59 m is the only error (59 / 30 is below 2). It decides the
    // status, although warnings stand before and after it, and no finding is dropped.
    run({"error, then warnings",
         {{"DOMAIN_SLOPE", 0.02}, {"CHNL_WAVELENGTH", 59}, {"DOMAIN_NY", 119}, {"AG_EXP_DEC_THICK", 89}},
         RunStatusCode::PARAMETER_ERROR,
         "\n- Domain slope (0.02) should be greater than 0.0005 and lesser than 0.016" + WAVELENGTH +
             "For a channel width of 30m channel wavelength must be greater than 60m and less than 600m"
             "\n- The domain width (1190m) is too narrow for the given channel width (30m). Meander loops "
             "will "
             "not be fully displayed on the domain"
             "\n- Inconsistency between thickness exponential decrease and levee width.\n No overbank will "
             "be "
             "deposited. For a levee width of 6m  and a channel width of 30m, \n the thickness exponential "
             "decrease must be greater than 90m."});
}

TEST_F(ParameterConsistencyTest, TurbiditicThresholds) {
    // Turbiditic defaults: W 800 m, maximum depth 40 m (r = 30), wavelength 4000 m, 251 x 201 cells of 200 m.
    run({"defaults", {}, RunStatusCode::SUCCESS, ""}, true);
    // The mean depth is 40 * 2 / 3 = 26.67 m, so this width has a ratio of 71.25, above the
    // turbiditic error limit of 70, which is printed as 1867 m. The unchanged wavelength of 4000 m
    // is 2.1 widths, below the 2.2 needed, and adds a warning to the same report.
    run({"wide channel",
         {{"CHNL_WIDTH", 1900}},
         RunStatusCode::PARAMETER_ERROR,
         WIDTH_ERROR +
             "For a channel maximum depth of 40m channel width (1900) must be greater than 213m and less "
             "than 1867m" +
             WAVELENGTH +
             "For a channel width of 1900m channel wavelength should be greater than 4180m and less than "
             "17100m"},
        true);
    // The ratio 1733.3 / 26.67 = 65 lies between the warning limit of 60 and the error limit of
    // 70. The wavelength is raised to 8000 m, about 4.6 widths, to keep its own check quiet.
    run({"r 65 only warns",
         {{"CHNL_WIDTH", 1733.3}, {"CHNL_WAVELENGTH", 8000}},
         RunStatusCode::PARAMETER_WARNING,
         WIDTH_WARNING +
             "For a channel maximum depth of 40m channel width (1733.3) should be greater than 266m "
             "and less than 1600m"},
        true);
    // 39 rows of 200 m make 7800 m, or 9.75 widths, which is too few, while the 21 widths left in
    // the wide channel case above are enough. The margin is set to 5 widths, 4000 m, so that it
    // stays smaller than the domain and adds no second warning.
    run({"narrow in widths",
         {{"DOMAIN_NY", 39}, {"CHNL_MARGIN", 5}},
         RunStatusCode::PARAMETER_WARNING,
         "\n- The domain width (7800m) is too narrow for the given channel width (800m). Meander loops will "
         "not "
         "be fully displayed on the domain"},
        true);
}

}  // namespace
}  // namespace ravol
