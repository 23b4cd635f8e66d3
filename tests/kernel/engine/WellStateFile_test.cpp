/*
 * Saves a well with its children to a binary file and loads it back through WellStateFile, then
 * checks what happens with damaged, implausible or unusable files. The expected bytes come from
 * the well's own writeBinary, so the layout is checked against the class that defines it. Damaged
 * inputs are made by changing a valid image in one place. A failed read gives a null pointer and a
 * failed write gives false, each with a message in the recording sink.
 */
#include "kernel/engine/WellStateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"
#include "support/NonRegularFiles.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

class WellStateFileTest : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(tracer); }

    /// A well of two point-bar bricks of 1 m and 2 m from elevation 0, with `children` child wells.
    std::unique_ptr<Well> makeWell(const std::string& name, int children) {
        auto well = makePiece(name, nullptr);
        for (int k = 1; k <= children; ++k)
            well->addChild(makePiece(name + "_" + std::to_string(k), well.get()));
        return well;
    }

    // A null parent makes a main well. A child is given the address of its parent, which must
    // outlive it; makeWell ensures this by handing the child over to that parent.
    std::unique_ptr<Well> makePiece(const std::string& name, Well* parent) {
        auto well = std::make_unique<Well>(&parameters, &tracer, parent);
        well->_units.emplace_back(Facies(2), 1.0, 0);
        well->_units.emplace_back(Facies(2), 2.0, 0);
        // The bounds have to match the bricks: 1 m + 2 m from elevation 0 gives a top of 3.
        well->setBottomTop(0.0, 3.0);
        well->setName(name);
        well->initialize(Point2D(10, 20), Point2D(1, 2));
        return well;
    }

    static std::string bytesOf(const Well& well) {
        std::ostringstream out;
        well.writeBinary(out);
        return out.str();
    }

    test::TempDir dir;
    Tracer tracer;
    test::RecordingSink sink;
    // Built after the tracer it uses. The wells made here keep working with these parameters, so
    // both must live as long as the wells do.
    Parameters parameters{tracer};
};

