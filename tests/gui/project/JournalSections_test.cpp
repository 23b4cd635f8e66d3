// Every section of a journal written and read back in the project's order, in the static part and
// in a sequence, the way the project reads them: the grain-size item tells the journals that have
// the grain-size, sediment and mass-balance sections from older ones. The records are the project's
// own set of groups, read and written by its code.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ProjectTest.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/ProjectGroups.h"
#include "support/CommaLocale.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

using JournalSections = test::ProjectTest;

using Groups = ProjectGroups;

/// Every group away from its defaults, in a turbidite system.
Groups sample() {
    // Starts from the defaults and changes something in every group, so a section that is skipped,
    // or read into the wrong group, shows up as a default value. Items not set here keep their
    // defaults.
    Groups groups;
    groups.simu.seed = 12345;
    groups.domain.systemType = "Turbidite";
    groups.surface.erosiveFile = "erosive.kvx";
    groups.wells.n_wells = 1;
    groups.wells.well_names = {"well 1.txt"};
    groups.wells.user_classes.setType(UserClassList::DISCRETE);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one
    // returns the groups. A refused class would show up again as a wrong count in expectSame.
    EXPECT_TRUE(groups.wells.user_classes.addClass(UserClass(2, "Sand")));
    groups.wells.closure = 2.5;
    groups.network.useCenterlineFile = true;
    groups.network.centerlineFile = "line.txt";
    // The three distributions get different kinds, 2 here, 1 for the profile variation and 3 for
    // the aggradation thickness, so the round trip does not rest on a single kind.
    groups.network.scale.kind = 2;
    groups.erodibility.mode = ErodibilityParams::RELATIVE_MAP;
    groups.erodibility.mapFile = "emap.kvx";
    groups.erodibility.offset = 0.5;
    groups.avulsion.regional = {1, 350, 470};
    groups.equilibriumProfile.changes = {2, 24, 30};
    groups.equilibriumProfile.variation.kind = 1;
    groups.grainsize.pb = true;
    groups.grainsize.pbOptim = true;
    groups.grainsize.optimMinClass = 4;
    // 0.02 and 0.8 have no exact binary form and expectSame compares them with EXPECT_EQ, so the
    // journal text must hold enough digits to give back the very same double.
    groups.sediment.meanConcentration = 0.02;
    groups.massBalance.active = true;
    groups.massBalance.coefficient = 0.8;
    groups.aggradation.type = 3;
    groups.aggradation.thickness.kind = 3;
    groups.aggradation.drapingIntensity = 0.25;
    groups.misc.condWellsAvMp = true;
    // The largest 32-bit signed integer. A detour through a float would turn it into 2147483648
    // and break the comparison of the two misc records.
    groups.misc.condMigWellsFactor = 2147483647;
    groups.misc.curvaturePoints = 5;
    groups.misc.scourFactor = 9;
    groups.misc.bankErodCoeff = 0.25;
    groups.misc.noAbandonedChannelFilling = true;
    return groups;
}

// With initial true the record comes from the static part, otherwise from a sequence. A sequence
// carries no well names and no user classes, so a fresh record read from one must still have none,
// while the well closure is expected back from both parts.
void expectSame(const Groups& read, const Groups& written, bool initial) {
    EXPECT_EQ(read.simu.seed, written.simu.seed);
    EXPECT_EQ(read.surface.erosiveFile, written.surface.erosiveFile);
    EXPECT_EQ(read.wells.well_names, initial ? written.wells.well_names : std::vector<std::string>{});
    EXPECT_EQ(read.wells.user_classes.count(), initial ? 1 : 0);
    EXPECT_EQ(read.wells.closure, written.wells.closure);
    EXPECT_EQ(read.network.centerlineFile, written.network.centerlineFile);
    test::expectSameDistribution(read.network.scale, written.network.scale);
    EXPECT_EQ(read.erodibility.mode, written.erodibility.mode);
    EXPECT_EQ(read.erodibility.offset, written.erodibility.offset);
    EXPECT_EQ(read.erodibility.mapFile, written.erodibility.mapFile);
    test::expectSameProcess(read.avulsion.regional, written.avulsion.regional);
    test::expectSameProcess(read.equilibriumProfile.changes, written.equilibriumProfile.changes);
    test::expectSameDistribution(read.equilibriumProfile.variation, written.equilibriumProfile.variation);
    EXPECT_EQ(read.grainsize.pbOptim, written.grainsize.pbOptim);
    EXPECT_EQ(read.grainsize.optimMinClass, written.grainsize.optimMinClass);
    EXPECT_EQ(read.sediment.meanConcentration, written.sediment.meanConcentration);
    EXPECT_EQ(read.massBalance.coefficient, written.massBalance.coefficient);
    EXPECT_EQ(read.aggradation.type, written.aggradation.type);
    test::expectSameDistribution(read.aggradation.thickness, written.aggradation.thickness);
    EXPECT_EQ(read.aggradation.drapingIntensity, written.aggradation.drapingIntensity);
    EXPECT_EQ(read.aggradation.drapingFacies, written.aggradation.drapingFacies);
    // Compared as a whole through its operator==, so a failure here does not say which option
    // differs.
    EXPECT_TRUE(read.misc == written.misc);
}

