// Every section of a journal written and read back in the project's order, in the static part and
// in a sequence, the way the project reads them: the grain-size item tells the journals that have
// the grain-size, sediment and mass-balance sections from older ones.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ProjectTest.h"
#include "gui/project/AggradationParams.h"
#include "gui/project/AvulsionParams.h"
#include "gui/project/DomainParams.h"
#include "gui/project/EquilibriumProfileParams.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/GrainsizeParams.h"
#include "gui/project/MassBalanceParams.h"
#include "gui/project/NetworkParams.h"
#include "gui/project/SedimentParams.h"
#include "gui/project/SimuParams.h"
#include "gui/project/SurfaceParams.h"
#include "gui/project/WellsParams.h"
#include "support/CommaLocale.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

using JournalSections = test::ProjectTest;

/// One record of every group, in the order of their sections.
struct Groups {
    SimuParams simu;
    DomainParams domain;
    SurfaceParams surface;
    WellsParams wells;
    NetworkParams channel;
    ErodibilityParams erodibility;
    AvulsionParams avulsions;
    EquilibriumProfileParams profile;
    GrainsizeParams grainSize;
    SedimentParams sediment;
    MassBalanceParams massBalance;
    AggradationParams aggradation;

    void write(JournalWriter& writer, bool initial) const {
        simu.writeJournal(writer);
        domain.writeJournal(writer, initial);
        surface.writeJournal(writer);
        wells.writeJournal(writer, initial);
        channel.writeJournal(writer);
        erodibility.writeJournal(writer);
        avulsions.writeJournal(writer);
        profile.writeJournal(writer);
        grainSize.writeJournal(writer);
        sediment.writeJournal(writer);
        massBalance.writeJournal(writer);
        aggradation.writeJournal(writer);
    }

    bool read(JournalReader& reader, bool initial) {
        if (simu.readJournal(reader) || domain.readJournal(reader, initial) || surface.readJournal(reader) ||
            wells.readJournal(reader, initial) || channel.readJournal(reader) ||
            erodibility.readJournal(reader) || avulsions.readJournal(reader) || profile.readJournal(reader)) {
            return true;
        }
        bool quickC0 = false;
        std::string word;
        if (!reader.readBool(quickC0, &word)) {
            if (grainSize.readJournal(reader, quickC0) || sediment.readJournal(reader) ||
                massBalance.readJournal(reader)) {
                return true;
            }
            word.clear();
        }
        return aggradation.readJournal(reader, word, initial);
    }
};

/// Every group away from its defaults, in a turbidite system.
Groups sample() {
    Groups groups;
    groups.simu.seed = 12345;
    groups.domain.systemType = "Turbidite";
    groups.surface.erosiveFile = "erosive.kvx";
    groups.wells.n_wells = 1;
    groups.wells.well_names = {"well 1.txt"};
    groups.wells.user_classes.setType(UserClassList::DISCRETE);
    EXPECT_TRUE(groups.wells.user_classes.addClass(UserClass(2, "Sand")));
    groups.wells.closure = 2.5;
    groups.channel.useCenterlineFile = true;
    groups.channel.centerlineFile = "line.txt";
    groups.channel.scale.kind = 2;
    groups.erodibility.mode = ErodibilityParams::RELATIVE_MAP;
    groups.erodibility.mapFile = "emap.kvx";
    groups.erodibility.offset = 0.5;
    groups.avulsions.regional = {1, 350, 470};
    groups.profile.changes = {2, 24, 30};
    groups.profile.variation.kind = 1;
    groups.grainSize.pb = true;
    groups.grainSize.pbOptim = true;
    groups.grainSize.optimMinClass = 4;
    groups.sediment.meanConcentration = 0.02;
    groups.massBalance.active = true;
    groups.massBalance.coefficient = 0.8;
    groups.aggradation.type = 3;
    groups.aggradation.thickness.kind = 3;
    groups.aggradation.drapingIntensity = 0.25;
    return groups;
}

