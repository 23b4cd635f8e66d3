/*
 * Covers the elevation arithmetic of a vertical stack and the binary record and text dump of its
 * deposition and well forms. Two template helpers write a collection to bytes in memory and read
 * it back, and a third builds the head of a record by hand. The tests can therefore compare exact
 * bytes, make round trips, or feed in damaged records. A record is a 28-byte head, three doubles
 * and a 32-bit count, followed by that many units of fixed size.
 */
#include "kernel/foundation/geometry/VCollection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/DepositionUnitCollection.h"
#include "kernel/foundation/facies/WellUnitCollection.h"

namespace ravol {
namespace {

// Little-endian bytes of a record head, for crafted input.
std::string head(double zref, double zb, double zt, int32_t count) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    writer.writeF64(zref);
    writer.writeF64(zb);
    writer.writeF64(zt);
    writer.writeI32(count);
    // Anything the writer still holds has to reach the buffer before str() copies it.
    writer.flush();
    return buffer.str();
}

// There is no flush here, so the tests also rely on the bytes being in the buffer once the
// collection has been written and the writer checked.
template <class Collection>
std::string bytesOf(const Collection& collection) {
    std::stringstream buffer;
    BinaryWriter writer(buffer);
    collection.write(writer);
    EXPECT_TRUE(writer.good());
    return buffer.str();
}

// The result is handed back instead of being asserted, because the damaged records need a false.
template <class Collection>
bool readFrom(const std::string& bytes, Collection& collection) {
    std::stringstream buffer(bytes);
    BinaryReader reader(buffer);
    return collection.read(reader);
}

// The second argument counts steps of 0.01 m: 25 steps print as 0.25m in the dump. The third is
// the age added by the unit.
DepositionUnitCollection twoUnitStack() {
    DepositionUnitCollection stack(0.0);
    stack._units.emplace_back(Facies(2), 25, 0);
    stack._units.emplace_back(Facies(8), 10, 3);
    return stack;
}

TEST(VCollectionTest, ConstructionPutsBottomAndTopAtTheElevation) {
    const VCollection c(12.5);
    EXPECT_EQ(c._zb, 12.5);
    EXPECT_EQ(c._zt, 12.5);
    EXPECT_EQ(c._zref, 0.0);
    EXPECT_EQ(c._zflat, 0.0);
    EXPECT_EQ(c._zlimit, 1e30);
    EXPECT_EQ(c._location, Point2D(0, 0));
}

TEST(VCollectionTest, FlatteningShiftKeepsGeographicBottomAndTop) {
    VCollection c(0.0);
    c.setReferenceElevation(100);
    c._zb = 10;
    c._zt = 20;
    c.setUpperLimit(30);
    // The shift is taken off the stored bottom and top, 10 - 2 = 8 and 20 - 2 = 18. Adding the
    // reference and the shift again gives the same geographic heights as before, 8 + 100 + 2 =
    // 110.
    c.setFlatteningShift(2);
    EXPECT_EQ(c._zb, 8);
    EXPECT_EQ(c._zt, 18);
    EXPECT_EQ(c._zb + c._zref + c._zflat, 110);
    EXPECT_EQ(c._zt + c._zref + c._zflat, 120);
    // The upper limit is not moved by the shift, unlike bottom and top.
    EXPECT_EQ(c._zlimit, 30);
    // A new shift replaces the old one and does not add to it, so going back to 0 restores 10 and
    // 20.
    c.setFlatteningShift(0);
    EXPECT_EQ(c._zb, 10);
    EXPECT_EQ(c._zt, 20);
}

TEST(VCollectionTest, GeographicUpperLimit) {
    VCollection c(0.0);
    c.setReferenceElevation(100);
    c.setFlatteningShift(2);
    c.setUpperLimitGeo(150);
    // The limit is stored relative to the reference and the shift: 150 - 100 - 2 = 48.
    EXPECT_EQ(c._zlimit, 48);
}

TEST(VCollectionTest, EmptyStackWritesTheTwentyEightByteHead) {
    DepositionUnitCollection stack(-3.0);
    stack._zref = 250.0;
    stack._zt = 4.5;
    const std::string bytes = bytesOf(stack);
    EXPECT_EQ(bytes, head(250.0, -3.0, 4.5, 0));

    DepositionUnitCollection back(0.0);
    // A leftover unit shows that reading replaces the content and does not append to it.
    back._units.emplace_back();
    ASSERT_TRUE(readFrom(bytes, back));
    EXPECT_EQ(back._zref, 250.0);
    EXPECT_EQ(back._zb, -3.0);
    EXPECT_EQ(back._zt, 4.5);
    EXPECT_TRUE(back._units.empty());
}

TEST(VCollectionTest, DepositionStackRoundTrips) {
    DepositionUnitCollection stack = twoUnitStack();
    stack._zref = 12.0;
    stack._zt = 0.35;
    stack._zflat = 7.0;  // not part of the record
    const std::string bytes = bytesOf(stack);
    ASSERT_EQ(bytes.size(), 28u + 2 * 3);
    // Each unit takes three bytes: facies, steps, age. 0x19 is 25 steps and 0x0A is 10, and the
    // low four bits of the facies bytes hold 2 and 8. The length of 6 is needed because the zero
    // age byte would otherwise end the string early.
    EXPECT_EQ(bytes.substr(28), std::string("\xA2\x19\x00\x38\x0A\x03", 6));

    DepositionUnitCollection back(0.0);
    ASSERT_TRUE(readFrom(bytes, back));
    EXPECT_EQ(back._zref, 12.0);
    EXPECT_EQ(back._zt, 0.35);
    EXPECT_EQ(back._zflat, 0.0);
    ASSERT_EQ(back._units.size(), 2u);
    EXPECT_EQ(back._units[1]._facies.raw(), 0x38);
    EXPECT_EQ(back._units[1]._steps, 10);
    EXPECT_EQ(back._units[1].age_delta(), 3);
    EXPECT_EQ(back.toString(), stack.toString());
}

TEST(VCollectionTest, WellStackRoundTripsWithThirteenByteUnits) {
    WellUnitCollection well(5.0);
    well._zref = -20.0;
    well._units.emplace_back(Facies(2), 0.5, -1);
    well._units.emplace_back(Facies(8, 2), 1.25, 340);
    const std::string bytes = bytesOf(well);
    // A well unit takes 1 byte of facies, 8 of thickness and 4 of age.
    ASSERT_EQ(bytes.size(), 28u + 2 * 13);
    // The second unit: facies byte, then the thickness, then the age.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28 + 13]), 0x28);
    double thickness = 0;
    std::memcpy(&thickness, bytes.data() + 28 + 13 + 1, 8);  // the test machine is little-endian
    EXPECT_EQ(thickness, 1.25);
    // The age follows the facies byte and the thickness, 1 + 8 = 9 bytes into the unit. Low byte
    // first, 0x54 + 0x01 * 256 = 84 + 256 = 340.
    EXPECT_EQ(bytes.substr(28 + 13 + 9), std::string("\x54\x01\x00\x00", 4));

    WellUnitCollection back(0.0);
    ASSERT_TRUE(readFrom(bytes, back));
    EXPECT_EQ(back._zref, -20.0);
    EXPECT_EQ(back._zb, 5.0);
    ASSERT_EQ(back._units.size(), 2u);
    EXPECT_EQ(back._units[0]._thickness, 0.5);
    EXPECT_EQ(back._units[0]._age, -1);
    EXPECT_EQ(back._units[1]._facies.raw(), 0x28);
    EXPECT_EQ(back._units[1]._age, 340);
}

TEST(VCollectionTest, DamagedRecordsFailWithoutAllocating) {
    // Two deposition units of three bytes each. The same bytes cannot fill even one 13-byte well
    // unit, so the cases with a positive count fail for both collections.
    const std::string twoUnits = std::string("\x22\x05\x01\x22\x06\x02", 6);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty input", ""},
        {"head cut in the elevations", head(1, 2, 3, 0).substr(0, 20)},
        {"head cut in the count", head(1, 2, 3, 0).substr(0, 26)},
        {"negative count", head(1, 2, 3, -1) + twoUnits},
        {"count above the bytes left", head(1, 2, 3, 5) + twoUnits},
        {"huge count", head(1, 2, 3, 0x7FFFFFFF) + twoUnits},
        {"count above the sane maximum", head(1, 2, 3, VCollection::MAX_UNITS + 1)},
        {"last unit cut", head(1, 2, 3, 2) + twoUnits.substr(0, 5)},
    };
    for (const auto& c : cases) {
        DepositionUnitCollection stack(0.0);
        // The stack starts with a unit so that a failed read has to empty it, even when the input
        // ends inside the head.
        stack._units.emplace_back();
        EXPECT_FALSE(readFrom(c.bytes, stack)) << c.what;
        EXPECT_TRUE(stack._units.empty()) << c.what;
        // Space reserved from the declared count would show up here, for instance with the count
        // of 0x7FFFFFFF.
        EXPECT_LE(stack._units.capacity(), 2u) << c.what;

        WellUnitCollection well(0.0);
        EXPECT_FALSE(readFrom(c.bytes, well)) << c.what;
        EXPECT_TRUE(well._units.empty()) << c.what;
    }
}

