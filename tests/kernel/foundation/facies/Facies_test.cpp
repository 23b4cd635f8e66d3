/*
 * Tests a facies value packed into one byte, with the code in the low four bits and the grain
 * class in the high four. Constructors validate both parts against the registry and the class
 * limit, while set_raw stores any byte. Grain sizes convert to classes and back in sixteenths, and
 * names come from FaciesRegistry through the code.
 */
#include "kernel/foundation/facies/Facies.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "kernel/foundation/base/InvariantFailure.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {
namespace {

void expectInvariant(const std::function<void()>& make, const std::string& expression) {
    EXPECT_EQ(test::failureOf(make).rfind(
                  test::invariantPrefix(expression, "src/kernel/foundation/facies/Facies.cpp"), 0),
              0u)
        << expression;
}

TEST(FaciesTest, DefaultIsUndefinedByteZero) {
    const Facies f;
    EXPECT_EQ(f.raw(), 0);
    EXPECT_EQ(f.code(), 0);
    EXPECT_EQ(f.grain_class(), 0);
    EXPECT_EQ(f.info()._abbrev, "UDF");
}

TEST(FaciesTest, CodeAloneTakesTheDefaultGrainClass) {
    const Facies pelagic(13);
    EXPECT_EQ(pelagic.code(), 13);
    EXPECT_EQ(pelagic.grain_class(), 1);
    // The default class 1 comes from the registry record, so the byte is 1 x 16 + 13 = 29.
    EXPECT_EQ(pelagic.raw(), 29);
    EXPECT_EQ(Facies(1).grain_class(), 13);
    EXPECT_EQ(Facies(8).grain_class(), 3);
}

TEST(FaciesTest, ExplicitClassIsPackedInTheHighBits) {
    EXPECT_EQ(Facies(1, 14).raw(), 225);
    EXPECT_EQ(Facies(0, 0).raw(), 0);
    EXPECT_EQ(Facies(7, 3).raw(), 3 * 16 + 7);
}

TEST(FaciesTest, ConstructorsRefuseUnknownCodesAndClassesAboveTheMassBalance) {
    expectInvariant([] { Facies f(14); }, "family < number_of_facies()");
    expectInvariant([] { Facies f(255); }, "family < number_of_facies()");
    // Class 15 would fit in four bits but the constructor refuses it; set_grain_size and set_raw
    // can still produce it.
    expectInvariant([] { Facies f(1, 15); }, "gr < MD_NB_CLASS_GR");
    // The code is checked before the class.
    expectInvariant([] { Facies f(14, 20); }, "family < number_of_facies()");
}

TEST(FaciesTest, EqualityComparesCodesOnly) {
    // The grain class takes no part in equality, so compare raw() when the whole byte matters.
    EXPECT_EQ(Facies(2, 3), Facies(2, 9));
    EXPECT_NE(Facies(2, 3), Facies(3, 3));
}

TEST(FaciesTest, RawAccessKeepsTheWholeByte) {
    Facies f;
    f.set_raw(45);
    EXPECT_EQ(f.code(), 13);
    EXPECT_EQ(f.grain_class(), 2);
    f.set_raw(0x1FF);  // only the low byte is kept
    EXPECT_EQ(f.raw(), 255);
    EXPECT_EQ(Facies::code_of(45), 13);
    // The low four bits of -1 are all set, which gives 15.
    EXPECT_EQ(Facies::code_of(-1), 15);
}

TEST(FaciesTest, SetGrainSizeKeepsTheCode) {
    const struct {
        double size;
        // Class c stands for size (c + 1) / 16, and a size between two classes takes the upper
        // one: 0.2 lies between 3/16 and 4/16 and becomes class 3. Sizes outside the range are
        // clamped to 0 or 15.
        int grainClass;
    } cases[] = {{1.0, 15}, {3.0, 15}, {0.0, 0}, {0.0625, 0}, {0.5, 7}, {-2.0, 0}, {0.2, 3}};
    for (const auto& c : cases) {
        Facies f(2, 5);
        f.set_grain_size(c.size);
        EXPECT_EQ(f.grain_class(), c.grainClass) << c.size;
        EXPECT_EQ(f.code(), 2) << c.size;
    }
}

TEST(FaciesTest, NotANumberFallsToTheSmallestClass) {
    // NaN compares false with everything, so it needs a defined result before any conversion to an
    // integer.
    EXPECT_EQ(Facies::size_to_grain_class(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Facies::size_to_grain_class(std::numeric_limits<double>::infinity()), 15);
}

TEST(FaciesTest, GrainSizesOfClasses) {
    // Classes above 15 are clamped, so 20 gives the size of class 15.
    EXPECT_DOUBLE_EQ(Facies::grain_class_to_size(20), 1.0);
    EXPECT_DOUBLE_EQ(Facies::grain_class_to_size(0), 0.0625);
    EXPECT_DOUBLE_EQ(Facies::grain_class_to_size(7), 0.5);
    EXPECT_DOUBLE_EQ(Facies::grain_class_to_size(256 + 3), 0.25);  // taken as a byte
    Facies f(2);
    f.set_grain_size(1.0);
    EXPECT_DOUBLE_EQ(f.grain_size(), 1.0);
    // Each class must survive the trip through its size, or storing a size that was read back
    // would shift the grain class.
    for (int c = 0; c <= 15; ++c) EXPECT_EQ(Facies::size_to_grain_class(Facies::grain_class_to_size(c)), c);
}

TEST(FaciesTest, InfoAndPrintUseTheRegistry) {
    EXPECT_EQ(Facies(6).info()._name, "Crevasse Splay II");
    EXPECT_EQ(Facies::info_of_code(45)._abbrev, "PL");
    EXPECT_EQ(Facies::info_of_code(14)._abbrev, "UDF");
    std::ostringstream out;
    Facies(5).print(out);
    Facies().print(out);
    // Each print ends with a space, so consecutive values form a separated list.
    EXPECT_EQ(out.str(), "CCh UDF ");
}

TEST(FaciesTest, FaciesGroups) {
    std::string sand, channelized;
    for (int code = 0; code < 16; ++code) {
        sand += Facies::isSandCode(static_cast<uint8_t>(code)) ? '1' : '0';
        channelized += Facies::isChannelizedCode(static_cast<uint8_t>(code)) ? '1' : '0';
    }
    // The character position is the code: codes 1 to 4 are sand, and 1 to 3 with 9 and 10 are
    // channelized. Codes 14 and 15, which have no record, are in neither group.
    EXPECT_EQ(sand, "0111100000000000");
    EXPECT_EQ(channelized, "0111000001100000");
}

}  // namespace
}  // namespace ravol
