/*
 * Checks the domain record on its three routes: to and from the journal, to and from the kernel
 * parameters, and into the grid. The record holds a length, a width and lags, while journal and
 * kernel hold node counts, so each crossing converts between them as length = (nodes - 1) * lag.
 * The boolean passed to the journal and kernel calls selects the static part; with false they do
 * nothing. Reading the system type also resets the kernel to that type's defaults, which is why
 * several tests plant a channel width first.
 */
#include "gui/project/DomainParams.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using DomainParamsTest = test::ProjectTest;

// Largest int32_t, given as the node count when length and lag yield no usable one.
constexpr int32_t UNSET = 2147483647;

// Sizes and lags are chosen to give different counts along the two axes: 10000 / 20 + 1 = 501 and
// 5000 / 25 + 1 = 201. Swapped axes therefore show up.
DomainParams domain(const std::string& systemType = "Turbidite") {
    DomainParams group;
    group.systemType = systemType;
    group.originX = 1234.5;
    group.originY = -6789.25;
    group.lagX = 20.0;
    group.lagY = 25.0;
    group.length = 10000.0;
    group.width = 5000.0;
    group.gridDirection = 30.0;
    group.zReference = -150.0;
    group.flatteningFile = "flat surface.kvx";
    return group;
}

// The size mode is left out, as it travels neither through the journal nor through the kernel.
// Numbers are compared to the precision of the written text, words exactly.
void expectSame(const DomainParams& read, const DomainParams& written) {
    EXPECT_EQ(read.systemType, written.systemType);
    for (double DomainParams::*value : {&DomainParams::originX, &DomainParams::originY, &DomainParams::length,
                                        &DomainParams::width, &DomainParams::lagX, &DomainParams::lagY,
                                        &DomainParams::gridDirection, &DomainParams::zReference}) {
        EXPECT_TRUE(test::sameAsWritten(read.*value, written.*value)) << read.*value << " " << written.*value;
    }
    EXPECT_EQ(read.flatteningFile, written.flatteningFile);
}

