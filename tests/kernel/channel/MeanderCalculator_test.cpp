#include "kernel/channel/MeanderCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kernel/foundation/Parameters.h"
#include "kernel/foundation/Tracer.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

constexpr double UNDEFINED = 1e30;
const std::string DEPTH_MESSAGE = "##  ERROR  ## : Mean channel depth cannot be negative or null\n";
const std::string WAVELENGTH_MESSAGE = "##  ERROR  ## : Wavelength cannot be negative or null\n";
const std::string FRICTION_MESSAGE = "##  ERROR  ## : Friction coefficient cannot be negative or null\n";
const std::string WIDTH_MESSAGE = "##  ERROR  ## : Channel width cannot be negative or null\n";
const std::string PARABOLA_WARNING = "#  WARNING  # : Negative parabolic depth encountered!\n";

/// A calculator over a fresh parameter store of the given system type, its messages recorded.
class MeanderCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { _sink.attach(_tracer); }

    void useSystem(const std::string& type) {
        if (type == "Turbidite") {
            _parameters.setTurbidite();
        } else {
            _parameters.setFluvial();
            _parameters.setString("SIM_TYPE", type);  // "Lobes" keeps the fluvial defaults
        }
        _sink.clear();
    }

    std::vector<std::string> messages() const { return _sink.texts(); }

    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
    MeanderCalculator _calc{&_parameters, &_tracer};
};

struct FormulaCase {
    const char* system;
    const char* what;
    std::function<double(const MeanderCalculator&)> formula;
    double expected;
};

TEST_F(MeanderCalculatorTest, GeometryFollowsTheSystemType) {
    const FormulaCase cases[] = {
        {"Fluvial", "flowDepth(2)", [](auto& c) { return c.flowDepth(2.0); }, 2.0},
        {"Turbidite", "flowDepth(2)", [](auto& c) { return c.flowDepth(2.0); }, 3.0},
        {"Lobes", "flowDepth(2)", [](auto& c) { return c.flowDepth(2.0); }, 3.0},
        {"Fluvial", "flowThickness(4)", [](auto& c) { return c.flowThickness(4.0); }, 4.0},
        {"Turbidite", "flowThickness(4)", [](auto& c) { return c.flowThickness(4.0); }, 12.0},
        {"Fluvial", "maxFromMeanDepth(2)", [](auto& c) { return c.maxFromMeanDepth(2.0); }, 3.0},
        {"Fluvial", "meanFromMaxDepth(3)", [](auto& c) { return c.meanFromMaxDepth(3.0); }, 2.0},
        {"Fluvial", "widthFromMeanDepth(2/3)", [](auto& c) { return c.widthFromMeanDepth(2.0 / 3.0); }, 10.0},
        {"Turbidite", "widthFromMeanDepth(2/3)", [](auto& c) { return c.widthFromMeanDepth(2.0 / 3.0); },
         20.0},
        {"Lobes", "widthFromMeanDepth(2/3)", [](auto& c) { return c.widthFromMeanDepth(2.0 / 3.0); }, 20.0},
        // 15 x 5 x 2/3 is 49.999... before rounding
        {"Fluvial", "widthFromMaxDepth(5)", [](auto& c) { return c.widthFromMaxDepth(5.0); }, 50.0},
        {"Fluvial", "widthFromMeanDepth(0.7)", [](auto& c) { return c.widthFromMeanDepth(0.7); }, 11.0},
        {"Fluvial", "wavelengthFromWidth(50)", [](auto& c) { return c.wavelengthFromWidth(50.0); }, 625.0},
        {"Turbidite", "wavelengthFromWidth(50)", [](auto& c) { return c.wavelengthFromWidth(50.0); }, 250.0},
        {"Fluvial", "wavelengthFromWidth(0.1)", [](auto& c) { return c.wavelengthFromWidth(0.1); }, 1.0},
        {"Fluvial", "wavelengthFromWidth(0.2)", [](auto& c) { return c.wavelengthFromWidth(0.2); }, 3.0},
        {"Fluvial", "wavelengthFromWidth(-0.2)", [](auto& c) { return c.wavelengthFromWidth(-0.2); }, -3.0},
        {"Fluvial", "depthForSinuosity(2, 12)", [](auto& c) { return c.depthForSinuosity(2.0, 12.0); }, 4.0},
        {"Fluvial", "depthForSinuosity(2, undef)",
         [](auto& c) { return c.depthForSinuosity(2.0, UNDEFINED); }, 2.0},
        {"Fluvial", "velocityForSinuosity(1, 12)", [](auto& c) { return c.velocityForSinuosity(1.0, 12.0); },
         0.5},
        {"Fluvial", "velocityForSinuosity(1.2, undef)",
         [](auto& c) { return c.velocityForSinuosity(1.2, UNDEFINED); }, 1.2},
        {"Turbidite", "sinuosityConstant", [](auto& c) { return c.sinuosityConstant(); }, 1.5},
        {"Fluvial", "discharge(50, 2, 1.5)", [](auto& c) { return c.discharge(50.0, 2.0, 1.5); }, 150.0},
        {"Turbidite", "discharge(50, 2, 1.5)", [](auto& c) { return c.discharge(50.0, 2.0, 1.5); }, 225.0},
        {"Fluvial", "yearsToSeconds(2)", [](auto& c) { return c.yearsToSeconds(2.0); }, 63115200.0},
        {"Fluvial", "migrationCoefficient", [](auto& c) { return c.migrationCoefficient(); }, 0.87},
        {"Lobes", "migrationCoefficient", [](auto& c) { return c.migrationCoefficient(); }, 0.75},
    };
    for (const FormulaCase& c : cases) {
        useSystem(c.system);
        EXPECT_NEAR(c.formula(_calc), c.expected, 1e-12) << c.system << " " << c.what;
        EXPECT_TRUE(messages().empty()) << c.system << " " << c.what;
    }
}

