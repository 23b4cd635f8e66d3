/*
 * Checks the surface record as seven journal items that are read by position, and the one kernel
 * setting that its type and operation decide. `surface` builds the records and `expectSame`
 * compares them after a read. The journal tests cover the words for types, operations and facies,
 * the treatment of missing file names, an older layout with one item fewer, and what is left in a
 * record after a failed read. Within a test, `writer()` and `reader()` start afresh, while
 * `_writer` and `_reader` go on with the object already in use.
 */
#include "gui/project/SurfaceParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using SurfaceParamsTest = test::ProjectTest;

// The elevation and the erosive and tectonic files are the same in each record built here, so a
// test that needs others changes them afterwards. Two of the file names contain a blank, which
// must survive the journal.
SurfaceParams surface(int32_t type, int32_t operation, int32_t facies,
                      const std::string& file = "my surface.txt") {
    SurfaceParams group;
    group.type = type;
    group.operation = operation;
    group.fillingFacies = facies;
    group.constantElevation = -12.5;
    group.surfaceFile = file;
    group.erosiveFile = "erosive.kvx";
    group.tectonicFile = "tectonic map.kvx";
    return group;
}

void expectSame(const SurfaceParams& read, const SurfaceParams& written) {
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.operation, written.operation);
    EXPECT_EQ(read.fillingFacies, written.fillingFacies);
    // The elevation has been through decimal text, so it is compared by the fixture's rule for
    // written numbers; the other fields must be equal.
    EXPECT_TRUE(test::sameAsWritten(read.constantElevation, written.constantElevation));
    EXPECT_EQ(read.surfaceFile, written.surfaceFile);
    EXPECT_EQ(read.erosiveFile, written.erosiveFile);
    EXPECT_EQ(read.tectonicFile, written.tectonicFile);
}

TEST_F(SurfaceParamsTest, WritesSevenItemsWithNoneForMissingFiles) {
    SurfaceParams group = surface(2, 2, 12);
    group.erosiveFile.clear();
    group.tectonicFile.clear();
    // An item ahead of the group shows that the group adds to an open journal and puts its
    // "Surface" prefix on its own lines only.
    writer().writeInt("Before", 0);
    group.writeJournal(_writer);
    // Type 2 becomes "file", operation 2 "aggrade" and facies 12 "draping". An empty file name
    // still takes a line, as "none", because the reader goes by position.
    EXPECT_EQ(written(),
              "0               # Before\n"
              "file            # Surface / Surface type\n"
              "aggrade         # Surface / Import option\n"
              "-12.5           # Surface / Constant Surface Elevation (m)\n"
              "my surface.txt  # Surface / Surface File\n"
              "none            # Surface / Erosive Surface File\n"
              "draping         # Surface / Filling Facies\n"
              "none            # Surface / Tectonic File\n");
}

