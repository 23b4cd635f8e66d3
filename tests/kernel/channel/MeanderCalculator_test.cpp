/*
 * Checks the channel formulas of MeanderCalculator against values worked out by hand, together
 * with the messages they log. The calculator reads its system type and settings from a parameter
 * store, so each test selects a system first, then overrides single settings, then calls formulas.
 * A recording sink on the shared tracer collects the messages, and comparing the entire list shows
 * missing, extra or reordered ones. The first half covers geometry, friction, velocity, migration
 * and angles; the second half covers forecasts of sand and aggradation, the relations that invert
 * them, and the presets.
 */
#include "kernel/channel/MeanderCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;
using test::WARNING;

using namespace ravol::test::codes;
// Expected messages hold a severity and the exact text, so a change of either in the calculator
// has to be repeated here.
const Logged DEPTH_MESSAGE{ERROR, "Mean channel depth cannot be negative or null"};
const Logged WAVELENGTH_MESSAGE{ERROR, "Wavelength cannot be negative or null"};
const Logged FRICTION_MESSAGE{ERROR, "Friction coefficient cannot be negative or null"};
const Logged WIDTH_MESSAGE{ERROR, "Channel width cannot be negative or null"};
const Logged PARABOLA_WARNING{WARNING, "Negative parabolic depth encountered!"};

/// A calculator over a fresh parameter store of the given system type, its messages recorded.
class MeanderCalculatorTest : public ::testing::Test {
protected:
    // Attached before any formula runs, so the messages the calculator sends to this tracer reach
    // the sink.
    void SetUp() override { _sink.attach(_tracer); }

    // Resets the store to the defaults of a system, so it has to come before a test's own
    // settings, which it would otherwise overwrite. The sink is cleared last, leaving only
    // messages logged after the switch.
    void useSystem(const std::string& type) {
        if (type == "Turbidite") {
            _parameters.setTurbidite();
        } else {
            _parameters.setFluvial();
            _parameters.setString("SIM_TYPE", type);  // "Lobes" keeps the fluvial defaults
        }
        _sink.clear();
    }

    std::vector<Logged> messages() const { return _sink.logged(); }

    // Declaration order matters: the parameters take the tracer, and the calculator takes the
    // addresses of both.
    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
    MeanderCalculator _calc{&_parameters, &_tracer};
};

// The formula is stored as a function, not as a value, because it may only run after the loop has
// switched to the system of its case.
struct FormulaCase {
    const char* system;
    const char* what;
    std::function<double(const MeanderCalculator&)> formula;
    double expected;
};

// Width is 15 times the mean depth in Fluvial and 30 times in the other two systems; wavelength is
// 12.5 widths in Fluvial and 5 in Turbidite. Both are rounded to whole metres, halves away from
// zero: 0.2 x 12.5 = 2.5 gives 3, and -2.5 gives -3. For the sinuosity cases, 12 / 1.5 = 8 has the
// cube root 2, which doubles the depth and halves the velocity; an undefined sinuosity leaves both
// unchanged.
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
    // The default is a maximum depth, so it is first turned into a mean: 3 / 1.5 = 2 m. In
    // Turbidite the mean of 40 / 1.5 is multiplied by 1.5 again for the flow depth, which gives
    // back 40 m. Zero and negative depths each log one error, but the call still returns a usable
    // depth.
    EXPECT_DOUBLE_EQ(_calc.flowDepth(0.0), 2.0);
    EXPECT_DOUBLE_EQ(_calc.flowDepth(-1.0), 2.0);
    EXPECT_DOUBLE_EQ(_calc.flowDepth(1e-6), 1e-6);  // the test is strict
    EXPECT_EQ(messages(), (std::vector<Logged>{DEPTH_MESSAGE, DEPTH_MESSAGE}));
    useSystem("Turbidite");
    EXPECT_NEAR(_calc.flowDepth(0.0), 40.0, 1e-12);
    EXPECT_EQ(messages(), std::vector<Logged>{DEPTH_MESSAGE});
}