TEST_F(MeanderCalculatorTest, MissingDepthFallsBackOnTheDefaultMaximumDepth) {
    // Fluvial default maximum depth 3 m, turbiditic 40 m.
    useSystem("Fluvial");
    EXPECT_DOUBLE_EQ(_calc.flowDepth(0.0), 2.0);
    EXPECT_DOUBLE_EQ(_calc.flowDepth(-1.0), 2.0);
    EXPECT_DOUBLE_EQ(_calc.flowDepth(1e-6), 1e-6);  // the test is strict
    EXPECT_EQ(messages(), (std::vector<std::string>{DEPTH_MESSAGE, DEPTH_MESSAGE}));
    useSystem("Turbidite");
    EXPECT_NEAR(_calc.flowDepth(0.0), 40.0, 1e-12);
    EXPECT_EQ(messages(), std::vector<std::string>{DEPTH_MESSAGE});
}

TEST_F(MeanderCalculatorTest, FrictionCoefficientIsRoundedToFourDecimals) {
    struct Case {
        const char* what;
        double scour, friction, depth, wavelength, expected;
        std::vector<std::string> messages;
    };
    // sqrt(4 sqrt(1 + A/2) - 4) is 2.11785 for A = 7 and 1.52466 for A = 3.
    const Case cases[] = {
        {"default scour", -1.0, -1.0, 2.0, 625.0, 0.0095, {}},  // 0.009494
        {"scour 3", 3.0, -1.0, 2.0, 625.0, 0.0132, {}},         // 0.013187
        {"scour 0 is unset", 0.0, -1.0, 2.0, 625.0, 0.0095, {}},
        {"user friction", -1.0, 0.01234, 2.0, 625.0, 0.0123, {}},
        {"user friction ignores depth", -1.0, 0.00456, 0.0, 1.0, 0.0046, {DEPTH_MESSAGE}},
        {"missing wavelength", -1.0, 0.01234, 2.0, 0.0, 0.0, {WAVELENGTH_MESSAGE}},
        {"depth message first", -1.0, -1.0, 0.0, -5.0, 0.0, {DEPTH_MESSAGE, WAVELENGTH_MESSAGE}},
        {"missing depth uses 2 m", -1.0, -1.0, 0.0, 625.0, 0.0095, {DEPTH_MESSAGE}},
    };
    for (const Case& c : cases) {
        useSystem("Fluvial");
        _parameters.setScourFactor(c.scour);
        _parameters.setFrictionCoeff(c.friction);
        _sink.clear();
        EXPECT_DOUBLE_EQ(_calc.frictionCoefficient(c.depth, c.wavelength), c.expected) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
    }
    useSystem("Turbidite");  // h = 3 m
    EXPECT_DOUBLE_EQ(_calc.frictionCoefficient(2.0, 625.0), 0.0142);
}

