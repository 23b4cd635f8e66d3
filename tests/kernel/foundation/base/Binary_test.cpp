#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/KernelException.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ravol {
namespace {

TEST(BinaryTest, RoundTripIsLittleEndianFieldByField) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    writer.writeU8(0xAB);
    writer.writeI32(-2);
    writer.writeU32(0x01020304u);
    writer.writeF64(0.5);
    writer.writeString("well-1");
    ASSERT_TRUE(writer.good());

    const std::string bytes = buffer.str();
    ASSERT_EQ(bytes.size(), 1u + 4 + 4 + 8 + 4 + 6);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);  // -2, low byte first
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(bytes[16]), 0x3F);  // 0.5: sign and exponent in the last byte

    BinaryReader reader(buffer);
    EXPECT_EQ(reader.remaining(), bytes.size());
    uint8_t u8 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    double f64 = 0;
    std::string text;
    ASSERT_TRUE(reader.readU8(u8) && reader.readI32(i32) && reader.readU32(u32) && reader.readF64(f64) &&
                reader.readString(text));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(f64, 0.5);
    EXPECT_EQ(text, "well-1");
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(BinaryTest, TruncatedInputFailsAndStaysFailed) {
    std::stringstream buffer(std::string("\x01\x02\x03", 3));
    BinaryReader reader(buffer);
    int32_t value = 0;
    EXPECT_FALSE(reader.readI32(value));
    uint8_t byte = 0;
    EXPECT_FALSE(reader.readU8(byte));
    EXPECT_FALSE(reader.good());
}

TEST(BinaryTest, CraftedCountsAreRefusedBeforeAllocation) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    writer.writeU32(0xFFFFFFF0u);  // a string length far beyond the file
    BinaryReader reader(buffer);
    std::string text;
    EXPECT_FALSE(reader.readString(text));

    std::stringstream small(std::string(12, '\0'));
    BinaryReader counts(small);
    EXPECT_TRUE(counts.fits(3, 4, 100));
    EXPECT_FALSE(counts.fits(4, 4, 100));
    EXPECT_FALSE(counts.fits(3, 4, 2));
}

TEST(KernelExceptionTest, InvariantTextNamesExpressionAndSource) {
    try {
        const int nx = 0;
        RAVOL_CHECK(nx > 0);
        FAIL() << "no exception";
    } catch (const KernelException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("nx > 0 failed at [tests/kernel/foundation/base/Binary_test.cpp, line: ", 0), 0u)
            << text;
        EXPECT_EQ(text.back(), ']');
    }
}

}  // namespace
}  // namespace ravol
