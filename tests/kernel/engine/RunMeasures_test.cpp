/*
 * Checks the measures of a run on a small domain of 3 by 2 columns: the figures read from the
 * channel, the forecasts, the semicolon-separated statistics line, the centreline block and the
 * gathered indicators. The fixture holds the world, the domain and a RunState; a test edits that
 * state, asks measures() for a RunMeasures built on it, and compares the result with the channel,
 * the calculator or hand-computed numbers. Statistics columns are mostly looked up by their label
 * in the Tracer headers, so header and line have to stay in step.
 */
#include "kernel/engine/RunMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "kernel/channel/Channel.h"
#include "kernel/deposition/DomainTestSupport.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol::test {
namespace {

// Keeps empty fields, the last one included: getline yields nothing after a final separator, so
// "a;b;" would give two parts without the extra empty one added below. The field counts in the
// tests rely on this, since a stray separator at the end then shows up as one field too many. An
// empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> headerLabels(bool allProportions) {
    return split(allProportions ? Tracer::STATS_HEADER_ALL_PROPORTIONS : Tracer::STATS_HEADER, ';');
}

/// Value of the labelled column of a statistics line.
double column(const std::string& line, const std::string& label, bool allProportions) {
    const std::vector<std::string> labels = headerLabels(allProportions);
    const std::vector<std::string> fields = split(line, ';');
    for (size_t k = 0; k < labels.size(); ++k) {
        if (labels[k] == label) {
            double value = 0.0;
            // The at() throws when the line has fewer fields than the header has labels, so a
            // short line fails the test instead of reading out of bounds.
            EXPECT_TRUE(NumberText::parseDoubleExact(fields.at(k), value)) << label << " " << fields.at(k);
            return value;
        }
    }
    // A wrong label is recorded as a failure here, because the 0.0 returned could otherwise
    // satisfy a test that expects zero.
    ADD_FAILURE() << "no column " << label;
    return 0.0;
}

struct MeasuresFixture : ::testing::Test {
    // Declared before the domain, whose initialiser calls world.make; members are built in the
    // order of their declaration.
    DomainWorld world;
    std::unique_ptr<Domain> domain = world.make(3, 2);
    RunState state;

    MeasuresFixture() {
        // The state holds a plain pointer and the fixture keeps ownership, as the tests do for the
        // channels they put in the state.
        state.domain = domain.get();
        // The observed aggradation rate is divided by this count, hence the "/ 10.0" in the
        // expected values.
        state.iteration = 10;
    }
    // Builds a new object at each call, so a test that has changed the state or the parameters
    // calls it again before checking.
    RunMeasures measures() const { return RunMeasures(world.parameters, world.calc, state); }
    /// A channel along x over 600 m, swinging `amplitude` m either side with a 240 m wavelength, on a
    /// 0.1 % slope, its hydraulics up to date.
    std::unique_ptr<Channel> meander(double amplitude = 30.0) {
        std::vector<Point3D> positions;
        // 61 points 10 m apart cover 600 / 240 = 2.5 wavelengths, while z falls from 5.0 to 4.4.
        // An amplitude of 0 gives a straight line at y = 50.
        for (int k = 0; k <= 60; ++k) {
            const double x = 10.0 * k;
            positions.emplace_back(x, 50.0 + amplitude * std::sin(2.0 * M_PI * x / 240.0), 5.0 - x / 1000.0);
        }
        auto channel = std::make_unique<Channel>(&world.calc, positions);
        channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
        channel->computeInitialFlow();
        channel->updateHydraulics();
        return channel;
    }
};

// The arguments are a sum and a count: 5 / 2 = 2.5 gives 3, -2.5 gives -3 and 4 / 3 gives 1. A
// count of zero gives the undefined value -1 instead of a division by zero.
TEST(SandBodyExtensionIndex, MeanRoundsHalfAwayFromZero) {
    EXPECT_EQ(RunMeasures::roundedMean(5, 2), 3);
    EXPECT_EQ(RunMeasures::roundedMean(-5, 2), -3);
    EXPECT_EQ(RunMeasures::roundedMean(4, 3), 1);
    EXPECT_EQ(RunMeasures::roundedMean(0, 0), -1);
}