TEST_F(MeanderCalculatorTest, FlowVelocityUsesTheChannelSlope) {
    struct Case {
        const char* system;
        double depth, friction, slope, sinuosity, expected;
        std::vector<std::string> messages;
    };
    const double g = 9.81;
    const double gTurbidite = 9.81 * 1.65 * 0.1;  // default turbiditic sediment load 0.1
    const Case cases[] = {
        {"Fluvial", 2.0, 0.0095, 0.0015, UNDEFINED, std::sqrt(g * 2.0 * 0.001 / 0.0095), {}},
        {"Fluvial", 2.0, 0.0095, 0.0015, 3.0, std::sqrt(g * 2.0 * 0.0005 / 0.0095), {}},
        {"Fluvial", 2.0, 0.0095, 0.0015, 1.0, std::sqrt(g * 2.0 * 0.0015 / 0.0095), {}},
        {"Fluvial", 2.0, 0.0095, 0.0015, 0.9, std::sqrt(g * 2.0 * 0.0015 / 0.0095), {}},
        {"Turbidite", 2.0, 0.0095, 0.0015, UNDEFINED, std::sqrt(gTurbidite * 3.0 * 0.001 / 0.0095), {}},
        {"Fluvial", 2.0, 0.0, 0.0015, UNDEFINED, 0.0, {FRICTION_MESSAGE}},
        {"Fluvial", -2.0, -1.0, 0.0015, UNDEFINED, 0.0, {DEPTH_MESSAGE, FRICTION_MESSAGE}},
    };
    for (const Case& c : cases) {
        useSystem(c.system);
        EXPECT_NEAR(_calc.flowVelocity(c.depth, c.friction, c.slope, c.sinuosity), c.expected, 1e-12)
            << c.system << " s=" << c.sinuosity;
        EXPECT_EQ(messages(), c.messages);
    }
    useSystem("Fluvial");
    EXPECT_NEAR(_calc.flowVelocity(2.0, 0.0095, 0.0015, UNDEFINED), 1.4371023, 1e-7);
}

TEST_F(MeanderCalculatorTest, FroudeNumberUsesTheConcentrationOfTurbidityCurrents) {
    useSystem("Fluvial");
    EXPECT_NEAR(_calc.froudeSquared(2.0, 1.0, UNDEFINED), 1.0 / (9.81 * 2.0), 1e-15);
    EXPECT_NEAR(_calc.froudeSquared(2.0, 1.0, 0.3), 1.0 / (9.81 * 2.0), 1e-15);
    useSystem("Turbidite");
    EXPECT_NEAR(_calc.froudeSquared(2.0, 1.0, UNDEFINED), 1.0 / (9.81 * 1.65 * 0.1 * 3.0), 1e-12);
    EXPECT_NEAR(_calc.froudeSquared(2.0, 1.0, 0.2), 1.0 / (9.81 * 1.65 * 0.2 * 3.0), 1e-12);
    EXPECT_TRUE(messages().empty());
}