TEST(VCollectionTest, ARecordInsideALongerFileReadsOnlyItsUnits) {
    DepositionUnitCollection stack = twoUnitStack();
    // The reader must stop after the counted units and leave the four extra bytes for whatever
    // follows in the file.
    const std::string bytes = bytesOf(stack) + "tail";
    std::stringstream buffer(bytes);
    BinaryReader reader(buffer);
    DepositionUnitCollection back(0.0);
    ASSERT_TRUE(back.read(reader));
    EXPECT_EQ(back._units.size(), 2u);
    EXPECT_EQ(reader.remaining(), 4u);
}

TEST(VCollectionTest, StackDumpFromTheBottom) {
    EXPECT_EQ(twoUnitStack().toString(),
              "0m - 0.25m [0 it]: PB / 0.25m / 0 it\n0.25m - 0.35m [3 it]: OB / 0.1m / 3 it\n");
    EXPECT_EQ(DepositionUnitCollection(4.0).toString(), "");

    // Ages count from the bottom unit: the bottom unit's own delta is left out.
    DepositionUnitCollection stack(-1.0);
    // 100 steps lift the bottom from -1m to 0m. The age of 9 is shown at the end of this unit's
    // own line but does not enter the running age.
    stack._units.emplace_back(Facies(1), 100, 9);
    stack._units.emplace_back(Facies(12), 0, 255);
    // The running age is 255 + 45 = 300, more than the single byte of a unit's age can hold, so
    // the sum needs a wider type. The unit of 0 steps before it still gets a line of its own.
    stack._units.emplace_back(Facies(12), 5, 45);
    EXPECT_EQ(stack.toString(),
              "-1m - 0m [0 it]: CL / 1m / 9 it\n"
              "0m - 0m [255 it]: DR / 0m / 255 it\n"
              "0m - 0.05m [300 it]: DR / 0.05m / 45 it\n");
}

TEST(VCollectionTest, WellUnitText) {
    EXPECT_EQ(WellUnit(Facies(2), 1.25, 340).toString(), "PB / 1.25m / 340 it");
    EXPECT_EQ(WellUnit().toString(), "UDF / 0m / 0 it");
}

TEST(VCollectionTest, CopiesCarryLocationsElevationsAndUnits) {
    DepositionUnitCollection stack = twoUnitStack();
    stack._location = Point2D(1, 2);
    stack._location_geo = Point2D(1000, 2000);
    stack.setUpperLimit(9);
    DepositionUnitCollection copy(0.0);
    // Assignment has to carry the location and limit along with the units, as the target has none
    // of them set.
    copy = stack;
    EXPECT_EQ(copy._location_geo, Point2D(1000, 2000));
    EXPECT_EQ(copy._zlimit, 9);
    EXPECT_EQ(copy._units.size(), 2u);
}

}  // namespace
}  // namespace ravol