// The expected values follow 2 pi h / (L x root), with the root given below: 2 pi x 2 / (625 x
// 2.11785) = 0.009494, rounded to 0.0095. A positive user friction replaces the formula but is
// rounded as well. Depth is checked before wavelength, and even with a user friction a missing
// wavelength returns 0.
TEST_F(MeanderCalculatorTest, FrictionCoefficientIsRoundedToFourDecimals) {
    struct Case {
        const char* what;
        double scour, friction, depth, wavelength, expected;
        std::vector<Logged> messages;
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
        // Set after useSystem, which would put both settings back to their defaults. Zero or
        // negative values here mean that the setting is not given.
        _parameters.setScourFactor(c.scour);
        _parameters.setFrictionCoeff(c.friction);
        _sink.clear();
        EXPECT_DOUBLE_EQ(_calc.frictionCoefficient(c.depth, c.wavelength), c.expected) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
    }
    // The flow depth is 1.5 x 2 = 3 m here, so the coefficient is 1.5 times the fluvial one:
    // 0.014241, rounded to 0.0142.
    useSystem("Turbidite");  // h = 3 m
    EXPECT_DOUBLE_EQ(_calc.frictionCoefficient(2.0, 625.0), 0.0142);
}

// The slope passed in is divided by the sinuosity before use: 0.0015 / 3 = 0.0005. An undefined
// sinuosity counts as 1.5, giving 0.001, and one below 1 counts as 1, so the channel is never
// steeper than the slope given. The velocity is then the square root of g h S / friction. Friction
// that is not positive returns 0 with an error, logged after any depth error.
TEST_F(MeanderCalculatorTest, FlowVelocityUsesTheChannelSlope) {
    struct Case {
        const char* system;
        double depth, friction, slope, sinuosity, expected;
        std::vector<Logged> messages;
    };
    const double g = 9.81;
    // For turbidity currents gravity is reduced by the factor 1.65 times the sediment
    // concentration.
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
    // A plain number, so that the check does not rest on the same expression as the table: 9.81 x
    // 2 x 0.001 / 0.0095 = 2.06526, whose root is 1.43710.
    EXPECT_NEAR(_calc.flowVelocity(2.0, 0.0095, 0.0015, UNDEFINED), 1.4371023, 1e-7);
}

// The square is u^2 / (g h). Fluvial ignores the concentration, so 0.3 changes nothing; Turbidite
// scales gravity with it, uses the default of 0.1 when it is undefined, and takes 1.5 x 2 = 3 m as
// flow depth.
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
    // Twice velocity times friction over flow depth: 2 x 1.5 x 0.01 / 2 = 0.015. The turbiditic
    // case below divides by 3 m and gets 0.01.
    EXPECT_DOUBLE_EQ(second, 0.015);
    // Minus half the width times the squared velocity: -50 x 2.25 / 2.
    EXPECT_DOUBLE_EQ(third, -56.25);
    EXPECT_NEAR(fourth, 1.6911990, 1e-6);

    _parameters.setScourFactor(3.0);
    useSystem("Turbidite");  // the reset brings the scour factor back to unset
    _parameters.setScourFactor(3.0);
    _calc.bendFlowCoefficients(50.0, 2.0, 1.5, 0.01, 0.2, first, second, third, fourth);
    const double f2 = 2.25 / (9.81 * 1.65 * 0.2 * 3.0);
    EXPECT_DOUBLE_EQ(second, 0.01);
    // With a scour factor of 3 the bracket becomes F^4 + 3 - 1, and the divisor is the turbiditic
    // flow depth of 3 m.
    EXPECT_NEAR(fourth, (25.0 * 0.01 * 2.25 / 3.0) * (f2 * f2 + 2.0), 1e-12);

    // A missing depth is reported once.
    _calc.bendFlowCoefficients(50.0, 0.0, 1.5, 0.01, 0.2, first, second, third, fourth);
    // Several coefficients need the depth, yet it is resolved once per call, so one error is
    // expected and not one per coefficient.
    EXPECT_EQ(messages(), std::vector<Logged>{DEPTH_MESSAGE});
}