TEST_F(MeasuresFixture, WithoutAChannelTheMeasuresAreUndefined) {
    const RunMeasures m = measures();
    EXPECT_EQ(m.sinuosity(), -1.0);
    EXPECT_EQ(m.tortuosity(), -1.0);
    EXPECT_EQ(m.wavelength(), -1.0);
    EXPECT_EQ(m.amplitude(), -1.0);
    EXPECT_EQ(m.meanSandBodyExtensionIndex(100.0, 1), -1);
    // Lengths and ratios use -1 for undefined, but the velocity perturbation and the migration
    // rate are plain zeros when there is no channel.
    EXPECT_EQ(m.velocityPerturbation(), 0.0);
    EXPECT_EQ(m.migrationRate(), 0.0);
    state.domain = nullptr;
    EXPECT_EQ(measures().pointBarProportion(), 0.0);
    EXPECT_EQ(measures().aggradationRate(), 0.0);
    EXPECT_EQ(measures().statisticsLine(false), "");
}

TEST_F(MeasuresFixture, ForecastsNeedAnOverbankProcess) {
    // With no overbank intensity or period set in the state, nothing is forecast to aggrade and
    // both proportions are 1.
    EXPECT_EQ(measures().forecastNetToGross(), 1.0);
    EXPECT_EQ(measures().forecastPointBarProportion(), 1.0);
    EXPECT_EQ(measures().forecastAggradationRate(), 0.0);
    state.overbankIntensity = 0.5;
    state.overbankPeriod = 50;
    world.parameters.setInt("AG_TYPE", 1);
    // For this type the forecast is intensity over period: 0.5 / 50 = 0.01.
    EXPECT_DOUBLE_EQ(measures().forecastAggradationRate(), 0.01);
    world.parameters.setInt("AG_TYPE", 4);
    EXPECT_EQ(measures().forecastAggradationRate(), 0.0);
    world.parameters.setInt("AG_TYPE", 2);
    const double w = world.parameters.getDouble("CHNL_WIDTH");
    // The margin parameter counts channel widths, so it is multiplied by the width before it goes
    // to the calculator, which takes it twice.
    const double m = world.parameters.getDouble("CHNL_MARGIN") * w;
    const double angle = world.calc.azimuthToFlowAngle(world.parameters.getDouble("DOMAIN_GRID_DIR"),
                                                       world.parameters.getDouble("CHNL_FLW_DIR"));
    EXPECT_EQ(measures().forecastAggradationRate(),
              world.calc.forecastAggradationRate(
                  w, world.parameters.getInt("DOMAIN_NX") * world.parameters.getDouble("DOMAIN_DX"),
                  world.parameters.getInt("DOMAIN_NY") * world.parameters.getDouble("DOMAIN_DY"), angle, m, m,
                  world.parameters.getDouble("AG_EXP_DEC_THICK"), 0.5, 50));
    EXPECT_NE(measures().forecastNetToGross(), 1.0);
}