TEST_F(JournalSections, ReadBackInTheStaticPartAndInASequenceWhateverTheLocale) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "C locale");
        // The optional lets the locale object exist in the second pass only, and keeps it alive
        // until the end of that pass, so both the writing and the reading happen under it.
        std::optional<test::CommaLocale> locale;
        if (comma) locale.emplace();
        parameters().setTurbidite();
        const Groups groups = sample();
        JournalWriter& out = writer();
        groups.write(out, true);
        // Stands between the parts as the flag that a sequence follows. The groups neither write
        // nor read it, so the caller has to do both at this same place.
        out.writeBool("Define a new sequence", true);
        groups.write(out, false);
        out.writeInt("Number of iterations for this sequence", 250);

        parameters().setFluvial();  // the static part's system type comes back with the domain
        test::RecordingBoxes boxes;
        JournalReader& in = reader();
        Groups staticPart;
        // The read calls return true on failure, so EXPECT_FALSE is the check for success here and
        // below.
        EXPECT_FALSE(staticPart.read(in, true));
        expectSame(staticPart, groups, true);
        // The store was switched to fluvial just before the reading, so this holds only if reading
        // the domain section puts the type of the journal into the store.
        EXPECT_TRUE(parameters().isTurbidite());
        bool sequence = false;
        // Also checks the position: if a section took one line too many or too few, this read
        // would not meet the flag.
        EXPECT_FALSE(in.readBool(sequence));
        EXPECT_TRUE(sequence);
        Groups sequencePart;
        EXPECT_FALSE(sequencePart.read(in, false));
        expectSame(sequencePart, groups, false);
        int32_t iterations = 0;
        EXPECT_FALSE(in.readInt(iterations));
        EXPECT_EQ(iterations, 250);
        // A journal in the current layout must be read without a single message in the log and
        // without a box.
        EXPECT_TRUE(_sink.logged().empty());
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

/// A static part and one sequence of 250 iterations, as the project writes them.
void writeJournal(JournalWriter& out, const Groups& staticPart, const Groups& sequencePart) {
    staticPart.write(out, true);
    // The reading goes straight from the static part to the sequence flag, so it has to pass over
    // this empty line.
    out.writeEmptyLine();
    out.writeBool("Define a new sequence", true);
    sequencePart.write(out, false);
    out.writeInt("Number of iterations for this sequence", 250);
}