// The rate is scour^0.75 x coefficient x width x velocity / wavelength, rounded to three decimals.
// In Turbidite this is 8 x 0.75 x 100 x 2 / 600 = 2. A missing wavelength logs an error and gives
// 0.
TEST_F(MeanderCalculatorTest, MigrationRates) {
    useSystem("Fluvial");
    // 7^0.75 x 0.87 x 50 x 1.5 / 625 = 0.449286
    EXPECT_DOUBLE_EQ(_calc.migrationRate(50.0, 625.0, 1.5), 0.449);
    EXPECT_DOUBLE_EQ(_calc.migrationRate(50.0, 0.0, 1.5), 0.0);
    EXPECT_EQ(messages(), std::vector<Logged>{WAVELENGTH_MESSAGE});
    useSystem("Turbidite");
    _parameters.setScourFactor(16.0);  // 16^0.75 = 8
    EXPECT_DOUBLE_EQ(_calc.migrationRate(100.0, 600.0, 2.0), 2.0);
    // The factor 0.2 is the square root of the third argument, 0.04. A negative one therefore
    // yields NaN, which callers have to expect.
    EXPECT_NEAR(_calc.meanderMigrationRate(50.0, 100.0, 0.04, 2.0), 0.2 * 50.0 * 2.0 / 1000.0, 1e-15);
    EXPECT_TRUE(std::isnan(_calc.meanderMigrationRate(50.0, 100.0, -0.04, 2.0)));
}

// The depth given is a mean, so the centre lies at 1.5 x 2 = 3 m and the section follows 3 x (1 -
// (2x / W)^2): at x = 12.5 and W = 50 this is 3 x 0.75 = 2.25. Beyond the banks the result is 0
// without a warning, although the parabola itself would be negative there. A negative mean depth
// does warn and also gives 0.
TEST_F(MeanderCalculatorTest, ParabolicSection) {
    struct Case {
        double x, width, depth, expected;
        std::vector<Logged> messages;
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

// The azimuth is 90 minus the rotation minus the flow angle in degrees, rounded; the inverse
// returns radians and does not round. For rotation 10 and angle -90 degrees this gives 90 - 10 +
// 90 = 170, so a result is not limited to 90 degrees.
TEST_F(MeanderCalculatorTest, AnglesRoundToWholeDegreesHalfAwayFromZero) {
    // Pi is cut to eight decimals as in the calculator; the exact comparison with 1.570796325
    // would fail with more digits.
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

// Values beyond the 32-bit range stop at its nearest limit and NaN becomes 0, since converting
// them to an integer directly is undefined in C++. An infinite flow angle is subtracted from 90,
// which is why it ends at the lower limit.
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
    // Derived from the default maximum depth of 3 m: mean depth 2, width 30, wavelength 12.5 x 30
    // = 375. The turbiditic value comes from 40 m in the same way: width 800, wavelength 5 x 800 =
    // 4000.
    EXPECT_DOUBLE_EQ(_calc.defaultWavelength(), 375.0);
    EXPECT_DOUBLE_EQ(_calc.defaultSedLoadMean(), 0.01);
    EXPECT_DOUBLE_EQ(_calc.maxErodCoef(), 2e-7);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(375.0), 4e-8);
    // Erodibility grows with the square root of the wavelength over its default: 1500 / 375 = 4,
    // so the default of 4e-8 doubles. The result keeps three significant digits, as the next case
    // shows.
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(1500.0), 8e-8);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(400.0), 4.13e-8);  // 4.1312e-8
    useSystem("Turbidite");
    EXPECT_DOUBLE_EQ(_calc.defaultMaxDepth(), 40.0);
    EXPECT_DOUBLE_EQ(_calc.defaultSlope(), 0.005);
    EXPECT_DOUBLE_EQ(_calc.defaultWavelength(), 4000.0);
    EXPECT_DOUBLE_EQ(_calc.erodCoefForWavelength(4000.0), 4e-8);
}

// The calculator may not cache the system type, since the store can change between two calls.
// Names are case-sensitive, and an unknown one selects the fluvial formulas.
TEST_F(MeanderCalculatorTest, SystemTypeIsReadOnEveryCall) {
    useSystem("Fluvial");
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 2.0);
    _parameters.setString("SIM_TYPE", "Lobes");
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 3.0);
    _parameters.setString("SIM_TYPE", "turbidite");  // not a system type: Fluvial formulas
    EXPECT_DOUBLE_EQ(_calc.flowDepth(2.0), 2.0);
}