TEST_F(MeasuresFixture, StatisticsLineFollowsTheHeader) {
    // The two units make 100 + 300 = 400, which the rate below counts as 4 m. Shares are 100 / 400
    // = 0.25 for the first and 300 / 400 = 0.75 for the second.
    setUnits(*domain->at(0, 0), {{1, 100}, {2, 300}});
    // A state given only its domain keeps the default iteration, and no line is written for it.
    EXPECT_EQ(RunMeasures(world.parameters, world.calc, RunState{domain.get()}).statisticsLine(true), "");
    for (const bool all : {false, true}) {
        const std::string line = measures().statisticsLine(all);
        const std::vector<std::string> fields = split(line, ';');
        ASSERT_EQ(fields.size(), all ? 50u : 38u);
        // A closing separator would make split return an extra empty field.
        EXPECT_NE(line.back(), ';');
        EXPECT_EQ(fields[0], "10");
        // Without a channel: sinuosity x tortuosity = 1, no index, the predicted depths and velocity.
        const double dmax = world.parameters.getDouble("CHNL_MAX_DEPTH");
        // Sinuosity and tortuosity are both -1 here, and their product is 1.
        EXPECT_EQ(column(line, "Obsv_Sinuo", all), 1.0);
        EXPECT_EQ(fields[11], "-1");
        EXPECT_EQ(column(line, "Obsv_Min_max_depth", all), dmax);
        EXPECT_EQ(column(line, "Obsv_Max_max_depth", all), dmax);
        EXPECT_EQ(column(line, "Obsv_Max_depth", all), dmax);
        EXPECT_EQ(column(line, "Obsv_Velocity", all), column(line, "Pred_Velocity", all));
        EXPECT_EQ(column(line, "Obsv_Mean_vp", all), 0.0);
        EXPECT_EQ(column(line, "Obsv_Mig_rate", all), 0.0);
        // This column is a percentage, whereas Obsv_CL_prop further down is a fraction: 75.0 here
        // against 0.25 there.
        EXPECT_DOUBLE_EQ(column(line, "Obsv_PB_prop", all), 75.0);
        EXPECT_DOUBLE_EQ(column(line, "Obsv_Sand_prop", all), 100.0);
        // 4 m spread over the 3 x 2 = 6 columns during 10 iterations. The tolerance covers the
        // rounding to six significant digits in the text.
        EXPECT_NEAR(column(line, "Obsv_Aggrad_rate", all), 4.0 / 6.0 / 10.0, 1e-6);
        EXPECT_EQ(column(line, "Pred_Kob", all), 0.6);
        EXPECT_EQ(column(line, "Pred_Kvp", all), 0.87);
        EXPECT_EQ(column(line, "Pred_Sinuo", all), 1.5);
        for (const std::string& f : fields) EXPECT_LE(f.size(), 12u) << f;  // six significant digits
    }
    const std::string line = measures().statisticsLine(true);
    EXPECT_DOUBLE_EQ(column(line, "Obsv_CL_prop", true), 0.25);
    EXPECT_EQ(column(line, "Obsv_OB_prop", true), 0.0);
}

// No units are set, so the total thickness is zero; the shares must come out as 0 and not as the
// result of 0 / 0.
TEST_F(MeasuresFixture, EmptyBlockGivesZeroProportionsAndRate) {
    const std::string line = measures().statisticsLine(true);
    for (const std::string label : {"Obsv_CL_prop", "Obsv_PL_prop", "Obsv_PB_prop", "Obsv_Aggrad_rate"}) {
        EXPECT_EQ(column(line, label, true), 0.0) << label;
    }
}

TEST_F(MeasuresFixture, CountersAndTheChannelFillTheirColumns) {
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    auto channel = meander();
    state.channel = channel.get();
    state.cutoffsSinceAvulsion = 2;
    state.chuteCutoffs = 3;
    state.avulsions = 4;
    state.sandBodyIndex = 120;
    const RunMeasures m = measures();
    EXPECT_DOUBLE_EQ(m.sinuosity(), channel->inflexionSinuosity());
    EXPECT_DOUBLE_EQ(m.tortuosity(), channel->tortuosity(true, domain.get()));
    EXPECT_DOUBLE_EQ(m.amplitude(), channel->amplitude());
    EXPECT_DOUBLE_EQ(m.wavelength(), channel->wavelength());
    EXPECT_DOUBLE_EQ(m.velocityPerturbation(), channel->meanVelocityPerturbation());
    EXPECT_GT(m.amplitude(), 0.0);
    EXPECT_EQ(m.meanSandBodyExtensionIndex(5.0, 2), 3);
    const std::string line = m.statisticsLine(false);
    EXPECT_EQ(column(line, "Obsv_Nb_cutoff", false), 2.0);
    EXPECT_EQ(column(line, "Obsv_Nb_chutecutoff", false), 3.0);
    EXPECT_EQ(column(line, "Obsv_Nb_av", false), 4.0);
    EXPECT_NEAR(column(line, "Obsv_sb_ext_on_obsv_wl", false), m.amplitude() / m.wavelength(), 1e-5);
    EXPECT_EQ(column(line, "Obsv_isbx", false), 120.0);
    // Six significant digits leave a relative error of at most 5e-6, so the tolerance scales with
    // the value.
    EXPECT_NEAR(column(line, "Obsv_Tortuo", false), m.tortuosity(), 1e-5 * m.tortuosity());
}

