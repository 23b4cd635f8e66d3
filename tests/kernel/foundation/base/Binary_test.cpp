/*
 * Checks that BinaryWriter and BinaryReader agree on one byte layout and that bad input makes the
 * reader fail instead of returning data. Fields are written to a string stream, looked at as bytes
 * and read back in the same order, since nothing in the stream marks their types. Both sides work
 * through a buffer of the same size, so the tests also place data across its edges and check where
 * the stream stands when the reader is gone. The last test covers the text of a failed invariant.
 */
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/KernelException.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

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
    // A string is a length of 4 bytes and then its characters without a terminator. The fields
    // therefore start at 0, 1, 5, 9 and 17, which gives the offsets checked below.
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
    // One byte would still be there, but a failed read is final and later reads are refused.
    EXPECT_FALSE(reader.readU8(byte));
    EXPECT_FALSE(reader.good());
}

TEST(BinaryTest, CraftedCountsAreRefusedBeforeAllocation) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    writer.writeU32(0xFFFFFFF0u);  // a string length far beyond the file
    // The writer is still alive, so its buffered bytes have to be pushed to the stream before the
    // reader looks at it.
    writer.flush();
    BinaryReader reader(buffer);
    std::string text;
    EXPECT_FALSE(reader.readString(text));

    std::stringstream small(std::string(12, '\0'));
    BinaryReader counts(small);
    // Three items of 4 bytes fill the 12 bytes exactly and fit. Four would need 16, and in the
    // last call the count of 3 is above the limit of 2 although the bytes are there.
    EXPECT_TRUE(counts.fits(3, 4, 100));
    EXPECT_FALSE(counts.fits(4, 4, 100));
    EXPECT_FALSE(counts.fits(3, 4, 2));
}

// Fields and runs that straddle the writer's buffer and the reader's window, and a run longer than
// both, come back unchanged; the bytes on the stream are the fields in order.
TEST(BinaryTest, LargeInputCrossesBufferAndWindowBoundaries) {
    const size_t window = BinaryReader::WINDOW_BYTES;
    ASSERT_EQ(window, BinaryWriter::BUFFER_BYTES);
    // Three bytes are left free in the first buffer, so the 8-byte double that follows is split
    // into 3 and 5 bytes.
    std::vector<uint8_t> nearlyFull(window - 3);
    std::vector<uint8_t> longRun(2 * window + 5);
    // k * 7 alone repeats every 256 bytes; the added k / 251 breaks that rhythm, so a piece put
    // back at a wrong place shows up.
    for (size_t k = 0; k < longRun.size(); ++k) longRun[k] = static_cast<uint8_t>(k * 7 + k / 251);
    for (size_t k = 0; k < nearlyFull.size(); ++k) nearlyFull[k] = static_cast<uint8_t>(k % 13);
    std::stringstream buffer;
    {
        // The end of the block destroys the writer, which puts the rest of its buffer on the
        // stream before the bytes are taken.
        BinaryWriter writer(buffer);
        writer.writeBytes(nearlyFull.data(), nearlyFull.size());
        writer.writeF64(-1.25);  // across the first boundary
        writer.writeI32(-7);
        writer.writeBytes(longRun.data(), longRun.size());
        writer.writeU64(0x0102030405060708u);
    }
    const std::string bytes = buffer.str();
    ASSERT_EQ(bytes.size(), nearlyFull.size() + 8 + 4 + longRun.size() + 8);
    // The double starts at window - 3 and its high byte is 7 further on. The last field starts at
    // window - 3 + 8 + 4 + the long run, which is the window + 9 used next.
    EXPECT_EQ(static_cast<unsigned char>(bytes[window - 3 + 7]), 0xBF);  // -1.25: sign and exponent
    EXPECT_EQ(static_cast<unsigned char>(bytes[window + 9 + longRun.size()]), 0x08);

    BinaryReader reader(buffer);
    std::vector<uint8_t> first(nearlyFull.size());
    std::vector<uint8_t> run(longRun.size());
    double real = 0;
    int32_t integer = 0;
    uint64_t last = 0;
    ASSERT_TRUE(reader.readBytes(first.data(), first.size()) && reader.readF64(real) &&
                reader.readI32(integer) && reader.readBytes(run.data(), run.size()) && reader.readU64(last));
    EXPECT_EQ(first, nearlyFull);
    EXPECT_EQ(real, -1.25);
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(run, longRun);
    EXPECT_EQ(last, 0x0102030405060708u);
    EXPECT_EQ(reader.remaining(), 0u);
    uint8_t past = 0;
    EXPECT_FALSE(reader.readU8(past));
}

// The reader parses from a window filled ahead; when it goes, the stream continues right after the
// last byte it consumed, so that a caller can go on with the stream.
TEST(BinaryTest, TheStreamResumesAfterTheLastByteConsumed) {
    std::stringstream buffer(std::string("\x01\x00\x00\x00tail", 8));
    {
        // The window can take in all 8 bytes although 4 are consumed, so the destructor has to set
        // the stream back to the first byte of the tail.
        BinaryReader reader(buffer);
        int32_t value = 0;
        ASSERT_TRUE(reader.readI32(value));
        EXPECT_EQ(value, 1);
    }
    std::string rest;
    buffer >> rest;
    EXPECT_EQ(rest, "tail");
}

TEST(KernelExceptionTest, InvariantTextNamesExpressionAndSource) {
    try {
        const int nx = 0;
        RAVOL_CHECK(nx > 0);
        FAIL() << "no exception";
    } catch (const KernelException& e) {
        const std::string text = e.what();
        // The comparison stops before the line number, so lines can be added above without
        // breaking the test; the closing bracket is checked separately.
        EXPECT_EQ(text.rfind("nx > 0 failed at [tests/kernel/foundation/base/Binary_test.cpp, line: ", 0), 0u)
            << text;
        EXPECT_EQ(text.back(), ']');
    }
}

}  // namespace
}  // namespace ravol
