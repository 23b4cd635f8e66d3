/*
 * Checks a three-byte deposit record, made of a packed facies byte, a thickness in hundredths of a
 * metre and an age byte, in memory, as text and through a binary write and read.
 */
#include "kernel/foundation/facies/DepositionUnit.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"

namespace ravol {
namespace {

TEST(DepositionUnitTest, ThreeBytesThicknessAndAge) {
    const DepositionUnit none;
    EXPECT_EQ(none._facies.raw(), 0);
    EXPECT_EQ(none._steps, 0);
    EXPECT_EQ(none.age_delta(), 0);
    const DepositionUnit unit(Facies(2), 25, 3);
    EXPECT_DOUBLE_EQ(unit.thickness(), 0.25);
    EXPECT_EQ(unit.age_delta(), 3);
    // One unit can hold at most 255 steps, so its thickness ends at 255 x 0.01 = 2.55 m.
    EXPECT_DOUBLE_EQ(DepositionUnit(Facies(1), DU_MAX_STEPS, 0).thickness(), 2.55);
}

TEST(DepositionUnitTest, Text) {
    EXPECT_EQ(DepositionUnit(Facies(2), 25, 3).to_string(), "PB / 0.25m / 3 it");
    EXPECT_EQ(DepositionUnit(Facies(8), 0, 255).to_string(), "OB / 0m / 255 it");
    EXPECT_EQ(DepositionUnit(Facies(13), 255, 0).to_string(), "PL / 2.55m / 0 it");
}

TEST(DepositionUnitTest, BinaryFormIsTheThreeBytesInFieldOrder) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    DepositionUnit(Facies(7, 4), 200, 17).write(writer);
    writer.flush();
    // Facies(7, 4) packs to 4 x 16 + 7 = 0x47, 200 is 0xC8 and 17 is 0x11.
    EXPECT_EQ(buffer.str(), std::string("\x47\xC8\x11", 3));

    BinaryReader reader(buffer);
    DepositionUnit unit;
    ASSERT_TRUE(unit.read(reader));
    EXPECT_EQ(unit._facies.raw(), 0x47);
    EXPECT_EQ(unit._steps, 200);
    EXPECT_EQ(unit.age_delta(), 17);
    // The first read used up the three bytes, so another must report failure.
    EXPECT_FALSE(unit.read(reader));
}

TEST(DepositionUnitTest, ShortInputFails) {
    std::stringstream buffer(std::string("\x22\x05", 2));
    BinaryReader reader(buffer);
    DepositionUnit unit;
    EXPECT_FALSE(unit.read(reader));
    // A failed read is not rolled back: bytes read before the input ran out stay in the unit.
    EXPECT_EQ(unit._facies.raw(), 0x22);
    EXPECT_EQ(unit._steps, 5);
}

}  // namespace
}  // namespace ravol