// ---- Forecasts and their inverse relations ----

const Logged SAND_NULL{ERROR, "Sand proportion cannot be negative or null"};
const Logged SAND_FULL{ERROR, "Sand proportion cannot be greater or equal to 1."};
const Logged VELOCITY_NULL{ERROR, "Velocity cannot be negative or null"};
const Logged MIGRATION_NULL{ERROR, "Migration parameters cannot be negative or null"};
const Logged EXTENT_NULL{ERROR, "Apparent diameter extended cannot be negative or null"};
// Despite the wording this is a lower bound: raw periods below 10 are raised to 10.
const Logged TOB_CAP{WARNING, "Capping Tob to 10 iterations!!"};

/// The fluvial channel of the non-expert example: W 30 m, d 2 m, L 375 m, E 4e-8, S 0.001.
struct ExampleChannel {
    // The values agree with the fluvial ratios: width 15 x 2 = 30 and wavelength 12.5 x 30 = 375.
    double width = 30.0, depth = 2.0, wavelength = 375.0, erod = 4e-8, slope = 0.001;
    double velocity(const MeanderCalculator& c) const {
        // Friction comes out as 0.0158, and the undefined sinuosity divides the slope by 1.5, so
        // the velocity is sqrt(9.81 x 2 x 0.000667 / 0.0158) = 0.90986.
        return c.flowVelocity(depth, c.frictionCoefficient(depth, wavelength), slope, UNDEFINED);
    }
    /// ks d r E Ts: the sand laid by migration per iteration.
    double migration(const MeanderCalculator& c) const {
        // 0.75 x 2 x 0.273 x 4e-8 x 31557600 = 0.51691. The last factor is a year in seconds, so
        // one iteration stands for one year. The migration rate enters already rounded, as in the
        // calculator.
        return c.nexusSandCoefficient() * depth * c.migrationRate(width, wavelength, velocity(c)) * erod *
               31557600.0;
    }
};

// Periods round to units up to about 50, to tens up to 100 and to hundreds above, so 53 gives 50
// and 149 gives 100. The lower bound is tested before rounding: 9.99 would round to 10 anyway but
// still logs the warning. A period too large for the integer form comes back undefined.
TEST_F(MeanderCalculatorTest, OverbankPeriodRoundsToItsLadder) {
    useSystem("Fluvial");
    const ExampleChannel ch;
    const double u = ch.velocity(_calc);
    EXPECT_NEAR(u, 0.90986, 1e-5);
    EXPECT_DOUBLE_EQ(_calc.migrationRate(ch.width, ch.wavelength, u), 0.273);
    // A sand proportion of one half makes -ln(1 - n) equal to ln 2, the factor q of the period
    // formula.
    const double n = 0.5, intensity = 0.1, q = std::log(2.0);
    // The decay length that makes the raw period T.
    const auto decayFor = [&](double t) {
        // Solves T = q x intensity x (width + 0.6 x decay) / migration for the decay length, so
        // each case can name the raw period it wants.
        return (t * ch.migration(_calc) / (q * intensity) - ch.width) / 0.6;
    };
    struct Case {
        double raw, expected;
        bool capped;
    };
    const Case cases[] = {
        {7.3, 10, true},          {9.99, 10, true},    {10.4, 10, false},   {10.6, 11, false},
        {50.4, 50, false},        {53.0, 50, false},   {55.2, 60, false},   {73.4, 70, false},
        {99.6, 100, false},       {149.0, 100, false}, {151.0, 200, false}, {1234.0, 1200, false},
        {1e12, UNDEFINED, false},
    };
    for (const Case& c : cases) {
        _sink.clear();
        EXPECT_EQ(_calc.overbankPeriod(n, ch.depth, ch.width, u, ch.wavelength, ch.erod, intensity,
                                       decayFor(c.raw)),
                  c.expected)
            << c.raw;
        EXPECT_EQ(messages(), c.capped ? std::vector<Logged>{TOB_CAP} : std::vector<Logged>{}) << c.raw;
    }
    // The non-expert example: 76.43 iterations before rounding.
    EXPECT_EQ(_calc.overbankPeriod(n, 2.0, 30.0, u, 375.0, 4e-8, 0.1, 900.0), 80.0);
}