TEST(DomainParams, CountsNodesByRoundingHalvesAwayFromZeroAndRefusesWhatCannotBeACount) {
    struct Case {
        double length;
        double lag;
        int32_t nodes;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A count is the rounded quotient plus one: 10010 / 20 = 500.5 rounds to 501 and gives 502,
    // where rounding to even would give 501. A negative length still gives a count, -100 / 20 + 1
    // = -4. A lag that is zero, negative, infinite, NaN or 1e30 gives UNSET. So does a count
    // beyond int32_t: 4294967296 / 2 is already too large, and 2147483647 / 1 becomes so with the
    // added one.
    const std::vector<Case> cases = {
        {10000.0, 20.0, 501},       {10010.0, 20.0, 502},
        {10009.9, 20.0, 501},       {0.0, 20.0, 1},
        {-100.0, 20.0, -4},         {10000.0, 0.0, UNSET},
        {10000.0, -20.0, UNSET},    {10000.0, 1e30, UNSET},
        {10000.0, nan, UNSET},      {10000.0, inf, UNSET},
        {1e30, 20.0, UNSET},        {nan, 20.0, UNSET},
        {4294967296.0, 2.0, UNSET}, {2147483646.0, 1.0, 2147483647},
        {2147483647.0, 1.0, UNSET},
    };
    for (const Case& c : cases) {
        DomainParams group;
        group.length = c.length;
        group.lagX = c.lag;
        // Width and Y lag get the same numbers as length and X lag, so both axes must follow the
        // same rule.
        group.width = c.length;
        group.lagY = c.lag;
        int32_t nx = 0;
        int32_t ny = 0;
        group.nodeCounts(nx, ny);
        EXPECT_EQ(nx, c.nodes) << c.length << " / " << c.lag;
        EXPECT_EQ(ny, c.nodes) << c.length << " / " << c.lag;
    }
}

TEST(DomainParams, GivesTheGridItsNodesLocationAndRotation) {
    const GridParams grid = domain().toGridParams();
    EXPECT_EQ(grid.get_nx(), 501);
    EXPECT_EQ(grid.get_ny(), 201);
    EXPECT_EQ(grid.get_nz(), 1);
    EXPECT_FALSE(grid.is_3d());
    EXPECT_EQ(grid.get_dx(), 20.0);
    EXPECT_EQ(grid.get_dy(), 25.0);
    // The grid's own origin stays at zero; the position in the field goes into the location, with
    // the reference level as its z.
    EXPECT_EQ(grid.get_ox(), 0.0);
    EXPECT_EQ(grid.get_oy(), 0.0);
    EXPECT_EQ(grid.get_location().get_abscissa(), 1234.5);
    EXPECT_EQ(grid.get_location().get_ordinate(), -6789.25);
    EXPECT_EQ(grid.get_location().get_z(), -150.0);
    EXPECT_EQ(grid.get_rotation(), 30.0);
}

TEST_F(DomainParamsTest, WritesTheSystemTypeAndTheDomainOnlyInTheStaticPart) {
    domain().writeJournal(writer(), false);
    EXPECT_EQ(written(), "");
    DomainParams group = domain();
    // An empty file name is written as "none", so that the line is still there for the reader.
    group.flatteningFile.clear();
    group.writeJournal(writer(), true);
    EXPECT_EQ(written(),
              "      Turbidite # Simulation / System Type\n"
              "         1234.5 # Domain / Origin / X (m)\n"
              "       -6789.25 # Domain / Origin / Y (m)\n"
              "501             # Domain / Dimensions / Number of nodes along X\n"
              "201             # Domain / Dimensions / Number of nodes along Y\n"
              "20              # Domain / Lags / Lag X (m)\n"
              "25              # Domain / Lags / Lag Y (m)\n"
              "30              # Domain / Grid Direction (degrees)\n"
              "none            # Domain / Flattening Surface File\n"
              "-150            # Domain / Z Reference Level (m)\n");
}

TEST_F(DomainParamsTest, ReadsItsOwnOutputBackAndResetsTheKernelToItsSystemType) {
    for (const char* systemType : {"Fluvial", "Turbidite"}) {
        // An empty flattening file goes out as "none" and must come back empty, not as a file of
        // that name.
        for (const char* flattening : {"flat surface.kvx", ""}) {
            DomainParams group = domain(systemType);
            group.flatteningFile = flattening;
            group.writeJournal(writer(), true);
            // A value no default has, so the comparison below proves that reading the system type
            // put the kernel back to its defaults. Those defaults depend on the type, hence the
            // lookup after the read.
            parameters().setDouble(kw::CHNL_WIDTH, 42.0);
            DomainParams read;
            EXPECT_FALSE(read.readJournal(reader(), true));
            expectSame(read, group);
            EXPECT_EQ(parameters().getString(kw::SIM_TYPE), systemType);
            EXPECT_EQ(parameters().getDouble(kw::CHNL_WIDTH), parameters().getDoubleDefault(kw::CHNL_WIDTH));
        }
    }
    // Holds because Turbidite is the last type of the loop.
    EXPECT_EQ(parameters().getDouble(kw::CHNL_WIDTH), 800.0) << "the turbidite default";
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(DomainParamsTest, ReadsAndAppliesNothingInASequence) {
    readerOn("Turbidite # Simulation / System Type\n");
    DomainParams group = domain("Fluvial");
    EXPECT_FALSE(group.readJournal(_reader, false));
    EXPECT_FALSE(group.applyToKernel(false));
    // The first line must still be waiting in the reader, which proves that the call above
    // consumed nothing.
    std::string next;
    EXPECT_FALSE(_reader.readLine(next));
    EXPECT_EQ(next, "Turbidite");
    EXPECT_EQ(group.systemType, "Fluvial");
    EXPECT_TRUE(parameters().isFluvial());
    EXPECT_EQ(parameters().getDouble(kw::DOMAIN_OX), parameters().getDoubleDefault(kw::DOMAIN_OX));
}

TEST_F(DomainParamsTest, ReadsOldLayoutsAndRefusesOtherSystemTypes) {
    // The seven lines between the system type and the flattening file, shared by the cases:
    // origin, node counts, lags and direction.
    const std::string grid = "1234.5\n-6789.25\n501\n201\n20\n25\n30\n";
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        std::vector<test::Logged> messages;
        std::string flattening;  // from "old.kvx"
        double zReference;       // from 7
        bool turbidite;          // the kernel's system type afterwards
        bool reset;              // the kernel back to the defaults of that type
    };
    // A number where the flattening file is expected is taken as the reference level, with a
    // warning and an empty file name. "*" keeps the old name. An unknown system type fails and
    // leaves the kernel untouched, yet the rest of the section is still read, so the reference
    // becomes -150. A journal that ends early has already switched and reset the kernel by then,
    // while the reference keeps its 7.
    const std::vector<Case> cases = {
        {"NumberInPlaceOfTheFlatteningFile",
         "Fluvial\n" + grid + "-150 # Domain / Z Reference Level (m)\n99 # next group\n",
         false,
         {{test::WARNING, "Old journal detected < 8.3. Flattening surface file not specified"}},
         "",
         -150.0,
         false,
         true},
        {"FlatteningFileNone", "Turbidite\n" + grid + "none\n-150\n", false, {}, "", -150.0, true, true},
        {"KeptFlatteningFile",
         "Turbidite\n" + grid + "  * # kept\n-150\n",
         false,
         {},
         "old.kvx",
         -150.0,
         true,
         true},
        {"OtherSystemType",
         "Lobes\n" + grid + "none\n-150\n",
         true,
         {{test::ERROR, "Cannot open old Ravol projects were version is less than v5.00"}},
         "",
         -150.0,
         false,
         false},
        {"EndsInTheMiddle", "Turbidite\n1234.5\n-6789.25\n", true, {}, "", 7.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        parameters().setFluvial();
        // Set after the system type; it is still 42 at the end only if the read did not reset the
        // kernel.
        parameters().setDouble(kw::CHNL_WIDTH, 42.0);
        DomainParams group = domain("Fluvial");
        group.flatteningFile = "old.kvx";
        group.zReference = 7.0;
        EXPECT_EQ(group.readJournal(readerOn(c.journal), true), c.fails);
        EXPECT_EQ(_sink.logged(), c.messages);
        EXPECT_EQ(group.flatteningFile, c.flattening);
        EXPECT_EQ(group.zReference, c.zReference);
        EXPECT_EQ(parameters().isTurbidite(), c.turbidite);
        EXPECT_EQ(parameters().getDouble(kw::CHNL_WIDTH) != 42.0, c.reset);
    }
}

TEST_F(DomainParamsTest, LeavesTheItemAfterAnOldReferenceToTheNextGroup) {
    // Nine lines make up the old section, with -150 in the place of the flattening file. The 99
    // belongs to the next group, so the reader must not look for a further reference level after
    // using -150 as one.
    readerOn("Fluvial\n0\n0\n501\n201\n20\n25\n0\n-150\n99\n");
    DomainParams group;
    EXPECT_FALSE(group.readJournal(_reader, true));
    int32_t next = 0;
    EXPECT_FALSE(_reader.readInt(next));
    EXPECT_EQ(next, 99);
    // The journal gave counts, so the sizes are rebuilt from them: (501 - 1) * 20 and (201 - 1) *
    // 25.
    EXPECT_EQ(group.length, 10000.0);
    EXPECT_EQ(group.width, 5000.0);
}

TEST_F(DomainParamsTest, CarriesTheDomainBetweenTheKernelAndTheRecord) {
    const DomainParams defaults;
    EXPECT_EQ(defaults.systemType, parameters().getStringDefault(kw::SIM_TYPE));
    EXPECT_TRUE(defaults.sizeMode);
    EXPECT_EQ(defaults.lagX, parameters().getDoubleDefault(kw::DOMAIN_DX));
    // The kernel has no length parameter, so the default size must agree with its default count
    // and lag.
    EXPECT_EQ(defaults.length,
              (parameters().getIntDefault(kw::DOMAIN_NX) - 1) * parameters().getDoubleDefault(kw::DOMAIN_DX));
    EXPECT_EQ(defaults.width,
              (parameters().getIntDefault(kw::DOMAIN_NY) - 1) * parameters().getDoubleDefault(kw::DOMAIN_DY));

    EXPECT_FALSE(domain().applyToKernel(true));
    EXPECT_TRUE(parameters().isTurbidite());
    EXPECT_EQ(parameters().getInt(kw::DOMAIN_NX), 501);
    EXPECT_EQ(parameters().getInt(kw::DOMAIN_NY), 201);
    EXPECT_EQ(parameters().getDouble(kw::DOMAIN_ZREF), -150.0);
    DomainParams back;
    // The file name and the size mode have no counterpart in the kernel. Both are set away from
    // their defaults here to show that fromKernel leaves them alone.
    back.flatteningFile = "kept.kvx";
    back.sizeMode = false;
    back.fromKernel();
    DomainParams expected = domain();
    expected.flatteningFile = "kept.kvx";
    expectSame(back, expected);
    EXPECT_FALSE(back.sizeMode);
}

TEST_F(DomainParamsTest, AppliesAnUnusableLagAsACountTheKernelRefuses) {
    DomainParams group = domain();
    // Applying does not fail on a zero lag. It passes the UNSET count on, and the kernel's range
    // check is what reports it, returning true.
    group.lagX = 0.0;
    EXPECT_FALSE(group.applyToKernel(true));
    EXPECT_EQ(parameters().getInt(kw::DOMAIN_NX), UNSET);
    std::string report;
    EXPECT_TRUE(parameters().checkRanges(report));
}

}  // namespace
}  // namespace ravol