TEST_F(WellStateFileTest, WellAndChildrenComeBackAsSaved) {
    const auto well = makeWell("Deviated well", 2);
    const std::string path = dir.file("Deviated well.dat");
    ASSERT_TRUE(WellStateFile::write(well.get(), well->name(), path, tracer));
    // Equality with bytesOf means that the file holds exactly what the well writes, with no header
    // or trailer around it.
    EXPECT_EQ(test::TempDir::read(path), bytesOf(*well));
    const auto loaded = WellStateFile::read(path, &parameters, tracer);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Deviated well");
    ASSERT_EQ(loaded->children().size(), 2u);
    EXPECT_EQ(loaded->children()[1]->name(), "Deviated well_2");
    // Comparing the bytes covers the fields that the test does not check one by one.
    EXPECT_EQ(bytesOf(*loaded), bytesOf(*well));
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(WellStateFileTest, UnknownWellKeepsThePreviousFile) {
    const auto well = makeWell("W", 0);
    const std::string path = dir.file("W.dat");
    ASSERT_TRUE(WellStateFile::write(well.get(), "W", path, tracer));
    // A null well must be refused before the file is touched, so that the last good state
    // survives.
    EXPECT_FALSE(WellStateFile::write(nullptr, "W", path, tracer));
    EXPECT_TRUE(sink.contains("Unknown well W"));
    EXPECT_EQ(test::TempDir::read(path), bytesOf(*well));
    // The ".part" name beside the target must not be left behind after a refusal.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    EXPECT_FALSE(WellStateFile::write(well.get(), "W", dir.file("none/W.dat"), tracer));
    EXPECT_TRUE(sink.contains("Cannot save well W into file " + dir.file("none/W.dat")));
}

TEST_F(WellStateFileTest, RefusesDamagedFilesBeforeTrustingTheirCount) {
    const std::string good = bytesOf(*makeWell("W", 1));
    // The first four bytes hold the number of records as a 32-bit integer. Replacing them alone
    // gives a file whose count disagrees with its content.
    const auto withCount = [&](int32_t count) {
        std::ostringstream out;
        BinaryWriter(out).writeI32(count);
        return out.str() + good.substr(4);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The image holds two records, the well and its one child. Counts of 3 and 1 are thus wrong by
    // one in each direction: the first runs out of data, the second leaves bytes unread. Leftover
    // bytes are an error too, as the last case shows. The huge count has to be refused without
    // reserving memory for that many records.
    const Case cases[] = {
        {"empty", ""},
        {"count only", good.substr(0, 4)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"count of zero", withCount(0)},
        {"negative count", withCount(-5)},
        {"huge count", withCount(2000000000)},
        {"one record more than stored", withCount(3)},
        {"one record less than stored", withCount(1)},
        {"trailing bytes", good + "x"},
    };
    for (const Case& c : cases) {
        sink.clear();
        const std::string path = dir.write("bad.dat", c.bytes);
        EXPECT_EQ(WellStateFile::read(path, &parameters, tracer), nullptr) << c.what;
        EXPECT_TRUE(sink.contains("Binary well file " + path + " format not correct")) << c.what;
    }
}

TEST_F(WellStateFileTest, HostileRealsAreRefusedByFieldAndValue) {
    // Offsets in the file of a well "W" without children: the seven reals from 9 (location x, y,
    // world location x, y, active level, active brick bottom, surface), the wet flag at 65, the base
    // record's reference elevation, bottom and top from 66, the unit count at 90, the first unit's
    // thickness at 95.
    const std::string good = bytesOf(*makeWell("W", 0));
    struct Case {
        size_t offset;
        double value;
        const char* text;
    };
    // The reals are 8 bytes each, so the third starts at 9 + 2 * 8 = 25, the fifth at 41 and the
    // seventh at 57. Being finite is not enough to pass: the smallest denormal number and a bottom
    // of -1000000 are refused as well as NaN and infinity.
    const Case cases[] = {
        {9, 1e308, "location X = 1e+308"},
        {25, std::numeric_limits<double>::denorm_min(), "world location X = 5e-324"},
        {41, 1e300, "active level = 1e+300"},
        {57, -1e308, "surface = -1e+308"},
        {66, std::numeric_limits<double>::quiet_NaN(), "reference elevation = nan"},
        {74, -1e6, "bottom = -1000000"},
        {82, std::numeric_limits<double>::infinity(), "top = inf"},
        {95, 1e300, "brick thickness = 1e+300"},
    };
    for (const Case& c : cases) {
        std::ostringstream value;
        BinaryWriter(value).writeF64(c.value);
        std::string hostile = good;
        // Eight bytes replace eight bytes, so the length and the count remain valid and only the
        // value can cause the refusal.
        hostile.replace(c.offset, 8, value.str());
        sink.clear();
        const std::string path = dir.write("hostile.dat", hostile);
        EXPECT_EQ(WellStateFile::read(path, &parameters, tracer), nullptr) << c.text;
        // The reader reports twice: first the well, field and value, then the file as a whole.
        EXPECT_TRUE(sink.contains("Well W: " + std::string(c.text))) << c.text;
        EXPECT_TRUE(sink.contains("Binary well file " + path + " format not correct")) << c.text;
    }
}

TEST_F(WellStateFileTest, NameThatCannotNameAFileIsRefused) {
    const auto well = makeWell("../W", 0);
    const std::string path = dir.file("W.dat");
    // Writing succeeds because the path is given separately and the name stored inside the well is
    // not checked at this point. The check belongs to reading, where the stored name comes back
    // from the file.
    ASSERT_TRUE(WellStateFile::write(well.get(), "W", path, tracer));
    EXPECT_EQ(WellStateFile::read(path, &parameters, tracer), nullptr);
    EXPECT_TRUE(sink.contains("Well name '../W' of file " + path + " must be a plain file name"));
}

TEST_F(WellStateFileTest, NameThatWouldReplaceAFileOfTheStateIsRefused) {
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"simu", "Well name 'simu' is refused: its file would replace simu.dat of a saved state"},
        {"Simu", "Well name 'Simu' is refused: its file would replace simu.dat of a saved state"},
        {"W\x1b", "Well name 'W\x1b' of file " + dir.file("W.dat") + " must be a plain file name"},
    };
    for (const auto& c : cases) {
        sink.clear();
        const std::string path = dir.file("W.dat");
        // The temporary well lives until the end of the full expression, so the raw pointer is
        // valid throughout the call.
        ASSERT_TRUE(WellStateFile::write(makeWell(c.name, 0).get(), "W", path, tracer));
        EXPECT_EQ(WellStateFile::read(path, &parameters, tracer), nullptr) << c.name;
        EXPECT_TRUE(sink.contains(c.message)) << c.name;
    }
}

TEST_F(WellStateFileTest, NonRegularFileIsRefusedByNameWithoutBlockingOrBeingReplaced) {
    const test::NonRegularFiles nonRegular;
    const auto well = makeWell("W", 0);
    for (const auto& entry : nonRegular.entries()) {
        sink.clear();
        EXPECT_EQ(WellStateFile::read(entry.path, &parameters, tracer), nullptr) << entry.kind;
        EXPECT_TRUE(sink.contains(entry.refusal())) << entry.kind;
        // Read and write give the same refusal text, so the sink is emptied between them to show
        // that the write reports it too.
        sink.clear();
        EXPECT_FALSE(WellStateFile::write(well.get(), "W", entry.path, tracer)) << entry.kind;
        EXPECT_TRUE(sink.contains(entry.refusal())) << entry.kind;
    }
    // Checked after all the attempts, so that a write which replaced or changed an entry would
    // show up here.
    EXPECT_TRUE(nonRegular.untouched());
}

TEST_F(WellStateFileTest, MissingFileCannotBeOpened) {
    const std::string path = dir.file("absent.dat");
    EXPECT_EQ(WellStateFile::read(path, &parameters, tracer), nullptr);
    // An absent file gets its own message, distinct from the "format not correct" of a file that
    // opens but holds bad content.
    EXPECT_TRUE(sink.contains("Cannot open well from binary file " + path));
}

}  // namespace
}  // namespace ravol