// Each relation has its own way to refuse. Periods and decay lengths return the limit they tend
// to, or undefined where that is infinite: with no sand the period falls to 1 and the decay length
// is unbounded, with pure sand it is the reverse. The constants kmig and kob mostly return -1, and
// several of these refusals log nothing, so a caller must test the value and not rely on a
// message.
TEST_F(MeanderCalculatorTest, InverseRelationsRefuseImpossibleInputs) {
    useSystem("Fluvial");
    const ExampleChannel ch;
    const double u = ch.velocity(_calc);
    struct Case {
        const char* what;
        std::function<double(const MeanderCalculator&)> formula;
        double expected;
        std::vector<Logged> messages;
    };
    const Case cases[] = {
        {"period, N 0",
         [&](auto& c) { return c.overbankPeriod(0.0, 2, 30, u, 375, 4e-8, 0.1, 900); },
         1.0,
         {SAND_NULL}},
        {"period, N 1",
         [&](auto& c) { return c.overbankPeriod(1.0, 2, 30, u, 375, 4e-8, 0.1, 900); },
         UNDEFINED,
         {SAND_FULL}},
        {"period, no velocity",
         [&](auto& c) { return c.overbankPeriod(0.5, 2, 30, 0, 375, 4e-8, 0.1, 900); },
         0.0,
         {VELOCITY_NULL}},
        {"period, no erodibility",
         [&](auto& c) { return c.overbankPeriod(0.5, 2, 30, u, 375, 0, 0.1, 900); },
         UNDEFINED,
         {MIGRATION_NULL}},
        {"decay, N 0",
         [&](auto& c) { return c.decayLengthForSand(0.0, 2, 30, u, 375, 4e-8, 0.1, 80); },
         UNDEFINED,
         {SAND_NULL}},
        {"decay, N 1",
         [&](auto& c) { return c.decayLengthForSand(1.0, 2, 30, u, 375, 4e-8, 0.1, 80); },
         0.0,
         {SAND_FULL}},
        {"decay, no velocity",
         [&](auto& c) { return c.decayLengthForSand(0.5, 2, 30, 0, 375, 4e-8, 0.1, 80); },
         0.0,
         {VELOCITY_NULL}},
        {"decay, N too small",
         [&](auto& c) { return c.decayLengthForSand(1e-6, 2, 30, u, 375, 4e-8, 0.1, 80); },
         UNDEFINED,
         {MIGRATION_NULL}},
        // (0.51691 x 80 / 0.1 - 30 ln 2) / (0.6 ln 2) = 944.3
        {"decay, example",
         [&](auto& c) { return c.decayLengthForSand(0.5, 2, 30, u, 375, 4e-8, 0.1, 80); },
         944.0,
         {}},
        {"decay, no integer form",
         [&](auto& c) { return c.decayLengthForSand(0.5, 2, 30, u, 375, 4e-8, 1e-12, 80); },
         UNDEFINED,
         {}},
        {"kmig, no period",
         [&](auto& c) { return c.migrationConstant(0.5, 30, 2, u, 375, 4e-8, 900, 0.1, 0); },
         -1.0,
         {}},
        {"kmig, no intensity",
         [&](auto& c) { return c.migrationConstant(0.5, 30, 2, u, 375, 4e-8, 900, 0, 80); },
         -1.0,
         {}},
        {"kmig, no wavelength",
         [&](auto& c) { return c.migrationConstant(0.5, 30, 2, u, 0, 4e-8, 900, 0.1, 80); },
         -1.0,
         {WAVELENGTH_MESSAGE}},
        {"kmig, no migration",
         [&](auto& c) { return c.migrationConstant(0.5, 30, 2, u, 375, 0, 900, 0.1, 80); },
         -1.0,
         {}},
        {"kob, no period",
         [&](auto& c) { return c.overbankConstant(1e-4, 2730, 30, 944, 0.1, 0); },
         -1.0,
         {}},
        {"kob, no extent",
         [&](auto& c) { return c.overbankConstant(1e-4, 0, 30, 944, 0.1, 80); },
         0.0,
         {EXTENT_NULL}},
        {"kob, no decay", [&](auto& c) { return c.overbankConstant(1e-4, 2730, 30, 0, 0.1, 80); }, -1.0, {}},
        {"kvp, no wavelength",
         [&](auto& c) { return c.velocityPerturbationConstant(0.3, 30, u, 0); },
         0.0,
         {WAVELENGTH_MESSAGE}},
        {"kvp, no width", [&](auto& c) { return c.velocityPerturbationConstant(0.3, 0, u, 375); }, 0.0, {}},
        {"aggradation, no period",
         [&](auto& c) { return c.forecastAggradationRate(30, 2510, 2010, 0, 360, 360, 944, 0.1, 0); },
         -1.0,
         {}},
        {"aggradation, no extent",
         [&](auto& c) { return c.forecastAggradationRate(30, 0, 0, 0, 0, 0, 944, 0.1, 80); },
         -1.0,
         {EXTENT_NULL}},
        {"sand, no intensity",
         [&](auto& c) { return c.forecastSand(30, 2, 944, 0, 80, 4e-8, 0.001, 375); },
         0.0,
         {}},
        {"sand, no overbank",
         [&](auto& c) { return c.forecastSand(0, 2, 0, 0.1, 80, 4e-8, 0.001, 375); },
         0.0,
         {}},
    };
    for (const Case& c : cases) {
        _sink.clear();
        // UNDEFINED is an ordinary number and not NaN, which would never compare equal here.
        EXPECT_DOUBLE_EQ(c.formula(_calc), c.expected) << c.what;
        EXPECT_EQ(messages(), c.messages) << c.what;
    }
}