TEST_F(JournalSections, WriteEveryGroupAsTheStoredJournalsAndReadThemBackByteForByte) {
    struct Case {
        const char* file;
        bool turbidite;
        bool changed;
    };
    // Two system types, each with default groups and with those of sample(), give the four stored
    // files.
    const Case cases[] = {{"every-group-fluvial-defaults.jnl", false, false},
                          {"every-group-turbidite-defaults.jnl", true, false},
                          {"every-group-fluvial.jnl", false, true},
                          {"every-group-turbidite.jnl", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The system type is set in two places, in the store here and in the domain record below,
        // and both must agree. Each case sets it anew, because the one before may have left the
        // other type.
        if (c.turbidite) {
            parameters().setTurbidite();
        } else {
            parameters().setFluvial();
        }
        Groups groups = c.changed ? sample() : Groups();
        // Needed for the changed fluvial case above all, since sample() always says "Turbidite".
        groups.domain.systemType = c.turbidite ? "Turbidite" : "Fluvial";
        // Both parts get the same groups, so the static part and the sequence differ in the file
        // only by what a sequence leaves out.
        writeJournal(writer(), groups, groups);
        // Copied before the second writing starts the journal over, as it is the reference for the
        // last comparison.
        const std::string text = written();
        // RAVOL_TEST_DATA_DIR is joined to "/project/" by the compiler, so the macro has to expand
        // to a string literal.
        EXPECT_EQ(text, test::TempDir::read(std::string(RAVOL_TEST_DATA_DIR "/project/") + c.file));

        test::RecordingBoxes boxes;
        JournalReader& in = reader();
        Groups staticPart;
        // ASSERT stops here, since after a failed read the rest of the journal would be read from
        // the wrong line.
        ASSERT_FALSE(staticPart.read(in, true));
        bool sequence = false;
        ASSERT_FALSE(in.readBool(sequence));
        Groups sequencePart;
        ASSERT_FALSE(sequencePart.read(in, false));
        // The sequence holds neither the domain nor the wells: they come from the static part.
        sequencePart.domain = staticPart.domain;
        // The closure is not copied along with these three: a sequence holds its own.
        sequencePart.wells.n_wells = staticPart.wells.n_wells;
        sequencePart.wells.well_names = staticPart.wells.well_names;
        sequencePart.wells.user_classes = staticPart.wells.user_classes;
        // The iteration count was not read back. writeJournal puts the constant 250 again, which
        // is why the texts can still match.
        writeJournal(writer(), staticPart, sequencePart);
        EXPECT_EQ(written(), text);
    }
}

TEST_F(JournalSections, ReadAJournalWithoutTheGrainSizeSections) {
    parameters().setTurbidite();
    Groups groups = sample();
    JournalWriter& out = writer();
    // The sections are written one by one in the order the reader expects, with aggradation
    // straight after the equilibrium profile. Going through Groups::write would add the sections
    // this layout must lack.
    groups.simu.writeJournal(out);
    groups.domain.writeJournal(out, true);
    groups.surface.writeJournal(out);
    groups.wells.writeJournal(out, true);
    groups.network.writeJournal(out);
    groups.erodibility.writeJournal(out);
    groups.avulsion.writeJournal(out);
    groups.equilibriumProfile.writeJournal(out);
    groups.aggradation.writeJournal(out);
    out.writeBool("Define a new sequence", false);
    Groups read;
    EXPECT_FALSE(read.read(reader(), true));
    EXPECT_EQ(read.aggradation.type, 3);
    EXPECT_EQ(read.aggradation.drapingIntensity, 0.25);
    // sample() set pbOptim to true and the coefficient to 0.8, so finding the defaults here, 1e30
    // for the coefficient, shows that nothing was read for the absent sections.
    EXPECT_EQ(read.grainsize.pbOptim, GrainsizeParams().pbOptim);
    EXPECT_EQ(read.massBalance.coefficient, 1e30);
    // Starts as true so that the false checked below can only come from the journal.
    bool sequence = true;
    EXPECT_FALSE(_reader.readBool(sequence));
    EXPECT_FALSE(sequence);
}

/// Reads a whole journal, part by part as the project replays it, and writes every part back.
void readAndWriteBack(JournalReader& in, JournalWriter& out) {
    Groups staticPart;
    // A failing ASSERT leaves this function only. The caller goes on and still compares whatever
    // had been written up to then.
    ASSERT_FALSE(staticPart.read(in, true));
    staticPart.write(out, true);
    bool sequence = false;
    // Ends when the flag cannot be read, as at the end of the journal, or when it is false. In
    // neither case is a flag written back, so the output stops after the last sequence.
    while (!in.readBool(sequence) && sequence) {
        Groups sequencePart;
        int32_t iterations = 0;
        ASSERT_FALSE(sequencePart.read(in, false));
        ASSERT_FALSE(in.readInt(iterations));
        // The empty line is not kept from the input but written anew before each sequence, so a
        // stored journal must have it there to match.
        out.writeEmptyLine();
        out.writeBool("Define a new sequence", true);
        sequencePart.write(out, false);
        out.writeInt("Number of iterations for this sequence", iterations);
    }
}

TEST_F(JournalSections, EveryStoredJournalReadsAndWritesBackByteForByte) {
    // An older layout comes back in today's layout, the items it lacks at their defaults, as its
    // "rewritten-" file holds it; the one without the Miscellaneous section says nothing of it.
    const std::string older = "older-layouts-fluvial.jnl";
    const std::filesystem::path folder = RAVOL_TEST_DATA_DIR "/project";
    int journals = 0;
    // The order of a directory iterator is unspecified, so no pass may depend on the one before:
    // the log, the boxes, the reader and the output all start afresh.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The "rewritten-" files hold expected output and are not read as journals of their own.
        if (entry.path().extension() != ".jnl" || name.starts_with("rewritten-")) continue;
        SCOPED_TRACE(name);
        ++journals;
        _sink.clear();
        test::RecordingBoxes boxes;
        // Reads the stored file in place with a reader of its own, while the output goes through
        // the writer of the fixture.
        JournalReader in(entry.path().string());
        ASSERT_FALSE(in.open());
        readAndWriteBack(in, writer());
        // The presence of a counterpart decides what to expect: older-layouts-fluvial.jnl is
        // compared with rewritten-older-layouts-fluvial.jnl if that exists, and with itself
        // otherwise.
        const bool rewritten = std::filesystem::exists(folder / ("rewritten-" + name));
        const std::string expected = rewritten ? "rewritten-" + name : name;
        EXPECT_EQ(written(), test::TempDir::read((folder / expected).string()));
        EXPECT_TRUE(boxes.boxes().empty());
        // The older layout is told, once for each warned item of each part.
        EXPECT_EQ(_sink.logged(test::WARNING).size(), name == older ? 7U : 0U);
    }
    // Without this count the test would pass on a folder with no journals. It has to change
    // whenever a stored journal is added or removed, but not for a "rewritten-" file.
    EXPECT_EQ(journals, 7);
}

}  // namespace
}  // namespace ravol