TEST_F(MeanderCalculatorTest, BendFlowCoefficients) {
    useSystem("Fluvial");
    double first = 0, second = 0, third = 0, fourth = 0;
    _calc.bendFlowCoefficients(50.0, 2.0, 1.5, 0.01, UNDEFINED, first, second, third, fourth);
    // F^2 = 2.25 / 19.62 = 0.114679; fourth = (25 x 0.01 x 2.25 / 2) x (F^4 + 7 - 1)
    EXPECT_DOUBLE_EQ(first, 1.5);
    EXPECT_DOUBLE_EQ(second, 0.015);
    EXPECT_DOUBLE_EQ(third, -56.25);
    EXPECT_NEAR(fourth, 1.6911990, 1e-6);

    _parameters.setScourFactor(3.0);
    useSystem("Turbidite");  // the reset brings the scour factor back to unset
    _parameters.setScourFactor(3.0);
    _calc.bendFlowCoefficients(50.0, 2.0, 1.5, 0.01, 0.2, first, second, third, fourth);
    const double f2 = 2.25 / (9.81 * 1.65 * 0.2 * 3.0);
    EXPECT_DOUBLE_EQ(second, 0.01);
    EXPECT_NEAR(fourth, (25.0 * 0.01 * 2.25 / 3.0) * (f2 * f2 + 2.0), 1e-12);

    // A missing depth is reported once.
    _calc.bendFlowCoefficients(50.0, 0.0, 1.5, 0.01, 0.2, first, second, third, fourth);
    EXPECT_EQ(messages(), std::vector<std::string>{DEPTH_MESSAGE});
}

TEST_F(MeanderCalculatorTest, MigrationRates) {
    useSystem("Fluvial");
    // 7^0.75 x 0.87 x 50 x 1.5 / 625 = 0.449286
    EXPECT_DOUBLE_EQ(_calc.migrationRate(50.0, 625.0, 1.5), 0.449);
    EXPECT_DOUBLE_EQ(_calc.migrationRate(50.0, 0.0, 1.5), 0.0);
    EXPECT_EQ(messages(), std::vector<std::string>{WAVELENGTH_MESSAGE});
    useSystem("Turbidite");
    _parameters.setScourFactor(16.0);  // 16^0.75 = 8
    EXPECT_DOUBLE_EQ(_calc.migrationRate(100.0, 600.0, 2.0), 2.0);
    EXPECT_NEAR(_calc.meanderMigrationRate(50.0, 100.0, 0.04, 2.0), 0.2 * 50.0 * 2.0 / 1000.0, 1e-15);
    EXPECT_TRUE(std::isnan(_calc.meanderMigrationRate(50.0, 100.0, -0.04, 2.0)));
}

TEST_F(MeanderCalculatorTest, ParabolicSection) {
    struct Case {
        double x, width, depth, expected;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {0.0, 50.0, 2.0, 3.0, {}},
        {12.5, 50.0, 2.0, 2.25, {}},
        {-12.5, 50.0, 2.0, 2.25, {}},
        {25.0, 50.0, 2.0, 0.0, {}},
        {-25.0, 50.0, 2.0, 0.0, {}},
        {25.01, 50.0, 2.0, 0.0, {}},
        {-30.0, 50.0, 2.0, 0.0, {}},
        {0.0, 0.0, 2.0, 0.0, {WIDTH_MESSAGE}},
        {0.0, -4.0, 2.0, 0.0, {WIDTH_MESSAGE}},
        {0.0, 50.0, -1.0, 0.0, {PARABOLA_WARNING}},
    };
    useSystem("Fluvial");
    for (const Case& c : cases) {
        _sink.clear();
        EXPECT_NEAR(_calc.parabolicDepth(c.x, c.width, c.depth), c.expected, 1e-12) << "x=" << c.x;
        EXPECT_EQ(messages(), c.messages) << "x=" << c.x;
    }
}

