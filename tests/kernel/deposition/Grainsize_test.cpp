/*
 * Checks how a grain size class becomes a diameter, a dimensionless diameter and two fall
 * velocities. A table of hand-worked cases drives one parameterised test. Two plain tests check
 * that fraction and density are stored without entering the velocities, and that a copy carries
 * the same values.
 */
#include "kernel/deposition/Grainsize.h"

#include <gtest/gtest.h>

#include <string>

namespace ravol {
namespace {

// Class 10 as an example: phi 1 gives D = 0.0005 m and D* = 12.648, then ws = (sqrt(2023.3 + 100)
// - 10) x 1e-6 / 0.0005 = 0.0722.
struct SettlingCase {
    int32_t classIndex;
    double diameter;   // [m]
    double dStar;      // dimensionless diameter
    double settling;   // [m/s]
    double turbulent;  // [m/s]
};

// Worked by hand: D = 2^-phi mm (floor 1e-6 m), D* = D x 16.1865^(1/3) / 1e-4,
// ws = (sqrt(D*^3 + 100) - 10) x 1e-6 / D, wN = sqrt(64.746 D / 3).
const SettlingCase SETTLING_CASES[] = {
    {1, 1e-6, 0.025296, 8.0932e-7, 0.0046456},            // phi 12.5 falls under the 1e-6 m floor
    {2, 1.381068e-6, 0.0349354, 1.543665e-6, 0.0054595},  // phi 9.5
    {10, 0.0005, 12.647975, 0.0721588, 0.1038797},        // phi 1
    {0, 0.001, 25.295949, 0.1176186, 0.1469081},          // phi 0, like class 11
    {11, 0.001, 25.295949, 0.1176186, 0.1469081},
    {14, 0.016, 404.73519, 0.5082801, 0.5876325},  // phi -4
    {15, 0.128, 3237.8815, 1.4393218, 1.6620758},  // phi -7
    {16, 0.032, 809.47038, 0.7193875, 0.8310379},  // beyond the table: phi 11 - index
    {-3, 0.001, 25.295949, 0.1176186, 0.1469081},  // negative index: phi 0
};

class GrainsizeSettling : public ::testing::TestWithParam<SettlingCase> {};

TEST_P(GrainsizeSettling, DiameterAndVelocitiesFollowTheClass) {
    const SettlingCase& c = GetParam();
    const Grainsize g(c.classIndex, 0.25, 2.65);
    // Tolerances are relative because the expected velocities alone run from about 8e-7 to 1.7;
    // the settling velocity is compared ten times more loosely than the rest.
    EXPECT_NEAR(g.diameter(), c.diameter, c.diameter * 1e-5);
    EXPECT_NEAR(g.dimensionlessDiameter(), c.dStar, c.dStar * 1e-5);
    EXPECT_NEAR(g.settlingVelocity(), c.settling, c.settling * 1e-4);
    EXPECT_NEAR(g.turbulentSettlingVelocity(), c.turbulent, c.turbulent * 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Classes, GrainsizeSettling, ::testing::ValuesIn(SETTLING_CASES),
                         [](const auto& info) {
                             const int32_t k = info.param.classIndex;
                             // GoogleTest names admit letters, digits and underscores, so -3
                             // becomes "minus3".
                             return (k < 0 ? "minus" : "class") + std::to_string(k < 0 ? -k : k);
                         });

TEST(Grainsize, KeepsFractionAndDensityOutOfThePhysics) {
    const Grainsize light(10, 0.0, 1.2);
    const Grainsize heavy(10, 0.4, 5.0);
    EXPECT_EQ(light.fraction(), 0.0);
    EXPECT_EQ(heavy.fraction(), 0.4);
    EXPECT_EQ(heavy.relativeDensity(), 5.0);
    // Exact equality is right here: both grains share class 10, and fraction and density must not
    // change a single bit.
    EXPECT_EQ(light.settlingVelocity(), heavy.settlingVelocity());
    EXPECT_EQ(light.turbulentSettlingVelocity(), heavy.turbulentSettlingVelocity());
}

TEST(Grainsize, CopyKeepsEveryField) {
    const Grainsize original(13, 0.12, 2.65);
    const Grainsize copy(original);
    EXPECT_EQ(copy.classIndex(), 13);
    EXPECT_EQ(copy.fraction(), 0.12);
    EXPECT_EQ(copy.diameter(), original.diameter());
    EXPECT_EQ(copy.dimensionlessDiameter(), original.dimensionlessDiameter());
    EXPECT_EQ(copy.settlingVelocity(), original.settlingVelocity());
    EXPECT_EQ(copy.turbulentSettlingVelocity(), original.turbulentSettlingVelocity());
}

}  // namespace
}  // namespace ravol
