// The Miscellaneous group: the store's expert settings after a reset, through the kernel both ways,
// and its journal section read by label, whatever the order of its items, with the items it lacks
// or does not know told once.
#include "gui/project/MiscParams.h"

#include <gtest/gtest.h>

#include <string>

#include "ProjectTest.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

using MiscParamsTest = test::ProjectTest;

/// Every option away from the store's reset value.
MiscParams changed() {
    // Each value must differ from the reset value, or an option that is lost on its way would go
    // unnoticed.
    MiscParams misc;
    misc.condAvWells = false;
    misc.condWellsAvMp = true;
    misc.condWellsBlockAv = false;
    misc.condWellsBlockAvRatio = 0.25;
    misc.condMigWellsFactor = 4;
    misc.condWellsForceAv = false;
    misc.curvaturePoints = 5;
    // Zero is tried as a real setting, which has to survive and not be taken for an absent one.
    misc.sinuosityInterval = 0;
    misc.scourFactor = 9;
    misc.frictionCoeff = 0.0125;
    misc.bankErodCoeff = 0.75;
    misc.noAbandonedChannelFilling = true;
    misc.oldFillingAlgorithm = true;
    return misc;
}

TEST_F(MiscParamsTest, StartsAsTheStoreAfterAResetAndGoesThroughTheKernelBothWays) {
    MiscParams current;
    current.fromKernel();
    // Ties the defaults of the record to those of the store after a reset: changing one side alone
    // breaks this test.
    EXPECT_TRUE(current == MiscParams());
    const MiscParams misc = changed();
    ASSERT_FALSE(misc.applyToKernel(false));
    current.fromKernel();
    EXPECT_TRUE(current == misc);
    EXPECT_EQ(parameters().getCurvaturePointsNb(), 5);
    EXPECT_TRUE(parameters().getOldFillingAlgorithm());
    // Brings the store back from the changed values, so the comparison below shows that the reset
    // covers every option the record compares.
    parameters().reset(true);
    current.fromKernel();
    EXPECT_TRUE(current == MiscParams());
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(MiscParamsTest, ReadsItsItemsByLabelAndStopsAtTheNextSection) {
    JournalWriter& out = writer();
    changed().writeJournal(out);
    // An item outside the section, written right after it, to show where the reading stops.
    out.writeInt("Number of iterations for this sequence", 250);
    std::string text = written();
    // Any order: the first two items change places.
    const size_t second = text.find('\n') + 1;
    // second and third are the offsets where the second and third lines begin. The new text is
    // line two, then line one, then the rest, so nothing is lost or doubled.
    const size_t third = text.find('\n', second) + 1;
    text = text.substr(second, third - second) + text.substr(0, second) + text.substr(third);
    MiscParams read;
    ASSERT_FALSE(read.readJournal(readerOn(text)));
    EXPECT_TRUE(read == changed());
    int32_t iterations = 0;
    // The reader had to look at this label to know that the section was over, yet the item must
    // still be there to be read.
    EXPECT_FALSE(_reader.readInt(iterations));
    EXPECT_EQ(iterations, 250);
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(MiscParamsTest, AJournalWithoutTheSectionKeepsTheDefaultsSilently) {
    MiscParams read;
    // The first label is not of this section, so the reading succeeds without taking the line, as
    // the read below confirms.
    ASSERT_FALSE(read.readJournal(readerOn("250            # Number of iterations for this sequence\n")));
    EXPECT_TRUE(read == MiscParams());
    EXPECT_TRUE(_sink.logged().empty());
    int32_t iterations = 0;
    EXPECT_FALSE(_reader.readInt(iterations));
    EXPECT_EQ(iterations, 250);
}

TEST_F(MiscParamsTest, TellsOnceTheItemsItLacksAndEachItemItDoesNotKnow) {
    const std::string text =
        "5              # Miscellaneous / Curvature Points Lag\n"
        "*              # Miscellaneous / Scour Factor\n"
        "3              # Miscellaneous / Wobble Factor\n"
        "true           # Miscellaneous / Old Filling of Abandoned Channels\n";
    MiscParams read;
    // Not the default, so a kept 9 can be told from a value reset to the default.
    read.scourFactor = 9;
    ASSERT_FALSE(read.readJournal(readerOn(text)));
    EXPECT_EQ(read.curvaturePoints, 5);
    EXPECT_EQ(read.scourFactor, 9);  // "*" keeps it
    EXPECT_TRUE(read.oldFillingAlgorithm);
    EXPECT_EQ(read.condMigWellsFactor, MiscParams().condMigWellsFactor);
    const auto warnings = _sink.logged(test::WARNING);
    // One warning for the unknown item and a single one for all the absent items together, however
    // many they are.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Miscellaneous / Wobble Factor on line 3"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("has no Migration Conditioning Distance"), std::string::npos) << warnings[1];
    // The warning about absent items must not list one that was in the journal.
    EXPECT_EQ(warnings[1].find("Curvature Points Lag"), std::string::npos) << warnings[1];
}

TEST_F(MiscParamsTest, RefusesAValueThatIsNotItsItemsType) {
    MiscParams read;
    // A decimal comma makes the text no number, so the reading fails as a whole and the option
    // keeps its value.
    EXPECT_TRUE(read.readJournal(readerOn("5,5            # Miscellaneous / Scour Factor\n")));
    EXPECT_EQ(read.scourFactor, MiscParams().scourFactor);
    // The stop reason has to give the label path and the line, so that a user can find the item in
    // the journal.
    EXPECT_NE(_reader.stopReason().find("Miscellaneous / Scour Factor on line 1"), std::string::npos)
        << _reader.stopReason();
}

}  // namespace
}  // namespace ravol