// The expected values fit ta x tl / (tl - ta / 4). For 100 and 20 the divisor is 20 - 25 = -5,
// hence the error and the result 0; for 100 and 200 it is 175. Unlike the overbank ladder, this
// one has no lower bound of 10, and its steps of ten run up to 500 before hundreds begin.
TEST_F(MeanderCalculatorTest, AvulsionPeriodsRoundToTheirLadder) {
    useSystem("Fluvial");
    EXPECT_EQ(_calc.avulsionPeriods(100.0, 20.0), 0.0);
    EXPECT_EQ(messages(),
              (std::vector<Logged>{{ERROR, "Local + global avulsion period cannot be negative or null"}}));
    EXPECT_EQ(_calc.avulsionPeriods(100.0, 200.0), 110.0);    // 20000 / 175 = 114.3
    EXPECT_EQ(_calc.avulsionPeriods(1e15, 1e15), UNDEFINED);  // no integer form
    // With ta = tl the raw period is 4 ta / 3.
    const double ladder[][2] = {{0.9, 1},   {1.4, 1},     {2.4, 2},     {50.4, 50},   {54.0, 50},
                                {55.2, 60}, {500.4, 500}, {549.2, 500}, {551.2, 600}, {1234.4, 1200}};
    for (const auto& [raw, expected] : ladder) {
        EXPECT_EQ(_calc.avulsionPeriods(0.75 * raw, 0.75 * raw), expected) << raw;
    }
}