TEST_F(MeanderCalculatorTest, AnglesRoundToWholeDegreesHalfAwayFromZero) {
    const double halfPi = 3.14159265 / 2.0;
    EXPECT_EQ(_calc.flowAngleToAzimuth(0.0, halfPi), 0.0);
    EXPECT_DOUBLE_EQ(_calc.azimuthToFlowAngle(0.0, 0.0), 1.570796325);
    EXPECT_DOUBLE_EQ(_calc.azimuthToFlowAngle(30.0, 60.0), 0.0);
    struct Case {
        double rotation, angle, expected;
    };
    const Case cases[] = {
        // 90 - 77.5 and 90 - 102.5 are exactly +12.5 and -12.5.
        {77.5, 0.0, 13.0},     {102.5, 0.0, -13.0}, {77.6, 0.0, 12.0},        {102.4, 0.0, -12.0},
        {-12.4, halfPi, 12.0}, {0.0, 0.0, 90.0},    {0.0, 3.14159265, -90.0}, {10.0, -halfPi, 170.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_calc.flowAngleToAzimuth(c.rotation, c.angle), c.expected) << c.rotation << " " << c.angle;
    }
    // Back and forth gives the azimuth again.
    EXPECT_EQ(_calc.flowAngleToAzimuth(25.0, _calc.azimuthToFlowAngle(25.0, 47.0)), 47.0);
}

TEST_F(MeanderCalculatorTest, RoundingNeverOverflowsTheInteger) {
    useSystem("Fluvial");
    EXPECT_EQ(_calc.widthFromMeanDepth(1e30), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(_calc.wavelengthFromWidth(-1e30), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(_calc.widthFromMeanDepth(std::nan("")), 0.0);
    EXPECT_EQ(_calc.flowAngleToAzimuth(0.0, std::numeric_limits<double>::infinity()),
              std::numeric_limits<int32_t>::min());
}

TEST_F(MeanderCalculatorTest, DefaultsFollowTheSystemType) {
    useSystem("Fluvial");
    _parameters.setDouble("CHNL_MAX_DEPTH", 7.0);  // a value is not a default
    EXPECT_DOUBLE_EQ(_calc.defaultMaxDepth(), 3.0);
    EXPECT_DOUBLE_EQ(_calc.defaultErodCoef(), 4e-8);
    EXPECT_DOUBLE_EQ(_calc.defaultSlope(), 0.001);
    EXPECT_DOUBLE_EQ(_calc.defaultWavelength(), 375.0);
    EXPECT_DOUBLE_EQ(_calc.defaultSedLoadMean(), 0.01);
    EXPECT_DOUBLE_EQ(_calc.maxErodCoef(), 2e-7);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(375.0), 4e-8);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(1500.0), 8e-8);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(400.0), 4.13e-8);  // 4.1312e-8
    useSystem("Turbidite");
    EXPECT_DOUBLE_EQ(_calc.defaultMaxDepth(), 40.0);
    EXPECT_DOUBLE_EQ(_calc.defaultSlope(), 0.005);
    EXPECT_DOUBLE_EQ(_calc.defaultWavelength(), 4000.0);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(4000.0), 4e-8);
}

TEST_F(MeanderCalculatorTest, SystemTypeIsReadOnEveryCall) {
    useSystem("Fluvial");
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 2.0);
    _parameters.setString("SIM_TYPE", "Lobes");
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 3.0);
    _parameters.setString("SIM_TYPE", "turbidite");  // not a system type: Fluvial formulas
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 2.0);
}

TEST(MeanderCalculatorMessage, IsOneProcessWideTextStartingEmpty) {
    EXPECT_TRUE(MeanderCalculator::_message.empty());
    Tracer tracer;
    Parameters parameters(tracer);
    MeanderCalculator first(&parameters, &tracer);
    MeanderCalculator second(&parameters, &tracer);
    first._message = "inference failed";
    EXPECT_EQ(second._message, "inference failed");
    MeanderCalculator::_message.clear();
}

}  // namespace
}  // namespace ravol