TEST_F(MeasuresFixture, ChannelWithoutTwoInflexionsHasTortuosityOne) {
    auto channel = meander(0.0);
    state.channel = channel.get();
    int32_t chords = -1;
    // Confirms the premise first: the straight channel has no inflexions, so the tortuosity of 1
    // comes from the fallback and not from a measurement.
    ASSERT_EQ(channel->findInflexions(chords), 0.0);
    EXPECT_EQ(measures().tortuosity(), 1.0);
    EXPECT_EQ(split(measures().statisticsLine(false), ';').size(), 38u);
}

TEST_F(MeasuresFixture, CenterlineBlockHasOneLineOfElevenFieldsPerPoint) {
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.01, 45.0);
    auto channel = meander();
    state.channel = channel.get();
    const std::vector<std::string> lines = split(measures().centerlineBlock(), '\n');
    // Also rules out a newline at the end of the block, which split would turn into one more empty
    // line. The equal counts keep p on a real point throughout the loop.
    ASSERT_EQ(lines.size(), static_cast<size_t>(channel->pointCount()));
    const ChannelPoint* p = channel->first();
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = split(line, ';');
        ASSERT_EQ(fields.size(), 11u) << line;
        EXPECT_EQ(fields[0], "10");
        EXPECT_EQ(fields[3], NumberText::general(p->x(), 6));
        // The last field is the elevation with the regional slope taken out, along both axes.
        const double trueZ = p->z() - (domain->getSlopeX() * p->x() + domain->getSlopeY() * p->y());
        EXPECT_EQ(fields[10], NumberText::general(trueZ, 6));
        p = p->next();
    }
    // The 45 degree direction is there to tilt the domain along y as well; with a zero slope the y
    // term above would go untested.
    EXPECT_NE(domain->getSlopeY(), 0.0);
    state.iteration = 0;
    EXPECT_EQ(measures().centerlineBlock(), "");
    // The iteration is restored so that the missing channel alone explains the next empty block.
    state.iteration = 10;
    state.channel = nullptr;
    EXPECT_EQ(measures().centerlineBlock(), "");
}

}  // namespace
}  // namespace ravol::test

namespace ravol::test {
namespace {

TEST_F(MeasuresFixture, IndicatorsGatherTheMeasures) {
    setUnits(*domain->at(0, 0), {{1, 100}, {2, 300}});
    domain->setMargins(0, 0);
    domain->setSlopeAndFlowDirection(0.001, 90.0);
    auto channel = meander();
    state.channel = channel.get();
    state.overbankIntensity = 0.5;
    state.overbankPeriod = 50;
    const RunMeasures m = measures();
    const SimulationIndicators r = m.indicators();
    EXPECT_EQ(r.iteration, 10);
    // A fraction here, where the statistics line prints the same share as 75 percent.
    EXPECT_DOUBLE_EQ(r.pointBarProportion, 0.75);
    EXPECT_DOUBLE_EQ(r.netToGross, 1.0);
    EXPECT_DOUBLE_EQ(r.aggradationRate, 4.0 / 6.0 / 10.0);
    EXPECT_DOUBLE_EQ(r.velocityPerturbation, channel->meanVelocityPerturbation());
    EXPECT_DOUBLE_EQ(r.migrationRate,
                     3.15576e7 * world.parameters.getDouble("EROD_COEF") * r.velocityPerturbation);
    EXPECT_DOUBLE_EQ(r.sinuosityTortuosity, m.sinuosity() * m.tortuosity());
    EXPECT_DOUBLE_EQ(r.amplitude, m.amplitude());
    EXPECT_DOUBLE_EQ(r.wavelength, m.wavelength());
    // The three coefficients are derived from values already gathered in the same result, so they
    // have to agree with those.
    EXPECT_DOUBLE_EQ(r.kob, m.kob(r.aggradationRate));
    EXPECT_DOUBLE_EQ(r.kmig, m.kmig(0.75));
    EXPECT_DOUBLE_EQ(r.kvp, m.kvp(r.velocityPerturbation));

    // Iteration and channel are still set in the state, yet without a domain the indicators
    // checked, iteration included, are zero.
    state.domain = nullptr;
    const SimulationIndicators zero = measures().indicators();
    EXPECT_EQ(zero.iteration, 0);
    EXPECT_EQ(zero.sinuosity, 0.0);
    EXPECT_EQ(zero.kob, 0.0);
}

}  // namespace
}  // namespace ravol::test