// Each forecast is fed into its inverse, which must return the constant the forecast was built
// with. This ties the pairs together: changing a formula on one side only breaks the test, in
// either system.
TEST_F(MeanderCalculatorTest, ForecastsMatchTheirInverses) {
    for (const char* system : {"Fluvial", "Turbidite"}) {
        useSystem(system);
        const ExampleChannel ch;
        const double u = ch.velocity(_calc);
        const double sand = _calc.forecastSand(30, 2, 944, 0.1, 80, 4e-8, 0.001, 375);
        EXPECT_EQ(sand, _calc.forecastMigrationSand(30, 2, 944, 0.1, 80, 4e-8, 0.001, 375));
        EXPECT_NEAR(_calc.migrationConstant(sand, 30, 2, u, 375, 4e-8, 944, 0.1, 80),
                    _calc.nexusSandCoefficient(), 1e-9)
            << system;
        const double extent = _calc.apparentDomainExtent(2510, 2010, 0.3, 360, 360);
        const double rate = _calc.forecastAggradationRate(30, 2510, 2010, 0.3, 360, 360, 944, 0.1, 80);
        EXPECT_NEAR(_calc.overbankConstant(rate, extent, 30, 944, 0.1, 80), _calc.nexusWidthCoefficient(),
                    1e-9);
        // Computed here without rounding, because migrationRate keeps three decimals and would
        // miss the tolerance of 1e-12.
        const double exact = std::pow(7.0, 0.75) * _calc.migrationCoefficient() * 30 * u / 375;
        EXPECT_NEAR(_calc.velocityPerturbationConstant(exact, 30, u, 375), _calc.migrationCoefficient(),
                    1e-12);
        EXPECT_TRUE(messages().empty()) << system;
    }
    useSystem("Fluvial");
    // The written non-expert example reproduces its net to gross of 50 %.
    EXPECT_NEAR(_calc.forecastSand(30, 2, 944, 0.1, 80, 4e-8, 0.001, 375), 0.5, 1e-3);
    // The second argument is a maximum depth: 3 m corresponds to the mean depth of 2 m that gives
    // the rate 0.273.
    EXPECT_NEAR(_calc.forecastMigration(30, 3, 4e-8, 0.001, 375, UNDEFINED), 0.273 * 4e-8 * 31557600, 1e-12);
    // Across a flow along y the extent is the domain width with its margins.
    EXPECT_DOUBLE_EQ(_calc.apparentDomainExtent(2510, 2010, 0.0, 360, 100), 2210.0);
    // After a quarter turn the other side counts, with its own margin on both ends: 2510 + 2 x 360
    // = 3230. The tolerance allows for the shortened pi.
    EXPECT_NEAR(_calc.apparentDomainExtent(2510, 2010, -3.14159265 / 2, 360, 100), 3230.0, 1e-5);
    // The overbank width is 30 + 0.6 x 944 = 596.4, the deposit per iteration 1.5 x 0.1 / 80, and
    // the extent 2010 + 2 x 360 = 2730.
    EXPECT_NEAR(_calc.forecastAggradationRate(30, 2510, 2010, 0, 360, 360, 944, 0.1, 80),
                596.4 * (0.15 / 80) / 2730, 1e-15);
}

