/*
 * Checks how an Attribute keeps its value within bounds and, where a period is set, wraps it.
 * Construction checks its arguments, normalizes the value and stores the result as the initial one
 * too. Later changes come through a step, which normalizes, or through a direct write to the value
 * or a read from text, which leave it as it is until normalize is called.
 */
#include "kernel/foundation/base/Attribute.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "InvariantFailure.h"

namespace ravol {
namespace {

const std::string ATTRIBUTE_PATH = "include/kernel/foundation/base/Attribute.h";

TEST(AttributeTest, ConstructionRefusesAZeroIncrementAndAPeriodWiderThanTheBounds) {
    // Only the start of the failure text is compared: rfind with position 0 gives 0 just when the
    // text begins with the expected prefix.
    EXPECT_EQ(test::failureOf([] {
                  Attribute<double>(0, 0, 0, 1, 0);
              }).rfind(test::invariantPrefix("in_increment > 0", ATTRIBUTE_PATH), 0),
              0u);
    // The bounds 0 to 359 are one short of the period: 0 + 360 is above 359, so the construction
    // is refused.
    EXPECT_EQ(test::failureOf([] { Attribute<double>(0, 5, 0, 359, 360); })
                  .rfind(test::invariantPrefix("in_upper_boundary >= (in_lower_boundary + in_period)",
                                               ATTRIBUTE_PATH),
                         0),
              0u);
    EXPECT_EQ(test::failureOf([] {
                  Attribute<int>(0, -1, 0, 1, 0);
              }).rfind(test::invariantPrefix("in_increment > 0", ATTRIBUTE_PATH), 0),
              0u);
}

struct ConstructionCase {
    double initial, increment, lower, upper, period;
    double value, period_stored;
};

TEST(AttributeTest, ConstructionNormalizesAndKeepsTheNormalizedValueAsInitial) {
    const ConstructionCase cases[] = {
        {5, 1, 0, 3, 0, 3, 0},          // clamped to the upper bound
        {0, 1, 0, -1, 0, -1, 0},        // an axis without node: the lower clamp comes first
        {500, 1, 0, 1000, -1, 500, 0},  // a negative period never wraps
        {365, 5, 0, 360, 360, 5, 360},   {-5, 5, 0, 360, 360, 355, 360}, {360, 5, 0, 360, 360, 360, 360},
        {720, 5, 0, 360, 360, 360, 360}, {-360, 5, 0, 360, 360, 0, 360}, {1080, 5, 0, 360, 360, 360, 360},
    };
    for (const ConstructionCase& c : cases) {
        const Attribute<double> a(c.initial, c.increment, c.lower, c.upper, c.period);
        EXPECT_EQ(a._value, c.value) << c.initial;
        EXPECT_EQ(a._initial, c.value) << c.initial;
        // A negative period is stored as 0, which means no wrapping.
        EXPECT_EQ(a._period, c.period_stored) << c.initial;
    }
    // The order of the clamps decides this case. 0 is not below the lower bound 0, then the upper
    // bound takes it to -1; the other way round it would end at 0.
    const Attribute<int> axis(0, 1, 0, -1, 0);
    EXPECT_EQ(axis._value, -1);
    EXPECT_EQ(axis._initial, -1);
}

TEST(AttributeTest, ValuesThatAreHugeOrNotFiniteEndAtOnce) {
    // The time limit guards against a wrap that takes off one period per turn: 1e30 - 360 is 1e30
    // again in a double, so such a loop would not end.
    const auto start = std::chrono::steady_clock::now();
    Attribute<double> angle(0, 5, 0, 360, 360);
    for (double v : {1e30, -1e30, 1e308, -1e308}) {
        angle._value = v;
        angle.normalize();
        EXPECT_GE(angle._value, 0.0) << v;
        EXPECT_LE(angle._value, 360.0) << v;
    }
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        angle._value = v;
        angle.normalize();
        EXPECT_EQ(angle._value, 0.0) << v;
    }
    // Without a period infinity still goes to the lower bound, not to the upper one that a plain
    // clamp would give.
    Attribute<double> range(0, 1, -10, 10, 0);
    range._value = std::numeric_limits<double>::infinity();
    range.normalize();
    EXPECT_EQ(range._value, -10.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(AttributeTest, IntegerWrapTruncatesTheQuotients) {
    // Quotients truncated toward zero: 365 over 360 is 1, not above 1, so nothing is taken off;
    // -1 over 360 is 0, not below 0, so nothing is added and the lower bound takes it.
    Attribute<int> a(0, 1, 0, 1000, 360);
    // One period at most is moved: 1000 over 360 is 2, so 360 is taken off and 640 stays. -700
    // over 360 is -1, adding 360 leaves -340, and the lower bound makes it 0.
    const int cases[][2] = {{365, 365}, {720, 360}, {1000, 640}, {-1, 0}, {-360, 0}, {-361, 0}, {-700, 0}};
    for (const auto& c : cases) {
        a._value = c[0];
        a.normalize();
        EXPECT_EQ(a._value, c[1]) << c[0];
    }
}

TEST(AttributeTest, StepAddsOneIncrementAtATimeThenWraps) {
    Attribute<double> angle(0, 5, 0, 360, 360);
    // From 0 two steps of -5 give -10, which wraps to 350. Three steps up then reach 365, which
    // wraps to 5.
    angle.step(-2);
    EXPECT_EQ(angle._value, 350.0);
    angle.step(3);
    EXPECT_EQ(angle._value, 5.0);
    angle.step(0);
    EXPECT_EQ(angle._value, 5.0);
    Attribute<double> exaggeration(20, 1, 1, 10000, 0);
    exaggeration.step(-100);
    EXPECT_EQ(exaggeration._value, 1.0);
    Attribute<double> tenth(0, 0.1, 0, 10, 0);
    tenth.step(3);
    EXPECT_EQ(tenth._value, 0.1 + 0.1 + 0.1);  // not 3 x 0.1
}

TEST(AttributeTest, TextFormReadsBackTheSameDoubles) {
    Attribute<double> a(0.3, 0.1, 0, 1, 0);
    // The fields stand in the order initial, value, increment, lower, upper, period.
    EXPECT_EQ(a.to_string(), "0.3 0.3 0.1 0 1 0");
    Attribute<double> back(0, 1, 0, 1, 0);
    EXPECT_TRUE(back.from_string(a.to_string()));
    EXPECT_EQ(back._value, 0.3);
    a._value = 1.0 / 3.0;
    back.from_string(a.to_string());
    EXPECT_EQ(back._value, 1.0 / 3.0);
    EXPECT_EQ(Attribute<double>(1e30, 1, 0, 2e30, 0).to_string(), "1e+30 1e+30 1 0 2e+30 0");
    Attribute<int> section(0, 1, 0, 9, 0);
    section._value = 4;
    EXPECT_EQ(section.to_string(), "0 4 1 0 9 0");
}

TEST(AttributeTest, FromStringKeepsTheFieldsMissingAtTheEndAndNormalizesNothing) {
    Attribute<double> a(5, 1, 0, 10, 0);
    // The value 50 is kept although the upper bound is 10; a caller that needs it in range has to
    // normalize afterwards.
    EXPECT_TRUE(a.from_string("1 50"));
    EXPECT_EQ(a._initial, 1.0);
    EXPECT_EQ(a._value, 50.0);
    EXPECT_EQ(a._increment, 1.0);
    EXPECT_EQ(a._upper, 10.0);
    // Tabs, line ends and repeated blanks separate alike, and the 8 and 9 after the sixth field
    // are ignored.
    EXPECT_TRUE(a.from_string("\t2\n3  4 5 6 7 8 9"));
    EXPECT_EQ(a.to_string(), "2 3 4 5 6 7");
    // Reading stops at the first field that is no number. Nothing is changed then, yet the call
    // returns true.
    EXPECT_TRUE(a.from_string("x 1 2"));
    EXPECT_EQ(a.to_string(), "2 3 4 5 6 7");
}

}  // namespace
}  // namespace ravol