TEST_F(SurfaceParamsTest, ReadsItsOwnOutputBackForEveryWord) {
    std::vector<SurfaceParams> groups;
    for (int32_t operation = 0; operation < 5; ++operation) groups.push_back(surface(2, operation, 0));
    // These are the facies numbers expected to have a word of their own; 5, used in a later test,
    // has none.
    for (const int32_t facies : {0, 2, 7, 8, 9, 10, 11, 12, 13}) groups.push_back(surface(2, 1, facies));
    for (const SurfaceParams& group : groups) {
        group.writeJournal(writer());
        group.writeJournal(_writer);  // a sequence writes the same section again
        // One reader goes through both sections. If the first read took a line too many or too
        // few, the second would start at the wrong item and fail to match.
        JournalReader& in = reader();
        for (int32_t section = 0; section < 2; ++section) {
            SurfaceParams read;
            EXPECT_FALSE(read.readJournal(in));
            expectSame(read, group);
        }
    }
    // The sink is not cleared in the loop, so this covers all the passes and also rules out the
    // warning about old journals.
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(SurfaceParamsTest, ReadsNoneBackAsItWasWrittenExceptForTheTectonicFile) {
    // With type 1 the surface file is written as "none" although the record names one, as the read
    // below shows.
    SurfaceParams group = surface(1, 0, 0);
    group.erosiveFile.clear();
    group.tectonicFile.clear();
    group.writeJournal(writer());
    // Only the lower-case word stands for a missing file. "None" is an ordinary name and comes
    // back unchanged, for the tectonic file too.
    group.erosiveFile = "None";
    group.tectonicFile = "None";
    group.writeJournal(_writer);
    JournalReader& in = reader();
    SurfaceParams read;
    EXPECT_FALSE(read.readJournal(in));
    EXPECT_EQ(read.surfaceFile, "none");
    EXPECT_EQ(read.erosiveFile, "none");
    EXPECT_EQ(read.tectonicFile, "");
    EXPECT_FALSE(read.readJournal(in));
    EXPECT_EQ(read.erosiveFile, "None");
    EXPECT_EQ(read.tectonicFile, "None");
}

TEST_F(SurfaceParamsTest, ReadsOldLayoutsAndRefusesUnknownWords) {
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        std::vector<test::Logged> messages;
        SurfaceParams read;  // from surface(1, 1, 8, "old.txt"), erosive and tectonic files "old ..."
    };
    // Each expected record starts from the one read into, as `readJournal` leaves it.
    const auto from = [](int32_t type, int32_t operation, int32_t facies, const std::string& file,
                         const std::string& erosive, const std::string& tectonic) {
        SurfaceParams read = surface(type, operation, facies, file);
        read.erosiveFile = erosive;
        read.tectonicFile = tectonic;
        return read;
    };
    // In "WithoutErosiveFile" a facies word stands where the erosive file should be, so it is
    // taken as the facies and the erosive name is left empty. In the three failing cases nothing
    // more is taken after the bad or missing item, yet the later steps still log their own errors.
    // The erosive name then holds the last word read ("bogus", "constant", "replace") and the
    // tectonic name is empty, while type, operation, facies, elevation and surface file keep their
    // old values.
    const std::vector<Case> cases = {
        {"WithoutErosiveFile",
         "file\naggrade\n-12.5\ngrid.txt\ndraping\nnone\n",
         false,
         {{test::WARNING, "Old journal detected < 8.6. No erosive surface file specified"}},
         from(2, 2, 12, "grid.txt", "", "")},
        {"ChannelFill",
         "file\naggrade\n-12.5\ngrid.txt\nerosive.kvx\nchannelfill\ntecto.kvx\n",
         false,
         {},
         from(2, 2, 10, "grid.txt", "erosive.kvx", "tecto.kvx")},
        {"UnknownType",
         "bogus\nreplace\n1\nx\ny\noverbank\nz\n",
         true,
         {{test::ERROR, "Unknown surface type in input journal"},
          {test::ERROR, "Unknown surface option in input journal"},
          {test::ERROR, "Unknown filling facies option in input journal"},
          {test::ERROR, "Missing tectonic file name (v < 5.8)"}},
         from(1, 1, 8, "old.txt", "bogus", "")},
        {"KeepSigns",
         "constant\nreplace\n*\n  * # kept\nnone\noverbank\n*\n",
         false,
         {},
         from(1, 1, 8, "old.txt", "none", "old tectonic")},
        {"KeepSignInPlaceOfAWord",
         "constant\n*\n1\n",
         true,
         {{test::ERROR, "Unknown surface option in input journal"},
          {test::ERROR, "Unknown filling facies option in input journal"},
          {test::ERROR, "Missing tectonic file name (v < 5.8)"}},
         from(1, 1, 8, "old.txt", "constant", "")},
        {"EndsInTheMiddle",
         "constant\nreplace\n",
         true,
         {{test::ERROR, "Unknown filling facies option in input journal"},
          {test::ERROR, "Missing tectonic file name (v < 5.8)"}},
         from(1, 1, 8, "old.txt", "replace", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        // The starting names are not empty, so that a name which was kept can be told from one
        // that was cleared.
        SurfaceParams read = surface(1, 1, 8, "old.txt");
        read.erosiveFile = "old erosive";
        read.tectonicFile = "old tectonic";
        EXPECT_EQ(read.readJournal(readerOn(c.journal)), c.fails);
        expectSame(read, c.read);
        // The whole log is compared, so the level, the order and the number of messages all count.
        EXPECT_EQ(_sink.logged(), c.messages);
    }
}

TEST_F(SurfaceParamsTest, WritesAChannelFillBackAsAHemipelagicPlug) {
    readerOn("file\naggrade\n0\ngrid.txt\nnone\nchannelfill\nnone\n");
    SurfaceParams group;
    ASSERT_FALSE(group.readJournal(_reader));
    // "channelfill" and "hemipelagicplug" both read as 10. The number alone is kept, so the writer
    // cannot tell which word was in the journal and gives the second.
    EXPECT_EQ(group.fillingFacies, 10);
    group.writeJournal(writer());
    EXPECT_NE(written().find("hemipelagicplug # Surface / Filling Facies\n"), std::string::npos);
}

TEST_F(SurfaceParamsTest, KeepsSevenItemsForAFaciesOutsideTheTable) {
    // Facies 5 has no word. The writer logs an error but still fills the line with something that
    // reads back as 0; without that line the tectonic file would be read in place of the facies.
    surface(2, 1, 5).writeJournal(writer());
    EXPECT_EQ(_sink.logged(), (std::vector<test::Logged>{{test::ERROR, "Unknown filling facies"}}));
    SurfaceParams read;
    EXPECT_FALSE(read.readJournal(reader()));
    EXPECT_EQ(read.fillingFacies, 0);
    EXPECT_EQ(read.tectonicFile, "tectonic map.kvx");
}

TEST_F(SurfaceParamsTest, StopsAtTheUpperLimitOnlyForTheExceedOperationOnASurface) {
    for (int32_t type = 0; type < 3; ++type) {
        for (int32_t operation = 0; operation < 5; ++operation) {
            SCOPED_TRACE("type " + std::to_string(type) + ", operation " + std::to_string(operation));
            // Of the fifteen combinations, only operation 0 with type 1 or 2 sets the stop.
            const bool stop = operation == 0 && type != 0;
            // The other value beforehand: the group is seen to clear the stop as well as to set it.
            parameters().setInt(kw::ZUL_TYPE, stop ? 0 : 1);
            EXPECT_FALSE(surface(type, operation, 0).applyToKernel(true));
            EXPECT_EQ(parameters().getInt(kw::ZUL_TYPE), stop ? 1 : 0);
            // The kernel setting holds the stop but not the type or the other operations.
            // `fromKernel` can therefore only turn the operation to 0 when the stop is set, and
            // otherwise leaves the 3. After applying type 1 with operation 0, for instance, this
            // record ends with operation 0 and still type 2.
            SurfaceParams back = surface(2, 3, 0);
            back.fromKernel();
            EXPECT_EQ(back.operation, stop ? 0 : 3);
            EXPECT_EQ(back.type, 2);
        }
    }
}

}  // namespace
}  // namespace ravol