void expectSame(const Groups& read, const Groups& written, bool initial) {
    EXPECT_EQ(read.simu.seed, written.simu.seed);
    EXPECT_EQ(read.surface.erosiveFile, written.surface.erosiveFile);
    EXPECT_EQ(read.wells.well_names, initial ? written.wells.well_names : std::vector<std::string>{});
    EXPECT_EQ(read.wells.user_classes.count(), initial ? 1 : 0);
    EXPECT_EQ(read.wells.closure, written.wells.closure);
    EXPECT_EQ(read.channel.centerlineFile, written.channel.centerlineFile);
    test::expectSameDistribution(read.channel.scale, written.channel.scale);
    EXPECT_EQ(read.erodibility.mode, written.erodibility.mode);
    EXPECT_EQ(read.erodibility.offset, written.erodibility.offset);
    EXPECT_EQ(read.erodibility.mapFile, written.erodibility.mapFile);
    test::expectSameProcess(read.avulsions.regional, written.avulsions.regional);
    test::expectSameProcess(read.profile.changes, written.profile.changes);
    test::expectSameDistribution(read.profile.variation, written.profile.variation);
    EXPECT_EQ(read.grainSize.pbOptim, written.grainSize.pbOptim);
    EXPECT_EQ(read.grainSize.optimMinClass, written.grainSize.optimMinClass);
    EXPECT_EQ(read.sediment.meanConcentration, written.sediment.meanConcentration);
    EXPECT_EQ(read.massBalance.coefficient, written.massBalance.coefficient);
    EXPECT_EQ(read.aggradation.type, written.aggradation.type);
    test::expectSameDistribution(read.aggradation.thickness, written.aggradation.thickness);
    EXPECT_EQ(read.aggradation.drapingIntensity, written.aggradation.drapingIntensity);
    EXPECT_EQ(read.aggradation.drapingFacies, written.aggradation.drapingFacies);
}

TEST_F(JournalSections, ReadBackInTheStaticPartAndInASequenceWhateverTheLocale) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "C locale");
        std::optional<test::CommaLocale> locale;
        if (comma) locale.emplace();
        parameters().setTurbidite();
        const Groups groups = sample();
        JournalWriter& out = writer();
        groups.write(out, true);
        out.writeBool("Define a new sequence", true);
        groups.write(out, false);
        out.writeInt("Number of iterations for this sequence", 250);

        parameters().setFluvial();  // the static part's system type comes back with the domain
        test::RecordingBoxes boxes;
        JournalReader& in = reader();
        Groups staticPart;
        EXPECT_FALSE(staticPart.read(in, true));
        expectSame(staticPart, groups, true);
        EXPECT_TRUE(parameters().isTurbidite());
        bool sequence = false;
        EXPECT_FALSE(in.readBool(sequence));
        EXPECT_TRUE(sequence);
        Groups sequencePart;
        EXPECT_FALSE(sequencePart.read(in, false));
        expectSame(sequencePart, groups, false);
        int32_t iterations = 0;
        EXPECT_FALSE(in.readInt(iterations));
        EXPECT_EQ(iterations, 250);
        EXPECT_TRUE(_sink.logged().empty());
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(JournalSections, ReadAJournalWithoutTheGrainSizeSections) {
    parameters().setTurbidite();
    Groups groups = sample();
    JournalWriter& out = writer();
    groups.simu.writeJournal(out);
    groups.domain.writeJournal(out, true);
    groups.surface.writeJournal(out);
    groups.wells.writeJournal(out, true);
    groups.channel.writeJournal(out);
    groups.erodibility.writeJournal(out);
    groups.avulsions.writeJournal(out);
    groups.profile.writeJournal(out);
    groups.aggradation.writeJournal(out);
    out.writeBool("Define a new sequence", false);
    Groups read;
    EXPECT_FALSE(read.read(reader(), true));
    EXPECT_EQ(read.aggradation.type, 3);
    EXPECT_EQ(read.aggradation.drapingIntensity, 0.25);
    EXPECT_EQ(read.grainSize.pbOptim, GrainsizeParams().pbOptim);
    EXPECT_EQ(read.massBalance.coefficient, 1e30);
    bool sequence = true;
    EXPECT_FALSE(_reader.readBool(sequence));
    EXPECT_FALSE(sequence);
}

}  // namespace
}  // namespace ravol