// Intensity is 0.05 times the depth in Fluvial and 0.075 times in the others, rounded to three
// decimals and raised to at least 0.04 or 0.4. The cell size is a third or a quarter of the width,
// cut down to whole metres, so a channel narrower than 3 or 4 m yields 0 and a caller must handle
// that.
TEST_F(MeanderCalculatorTest, NonExpertScalesFollowTheSystemType) {
    const FormulaCase cases[] = {
        {"Fluvial", "intensity(0.5) raised", [](auto& c) { return c.overbankIntensityForDepth(0.5); }, 0.04},
        {"Fluvial", "intensity(2)", [](auto& c) { return c.overbankIntensityForDepth(2.0); }, 0.1},
        {"Fluvial", "intensity(2.51)", [](auto& c) { return c.overbankIntensityForDepth(2.51); }, 0.126},
        {"Turbidite", "intensity(6.6667)", [](auto& c) { return c.overbankIntensityForDepth(6.6667); }, 0.5},
        {"Turbidite", "intensity(1) raised", [](auto& c) { return c.overbankIntensityForDepth(1.0); }, 0.4},
        {"Lobes", "intensity(20)", [](auto& c) { return c.overbankIntensityForDepth(20.0); }, 1.5},
        {"Fluvial", "cell(50)", [](auto& c) { return c.cellSizeForWidth(50.0); }, 16.0},
        {"Turbidite", "cell(50)", [](auto& c) { return c.cellSizeForWidth(50.0); }, 12.0},
        {"Fluvial", "cell(2.9)", [](auto& c) { return c.cellSizeForWidth(2.9); }, 0.0},
        {"Turbidite", "cell(3.9)", [](auto& c) { return c.cellSizeForWidth(3.9); }, 0.0},
        {"Fluvial", "kw", [](auto& c) { return c.nexusWidthCoefficient(); }, 0.6},
        {"Lobes", "kw", [](auto& c) { return c.nexusWidthCoefficient(); }, 1.25},
        {"Fluvial", "ks", [](auto& c) { return c.nexusSandCoefficient(); }, 0.75},
        {"Turbidite", "ks", [](auto& c) { return c.nexusSandCoefficient(); }, 0.95},
    };
    for (const FormulaCase& c : cases) {
        useSystem(c.system);
        EXPECT_NEAR(c.formula(_calc), c.expected, 1e-12) << c.system << " " << c.what;
    }
    struct Preset {
        const char* system;
        int32_t index, sandBodyIndex;
        double netToGross;
    };
    // Indices 1, 2 and 3 select low, middle and high presets; 0, 4, 7 and -1 fall back on the
    // middle one. Lobes share the turbiditic values. Net to gross is in percent here, unlike the
    // sand proportions passed to the forecasts.
    const Preset presets[] = {
        {"Fluvial", 0, 80, 50},   {"Fluvial", 1, 50, 30},  {"Fluvial", 2, 80, 50},  {"Fluvial", 3, 110, 70},
        {"Fluvial", 7, 80, 50},   {"Fluvial", -1, 80, 50}, {"Turbidite", 0, 60, 6}, {"Turbidite", 1, 30, 3},
        {"Turbidite", 3, 90, 10}, {"Lobes", 4, 60, 6},
    };
    for (const Preset& p : presets) {
        useSystem(p.system);
        EXPECT_EQ(_calc.sandBodyIndexPreset(p.index), p.sandBodyIndex) << p.system << " " << p.index;
        EXPECT_EQ(_calc.netToGrossPreset(p.index), p.netToGross) << p.system << " " << p.index;
    }
}

// The default period is multiplied by ln(1 - sand) / ln(1 - reference), with a reference of 0.5 in
// Fluvial and 0.06 in the others. For 0.7 this is 70 x 1.20397 / 0.69315 = 121.6, rounded to 122.
// At the reference the default comes back unchanged.
TEST_F(MeanderCalculatorTest, VariantOverbankPeriodScalesTheDefault) {
    struct Case {
        const char* system;
        double sand;
        int32_t expected;
    };
    // Default overbank periods: 70 Fluvial, 24 turbiditic.
    const Case cases[] = {
        {"Fluvial", 0.5, 70},    {"Fluvial", 0.7, 122}, {"Fluvial", 0.3, 36},
        {"Turbidite", 0.06, 24}, {"Lobes", 0.06, 70},  // Lobes here keeps the fluvial defaults
    };
    for (const Case& c : cases) {
        useSystem(c.system);
        EXPECT_EQ(_calc.neqsusOverbankPeriod(c.sand), c.expected) << c.system << " " << c.sand;
        EXPECT_TRUE(messages().empty());
    }
    useSystem("Fluvial");
    // Pure sand would need an endless period, so the largest integer is returned along with the
    // error.
    EXPECT_EQ(_calc.neqsusOverbankPeriod(1.0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(messages(), std::vector<Logged>{SAND_FULL});
}

// The text is static and outlives any calculator, so the first check needs a process in which no
// message has been shared yet. An empty text is ignored and cannot erase an earlier one.
TEST(MeanderCalculatorMessage, SharedTextKeepsTheLastOneGiven) {
    EXPECT_TRUE(MeanderCalculator::_message.empty());
    MeanderCalculator::shareMessage("");
    EXPECT_TRUE(MeanderCalculator::_message.empty());
    MeanderCalculator::shareMessage("inference failed");
    EXPECT_EQ(MeanderCalculator::_message, "inference failed");
    MeanderCalculator::shareMessage("");
    EXPECT_EQ(MeanderCalculator::_message, "inference failed");
}

}  // namespace
}  // namespace ravol
