/*
 * Checks the erodibility record: a coefficient, a mode, an offset and a map file. The mode steers
 * everything: it is written as a word, it decides whether an offset line follows, and it decides
 * whether the map line means anything. The map line is present in every mode, so a reader must
 * consume it even where it ignores it. In the kernel only the rebuilt-map mode leaves a trace,
 * through the upper limit type it shares with the surface group, so the order in which the two
 * groups are applied matters.
 */
#include "gui/project/ErodibilityParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "gui/project/SurfaceParams.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using ErodibilityParamsTest = test::ProjectTest;

// Offset and map are filled in for every mode, so the tests can see which modes leave them out.
ErodibilityParams erodibility(int32_t mode, const std::string& map = "emap.kvx") {
    ErodibilityParams group;
    group.coefficient = 2.5e-8;
    group.offset = -0.75;
    group.mode = mode;
    group.mapFile = map;
    return group;
}

TEST_F(ErodibilityParamsTest, WritesTheOffsetInTheRelativeModeOnlyAndNoneOutsideTheMapModes) {
    struct Case {
        ErodibilityParams group;
        std::string lines;
    };
    // Modes 1 and 2 write the map name, or "none" if it is empty. Modes 0 and 3 write "none" even
    // though the record holds "emap.kvx". The offset line appears for mode 2 alone.
    const std::vector<Case> cases = {
        {erodibility(0),
         "        2.5e-08 # Erodibility / Coefficient\n"
         "       constant # Erodibility / From\n"
         "           none # Erodibility / Erodibility Map File\n"},
        {erodibility(1),
         "        2.5e-08 # Erodibility / Coefficient\n"
         "         loaded # Erodibility / From\n"
         "       emap.kvx # Erodibility / Erodibility Map File\n"},
        {erodibility(2),
         "        2.5e-08 # Erodibility / Coefficient\n"
         "    loaded_conv # Erodibility / From\n"
         "          -0.75 # Erodibility / Offset Value\n"
         "       emap.kvx # Erodibility / Erodibility Map File\n"},
        {erodibility(3),
         "        2.5e-08 # Erodibility / Coefficient\n"
         "          built # Erodibility / From\n"
         "           none # Erodibility / Erodibility Map File\n"},
        {erodibility(1, ""),
         "        2.5e-08 # Erodibility / Coefficient\n"
         "         loaded # Erodibility / From\n"
         "           none # Erodibility / Erodibility Map File\n"},
    };
    for (const Case& c : cases) {
        c.group.writeJournal(writer());
        EXPECT_EQ(written(), c.lines) << c.group.mode;
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(ErodibilityParamsTest, LogsAnUnknownModeAsFatalAndWritesNoFromItem) {
    // Mode 7 has no word. If the sink lets the fatal message pass, writing goes on without the
    // mode line, and the map line falls back to "none".
    erodibility(7).writeJournal(writer());
    EXPECT_EQ(_sink.logged(), (std::vector<test::Logged>{{test::FATAL, "Erodibility Type Unknown"}}));
    EXPECT_EQ(written(),
              "        2.5e-08 # Erodibility / Coefficient\n"
              "           none # Erodibility / Erodibility Map File\n");
}

TEST_F(ErodibilityParamsTest, LeavesTheWriterBalancedWhenTheFatalMessageEndsTheWriting) {
    // Makes the sink throw on a fatal message, so writeJournal is left through an exception.
    _sink.setRaiseOnFatal(true);
    JournalWriter& out = writer();
    EXPECT_THROW(erodibility(7).writeJournal(out), test::FatalMessage);
    // A section left open would show up as an "Erodibility /" prefix in this label. The text also
    // shows that nothing of the interrupted section remains ahead of it.
    out.writeInt("Next", 1);
    EXPECT_EQ(written(), "1               # Next\n");
}

TEST_F(ErodibilityParamsTest, ReadsItsOwnOutputBackForEveryMode) {
    for (int32_t mode = 0; mode < 4; ++mode) {
        const ErodibilityParams group = erodibility(mode);
        group.writeJournal(writer());
        group.writeJournal(_writer);  // a sequence writes the same section again
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            ErodibilityParams read;
            EXPECT_FALSE(read.readJournal(in));
            EXPECT_EQ(read.mode, mode);
            EXPECT_EQ(read.coefficient, 2.5e-8);
            EXPECT_EQ(read.offset, mode == 2 ? -0.75 : read.offset);
            // Modes 0 and 3 wrote "none", which they skip, so the map keeps its empty default.
            EXPECT_EQ(read.mapFile, mode == 1 || mode == 2 ? "emap.kvx" : "");
        }
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(ErodibilityParamsTest, ReadsTheOffsetOfTheRelativeModeOnlyAndRefusesUnknownWords) {
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        int32_t mode;     // from 1
        double offset;    // from 5
        std::string map;  // from "old.kvx"
        bool unknown;
    };
    // "constant" consumes "-2" as its map line but keeps the old map, while "loaded" takes "-2" as
    // a file name. In a map mode "none" is stored as that very word, not as an empty name. A
    // refused word leaves mode and map unchanged, and an unreadable coefficient ends with the same
    // message. With "loaded_conv" the mode is already 2 when the missing offset makes the read
    // fail, and no message is logged.
    const std::vector<Case> cases = {
        {"Relative", "1e-8\nloaded_conv\n-2\nmap.kvx\n", false, 2, -2.0, "map.kvx", false},
        {"ConstantTakesTheNextLineAsTheMap", "1e-8\nconstant\n-2\nmap.kvx\n", false, 0, 5.0, "old.kvx",
         false},
        {"AbsoluteTakesTheNextLineAsTheMap", "1e-8\nloaded\n-2\nmap.kvx\n", false, 1, 5.0, "-2", false},
        {"KeptMap", "1e-8\nloaded\n  * # kept\n", false, 1, 5.0, "old.kvx", false},
        {"NoneInAMapMode", "1e-8\nloaded\nnone\n", false, 1, 5.0, "none", false},
        {"UnknownWord", "1e-8\nLoaded\nmap.kvx\n", true, 1, 5.0, "old.kvx", true},
        {"KeepSignInPlaceOfTheWord", "1e-8\n*\nmap.kvx\n", true, 1, 5.0, "old.kvx", true},
        {"BadCoefficient", "abc\nloaded\nmap.kvx\n", true, 1, 5.0, "old.kvx", true},
        // The end of the file shows one read late, in the next group.
        {"EndsBeforeTheMap", "1e-8\nbuilt\n", false, 3, 5.0, "old.kvx", false},
        {"EndsBeforeTheOffset", "1e-8\nloaded_conv\n", true, 2, 5.0, "old.kvx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        ErodibilityParams read = erodibility(1, "old.kvx");
        // Replaces the -0.75 set by the helper, so an offset of 5 afterwards means that no offset
        // was read.
        read.offset = 5.0;
        EXPECT_EQ(read.readJournal(readerOn(c.journal)), c.fails);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.offset, c.offset);
        EXPECT_EQ(read.mapFile, c.map);
        const std::vector<test::Logged> unknown = {
            {test::ERROR, "Unknown erodibility option in input journal"}};
        EXPECT_EQ(_sink.logged(), c.unknown ? unknown : std::vector<test::Logged>{});
    }
}

TEST_F(ErodibilityParamsTest, RebuildsTheMapUpToTheUpperLimitWhateverTheSurfaceGroupSet) {
    for (const int32_t surfaceOperation : {0, 1}) {  // ZUL_TYPE 1, then 0
        // The surface group goes first and sets the upper limit type to 1 or 0. Applying mode 3
        // afterwards must override either value with 3; in the opposite order the surface group
        // would have the last word.
        SurfaceParams surface;
        surface.operation = surfaceOperation;
        EXPECT_FALSE(surface.applyToKernel(true));
        EXPECT_FALSE(erodibility(3).applyToKernel(true));
        EXPECT_EQ(parameters().getInt(kw::ZUL_TYPE), 3) << surfaceOperation;
    }
    // Passing false here shows that coefficient and offset are applied in a sequence too. Mode 2
    // does not reset the limit type, so the 3 from the loop remains.
    EXPECT_FALSE(erodibility(2).applyToKernel(false));
    EXPECT_EQ(parameters().getInt(kw::ZUL_TYPE), 3) << "the other modes leave it";
    EXPECT_EQ(parameters().getDouble(kw::EROD_COEF), 2.5e-8);
    EXPECT_EQ(parameters().getDouble(kw::EROD_OFFSET), -0.75);
}

TEST_F(ErodibilityParamsTest, TakesTheUpperLimitModeFromTheKernelAndKeepsTheMap) {
    const ErodibilityParams defaults;
    EXPECT_EQ(defaults.mode, 0);
    EXPECT_EQ(defaults.mapFile, "");
    for (const int32_t limit : {0, 1, 2, 3}) {
        parameters().setInt(kw::ZUL_TYPE, limit);
        parameters().setDouble(kw::EROD_COEF, 3e-8);
        // Starting from mode 2 shows that the mode is replaced: limit type 3 gives mode 3 and the
        // other limits give 0. The loaded modes cannot be recovered from the kernel, and neither
        // can the map name, which therefore stays.
        ErodibilityParams back = erodibility(2);
        back.fromKernel();
        EXPECT_EQ(back.mode, limit == 3 ? 3 : 0) << limit;
        EXPECT_EQ(back.coefficient, 3e-8);
        EXPECT_EQ(back.offset, parameters().getDouble(kw::EROD_OFFSET));
        EXPECT_EQ(back.mapFile, "emap.kvx");
    }
}

}  // namespace
}  // namespace ravol
