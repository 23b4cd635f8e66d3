/*
 * Pins the binary form in which a well and its children are saved and reloaded. A file is a record
 * count followed by the main well's record and those of its children. Expected bytes and faulty
 * inputs are put together by hand, so a change of layout shows even if writer and reader change
 * alike. The active brick is stored by its bottom elevation, and the reader has to find its index
 * again.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "WellTestSupport.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/wells/Well.h"

namespace ravol::test {
namespace {

// A tiny well: "W", one PB brick of 2 m (age 7) from zb 0, reference elevation 100, local (1, 2),
// world (3, 4), active level 0.5, surface 0.75, wet.
std::unique_ptr<Well> tinyWell(WellWorld& world) {
    auto well = std::make_unique<Well>(&world.parameters, &world.tracer, nullptr);
    well->_units.emplace_back(Facies(PB), 2.0, 7);
    well->setBottomTop(0, 2);
    well->setReferenceElevation(100);
    well->setName("W");
    well->initialize(Point2D(3, 4), Point2D(1, 2));
    DepositionSet column;
    fillColumn(column, {{PB, 0.75}});
    well->onErosion(0.75, 0, column);  // dry: the surface is 0.75, the active level follows it
    // Must follow the erosion, which pulls the level of a dry well to 0.75. For the same reason
    // the well turns wet last.
    well->moveActiveLevel(0.5);
    well->setWet(true);
    return well;
}

// The positions, the surface 0.75, the reference elevation 100 and the age 7 are fixed to the
// values of tinyWell, so that the bytes can be compared with its output. botab is the bottom of
// the active brick.
void writeRecord(BinaryWriter& w, const std::string& name, double al, double botab, uint8_t wet,
                 const std::vector<std::pair<uint8_t, double>>& bricks, double zb = 0) {
    w.writeI32(static_cast<int32_t>(name.size()));
    w.writeBytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    for (double v : {1.0, 2.0, 3.0, 4.0, al, botab, 0.75}) w.writeF64(v);
    w.writeU8(wet);
    w.writeF64(100);
    w.writeF64(zb);
    double top = zb;
    for (const auto& b : bricks) top += b.second;
    w.writeF64(top);
    w.writeI32(static_cast<int32_t>(bricks.size()));
    for (const auto& b : bricks) {
        // A brick takes 13 bytes: one for the raw facies, eight for the thickness and four for the
        // age.
        w.writeU8(static_cast<uint8_t>(Facies(b.first).raw()));
        w.writeF64(b.second);
        w.writeI32(7);
    }
}

TEST(WellStateFileTest, TinyWellHasTheExactLayout) {
    WellWorld world;
    auto well = tinyWell(world);
    std::stringstream out;
    well->writeBinary(out);

    std::stringstream expected;
    BinaryWriter w(expected);
    w.writeI32(1);
    writeRecord(w, "W", 0.5, 0.0, 1, {{PB, 2.0}});
    w.flush();
    // Record count, name length, name, seven doubles, wet flag, then 28 bytes for three doubles
    // and the brick count, and 13 for the brick: 107 in all.
    EXPECT_EQ(out.str().size(), 4u + 4 + 1 + 7 * 8 + 1 + 28 + 13);
    EXPECT_EQ(out.str(), expected.str());
}

TEST(WellStateFileTest, RoundTripKeepsChildrenAndFindsTheActiveBrick) {
    WellWorld world;
    auto main = world.well({{PB, 1}, {OB, 2}, {PB, 1}});
    main->moveActiveLevel(2);
    main->addChild(world.well({{OB, 1}}, 0, 4, 100, main.get()));
    main->addChild(world.well({{PB, 1}, {LV, 1}}, 3, 4, 100, main.get()));
    // Level 5 is above this child's top, and the level read back is that top, 1.
    main->children()[0]->moveActiveLevel(5);  // completely honoured
    std::stringstream file;
    main->writeBinary(file);
    // The count is 3, the main well plus two children, low byte first. The explicit length keeps
    // the zero bytes, at which a plain C string would end.
    EXPECT_EQ(file.str().substr(0, 4), std::string("\x03\x00\x00\x00", 4));

    Well loaded(&world.parameters, &world.tracer, nullptr);
    ASSERT_TRUE(loaded.readBinary(file));
    EXPECT_EQ(loaded.name(), "W1");
    EXPECT_EQ(loaded.activeBrickIndex(), 1);
    EXPECT_EQ(loaded.activeLevel(), 2.0);
    EXPECT_EQ(loaded.activeBrickTop(), 3.0);
    ASSERT_EQ(loaded.children().size(), 2u);
    // The parent is not the saved object but the one being loaded.
    EXPECT_EQ(loaded.children()[0]->parent(), &loaded);
    EXPECT_TRUE(loaded.children()[0]->isHonored());
    EXPECT_EQ(loaded.children()[0]->activeLevel(), 1.0);
    EXPECT_EQ(loaded.children()[1]->activeBrickIndex(), 0);
    EXPECT_EQ(loaded.children()[1]->bottom(), 3.0);
    EXPECT_TRUE(world.sink.contains("Loading well W1 al : 2 / ab #1 [1,3] :OB"));
}

TEST(WellStateFileTest, StoredBottomMatchingNoBrickReloadsHonouredSilently) {
    WellWorld world;
    std::stringstream file;
    BinaryWriter w(file);
    w.writeI32(1);
    // The bricks start at 0 and 1, so the stored bottom 0.3 fits neither. The index then becomes
    // 2, one past the last brick, and the brick top becomes the well top, 2.
    writeRecord(w, "W", 0.5, 0.3, 0, {{PB, 1}, {OB, 1}});
    w.flush();
    Well well(&world.parameters, &world.tracer, nullptr);
    world.sink.clear();
    ASSERT_TRUE(well.readBinary(file));
    EXPECT_TRUE(well.isHonored());
    EXPECT_EQ(well.activeBrickIndex(), 2);
    EXPECT_EQ(well.activeBrickTop(), 2.0);
    EXPECT_FALSE(world.sink.contains("ERROR"));
}

TEST(WellStateFileTest, ActiveLevelOutsideItsBrickFailsWithAMessage) {
    WellWorld world;
    std::stringstream file;
    BinaryWriter w(file);
    w.writeI32(1);
    // The stored bottom 0 picks the brick from 0 to 1, and level 1.5 lies outside it. Unlike a
    // bottom that fits no brick, this makes the reading fail.
    writeRecord(w, "W", 1.5, 0.0, 0, {{PB, 1}, {OB, 1}});
    w.flush();
    Well well(&world.parameters, &world.tracer, nullptr);
    EXPECT_FALSE(well.readBinary(file));
    EXPECT_TRUE(world.sink.logged(
        ERROR, "Well W: well::binary_input_well(): active level 1.5 out of active brick [0,1]"));
}

TEST(WellStateFileTest, FileEndingOnARecordBoundaryKeepsTheRecordsRead) {
    WellWorld world;
    std::stringstream file;
    BinaryWriter w(file);
    // Three records are announced and two follow. The end of the data falls exactly between
    // records, which is accepted, whereas a cut inside a record is an error.
    w.writeI32(3);
    writeRecord(w, "W", 0.5, 0.0, 0, {{PB, 1}});
    // The stored name is 8 bytes long but is taken up to its first zero byte, giving "W_1".
    writeRecord(w, std::string("W_1\0junk", 8), 0.5, 0.0, 1, {{PB, 1}});
    w.flush();
    Well well(&world.parameters, &world.tracer, nullptr);
    ASSERT_TRUE(well.readBinary(file));
    ASSERT_EQ(well.children().size(), 1u);
    EXPECT_EQ(well.children()[0]->name(), "W_1");
    EXPECT_TRUE(well.children()[0]->is_wet());
}

// Every damaged file fails cleanly; a damaged child names the main well.
TEST(WellStateFileTest, DamagedFilesFailCleanly) {
    std::stringstream good;
    {
        BinaryWriter w(good);
        w.writeI32(2);
        writeRecord(w, "W", 0.5, 0.0, 0, {{PB, 1}});
        writeRecord(w, "W_1", 0.5, 0.0, 0, {{PB, 1}});
    }
    const std::string bytes = good.str();
    // Size of the main record without the leading count: 103 bytes. The child's is two longer
    // because of its name.
    const size_t recordSize = 4 + 1 + 56 + 1 + 28 + 13;
    std::string hugeName = bytes;
    // Bytes 4 to 7 hold the name length, low byte first. Setting the lowest and the highest to
    // 0x7f gives a huge positive length; 0xff in the highest alone gives a negative one.
    hugeName[4] = '\x7f';
    hugeName[7] = '\x7f';
    std::string negativeName = bytes;
    negativeName[7] = '\xff';
    std::string hugeCount = bytes;
    // The brick count starts at byte 90, after the name, seven doubles, the wet flag and three
    // more doubles. Its high byte makes it huge; clearing its low byte turns the count 1 into 0.
    hugeCount[4 + 4 + 1 + 56 + 1 + 24 + 3] = '\x7f';
    std::string noBrick = bytes;
    noBrick[4 + 4 + 1 + 56 + 1 + 24] = '\0';
    std::string nanLevel = bytes;
    // The active level is the fifth double, after the four coordinates. Eight bytes of 0xff form a
    // NaN.
    for (int k = 0; k < 8; ++k) nanLevel[4 + 4 + 1 + 32 + k] = '\xff';
    struct Case {
        const char* name;
        std::string content;
        bool namesMainWell;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"zero records", std::string("\0\0\0\0", 4), false},
        {"negative records", std::string("\xff\xff\xff\xff", 4), false},
        {"huge name length", hugeName, false},
        {"negative name length", negativeName, false},
        {"huge brick count", hugeCount, false},
        {"no brick", noBrick, false},
        {"non-finite level", nanLevel, false},
        {"truncated main record", bytes.substr(0, 4 + recordSize - 5), false},
        {"truncated child record", bytes.substr(0, 4 + recordSize + 20), true},
    };
    // The truncated main record lacks its last 5 bytes. The truncated child keeps 20, enough for
    // its name but not for its coordinates.
    for (const Case& c : cases) {
        WellWorld world;
        std::stringstream file(c.content);
        Well well(&world.parameters, &world.tracer, nullptr);
        EXPECT_FALSE(well.readBinary(file)) << c.name;
        // Compares both ways: the message has to appear for a damaged child and must be absent in
        // the other cases.
        EXPECT_EQ(world.sink.logged(ERROR, "Binary well file format not correct for well W"), c.namesMainWell)
            << c.name;
        EXPECT_TRUE(well.children().empty()) << c.name;
    }
}

}  // namespace
}  // namespace ravol::test
