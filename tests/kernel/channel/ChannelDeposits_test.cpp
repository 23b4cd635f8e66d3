/*
 * Runs a channel's deposition, erosion, fill and drawing calls on small domains and compares what
 * they leave with values worked out by hand. A deposit test sets column tops and water depths,
 * lets the channel or the domain act on them, then reads back top, water depth and facies. The
 * channels have their surface at 5 m and a maximum depth of 3 m, which puts the bed at 2 m.
 * Derived fixtures add a statistics file, which has to be closed before it is read, and longer
 * channels over 1 m cells for the plugs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/channel/ChannelDrawing.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/FaciesCodes.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using namespace ravol::test::codes;

class ChannelDepositsTest : public test::ChannelDomainTest {
protected:
    /// Three points 10 m apart from (20, 50) at elevation 5, 10 m wide (mean depth 2 m), as they
    /// stand: the first segment covers row 5 only, column (2, 5) first; the bed lies 3 m below
    /// the centreline.
    std::unique_ptr<Channel> narrow() {
        auto model = straightChannel(3, 5.0, 0.0, 0.0, 0.0, 10.0);
        Channel raw(&_calc, {Point3D(20, 50, 5), Point3D(30, 50, 5), Point3D(40, 50, 5)});
        auto channel = std::make_unique<Channel>(&_calc, *model, false);
        channel->takePoints(raw.first(), true);
        // The points taken from raw have not been through computeInitialFlow, so their flows are
        // set here, with a width of 10 m and a mean depth of 2 m.
        for (ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
            p->flow().init(10.0, 2.0, 1.0, 0.0, 0.01, _parameters.getSedLoadFractions());
        }
        return channel;
    }

    // Gives the eight columns around (i, j) the same dry top and leaves the centre as it is. The
    // centre must lie at least one column inside the domain's edges, since i - 1 to i + 1 and j -
    // 1 to j + 1 are all accessed.
    static void setNeighbours(Domain& domain, int32_t i, int32_t j, double top) {
        for (int32_t b = j - 1; b <= j + 1; ++b) {
            for (int32_t a = i - 1; a <= i + 1; ++a) {
                if (a != i || b != j) setTop(domain, a, b, top);
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Plain and graded deposits

TEST_F(ChannelDepositsTest, BedAboveTheColumnsIsFilledWithPointBarOnce) {
    // The bed lies at 5 - 3 = 2 m and the columns start at 0, so the centre gains 2 m of deposit
    // and holds 3 m of water up to the surface. A second fill by the other segment would show in
    // these numbers.
    auto domain = makeDomain(10, 10);
    auto channel = straightChannel(3, 10.0, 20.0, 50.0, 5.0);
    channel->updateDeposits(*domain, _mb, 7, false);
    const DepositionSet& centre = *domain->at(3, 5);  // under both segments
    EXPECT_DOUBLE_EQ(centre.getTop(false), 2.0);
    EXPECT_DOUBLE_EQ(centre.getWaterDepth(), 3.0);
    EXPECT_EQ(centre.getTopFacies().code(), PB);
    EXPECT_EQ(centre.units().front()._facies.grain_class(), 10);
    EXPECT_EQ(centre.age(), 7u);
    EXPECT_TRUE(centre.isUpdated());
    // Half the 20 m width reaches from y = 50 to y = 60, exactly where row 6 lies. The depth is 0
    // there, so the column is filled up to 5 m, while row 7 at y = 70 is not touched.
    const DepositionSet& bank = *domain->at(3, 6);  // on the bank line: no depth
    EXPECT_DOUBLE_EQ(bank.getTop(false), 5.0);
    EXPECT_EQ(bank.getWaterDepth(), 0.0);
    EXPECT_FALSE(domain->at(3, 7)->isUpdated());
}

TEST_F(ChannelDepositsTest, ColumnAboveTheBedIsErodedOnlyWhenAsked) {
    for (const bool erode : {false, true}) {
        auto domain = makeDomain(10, 10);
        // The top at 4 m stands 2 m above the bed. With erosion it is cut to 2 m and gets 3 m of
        // water; without, it keeps its top and stays dry although the channel's surface is 1 m
        // higher. In both cases the column counts as updated.
        setTop(*domain, 2, 5, 4.0);
        auto channel = straightChannel(3, 10.0, 20.0, 50.0, 5.0);
        channel->depositSegment(*domain, _mb, channel->point(0), channel->point(1), 1, Facies(PB, 10), erode);
        const DepositionSet& column = *domain->at(2, 5);
        EXPECT_DOUBLE_EQ(column.getTop(false), erode ? 2.0 : 4.0);
        EXPECT_DOUBLE_EQ(column.getWaterDepth(), erode ? 3.0 : 0.0);
        EXPECT_TRUE(column.isUpdated());
    }
}

TEST_F(ChannelDepositsTest, GradedDepositInTheThalwegStartsWithALagLayer) {
    auto domain = makeDomain(10, 10);
    setNeighbours(*domain, 2, 5, 10.0);  // high dry banks: no cap
    auto channel = narrow();
    channel->depositSegmentGraded(*domain, _mb, channel->point(0), channel->point(1), 1, Facies(PB, 10),
                                  false);
    const DepositionSet& column = *domain->at(2, 5);
    ASSERT_GE(column.units().size(), 2u);
    // hflow = 3 m: the lag reaches 0.03 m above the top, with the grain of the channel lag.
    EXPECT_EQ(column.units().front()._facies.grain_class(), 13);
    EXPECT_EQ(column.units().front()._facies.code(), PB);
    // A step is 0.01 m thick, so the 0.03 m of lag make three steps.
    EXPECT_EQ(column.units().front()._steps, 3u);
    EXPECT_LT(column.units()[1]._facies.grain_class(), 13);
    EXPECT_DOUBLE_EQ(column.getTop(false), 2.0);
    EXPECT_DOUBLE_EQ(column.getWaterDepth(), 3.0);
}

TEST_F(ChannelDepositsTest, PointBarStopsAtTheHighestDryNeighbour) {
    ASSERT_TRUE(_parameters.setBool("GR_PB", true));
    ASSERT_TRUE(_parameters.setBool("GR_PB_PROXY", true));
    auto domain = makeDomain(10, 10);
    // The bed at 2 m is higher than the eight dry neighbours at 1 m, so the point bar may only
    // build up to 1 m. The setting with banks at 10 m, in the test above, lets the same deposit
    // reach 2 m.
    setNeighbours(*domain, 2, 5, 1.0);
    auto channel = narrow();
    channel->depositSegmentGraded(*domain, _mb, channel->point(0), channel->point(1), 1, Facies(PB, 10),
                                  false);
    const DepositionSet& column = *domain->at(2, 5);
    EXPECT_DOUBLE_EQ(column.getTop(false), 1.0);
    EXPECT_DOUBLE_EQ(column.getWaterDepth(), 1.0) << "the bed at 2 m lies 1 m above the bank";
    EXPECT_EQ(column.units().front()._facies.grain_class(), 13);

    // A second segment over an updated column does nothing more; channel lag is never capped.
    channel->depositSegmentGraded(*domain, _mb, channel->point(0), channel->point(1), 1, Facies(PB, 10),
                                  false);
    EXPECT_DOUBLE_EQ(column.getTop(false), 1.0);
    // A new domain is needed here, as the column of the first one is already updated and would
    // refuse a further deposit. With the same banks at 1 m, the channel lag still reaches the bed
    // at 2 m.
    auto other = makeDomain(10, 10);
    setNeighbours(*other, 2, 5, 1.0);
    channel->aggradeDeposits(*other, _mb, 1);
    EXPECT_DOUBLE_EQ(other->at(2, 5)->getTop(false), 2.0);
    EXPECT_EQ(other->at(2, 5)->getTopFacies().code(), 1);
}

TEST_F(ChannelDepositsTest, PlainWaterDepthFill) {
    auto domain = makeDomain(4, 4);
    setTop(*domain, 1, 1, 2.0, 0.3);
    setTop(*domain, 2, 1, 2.0, 0.3);
    domain->at(2, 1)->setUpdated(true);
    std::vector<ChannelCell> cells(3, ChannelCell(&_calc));
    // The three cells stand for three cases: a wet column, a wet column already updated, and a
    // column without water. The first is filled by its own water depth, from 2.0 to 2.3 m, and the
    // other two are left as they are.
    cells[0].i = 1, cells[0].j = 1;
    cells[1].i = 2, cells[1].j = 1;
    cells[2].i = 3, cells[2].j = 3;
    domain->fillChannelWaterDepth(cells, 4);
    const DepositionSet& filled = *domain->at(1, 1);
    EXPECT_DOUBLE_EQ(filled.getTop(false), 2.3);
    EXPECT_EQ(filled.getWaterDepth(), 0.0);
    // setTop writes the top without adding a unit, so the one unit found here comes from the fill.
    ASSERT_EQ(filled.units().size(), 1u);
    EXPECT_EQ(filled.units().front()._facies.code(), PB);
    EXPECT_EQ(filled.units().front()._facies.grain_class(), 10);
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getWaterDepth(), 0.3) << "updated columns wait";
    EXPECT_TRUE(domain->at(3, 3)->units().empty());
}

TEST_F(ChannelDepositsTest, GradedWaterDepthFillStopsAtTheBank) {
    ASSERT_TRUE(_parameters.setBool("GR_PB", true));
    ASSERT_TRUE(_parameters.setBool("GR_PB_PROXY", true));
    auto domain = makeDomain(4, 4);
    setNeighbours(*domain, 1, 1, 2.5);
    // The water surface is at 1 + 2 = 3 m, above the banks at 2.5 m. The fill therefore adds 1.5 m
    // instead of 2 m, and the remaining half metre of water is dropped rather than kept as depth.
    setTop(*domain, 1, 1, 1.0, 2.0);
    auto channel = narrow();
    std::vector<ChannelCell> cells(1, ChannelCell(&_calc));
    cells[0].i = 1, cells[0].j = 1;
    // Unlike the plain fill above, the graded one is given an elevation and a flow in the cell,
    // from which the layers and their grain can be worked out.
    cells[0].elevation = 3.0;
    cells[0].flow = channel->first()->flow();
    domain->fillChannelWaterDepthWithGrain(*channel, cells, 2);
    const DepositionSet& column = *domain->at(1, 1);
    EXPECT_DOUBLE_EQ(column.getTop(false), 2.5) << "the surface at 3 m is capped by the bank at 2.5 m";
    EXPECT_EQ(column.getWaterDepth(), 0.0);
    EXPECT_EQ(column.getTopFacies().code(), PB);
}

TEST_F(ChannelDepositsTest, GhostFill) {
    struct Case {
        double thickness;
        double top;
        double wd;
    };
    // The columns start at 0 with the surface at 5 m. A thickness of 100 m is cut off at the
    // surface and leaves no water; a thickness of 1 m raises the top to 1 m and leaves 5 - 1 = 4 m
    // of water.
    for (const Case& c : {Case{100.0, 5.0, 0.0}, Case{1.0, 1.0, 4.0}}) {
        auto domain = makeDomain(10, 10);
        auto channel = straightChannel(3, 10.0, 20.0, 50.0, 5.0);
        channel->fillGhostChannel(*domain, _mb, 3, c.thickness);
        const DepositionSet& centre = *domain->at(2, 5);  // under the first segment only
        EXPECT_DOUBLE_EQ(centre.getTop(false), c.top);
        EXPECT_DOUBLE_EQ(centre.getWaterDepth(), c.wd);
        EXPECT_EQ(centre.getTopFacies().code(), HP);
        EXPECT_EQ(centre.getTopFacies().grain_class(), 2);
        EXPECT_TRUE(centre.isUpdated());
    }
}

TEST_F(ChannelDepositsTest, FootprintErosionLowersWetColumnsToTheirWaterBed) {
    auto domain = makeDomain(10, 10);
    // The new top is the channel's surface less the column's own water depth, 5 - 2 = 3 m, and not
    // the channel's bed at 2 m. The dry column also stands above the surface but must keep its 6
    // m.
    setTop(*domain, 3, 5, 6.0, 2.0);
    setTop(*domain, 2, 5, 6.0);
    auto channel = straightChannel(3, 10.0, 20.0, 50.0, 5.0);
    EXPECT_TRUE(channel->erodeFootprint(*domain));
    EXPECT_DOUBLE_EQ(domain->at(3, 5)->getTop(false), 3.0);
    EXPECT_DOUBLE_EQ(domain->at(2, 5)->getTop(false), 6.0) << "dry land stays";
}

// ---------------------------------------------------------------------------------------------
// Grain-size profiles and statistics rows

TEST_F(ChannelDepositsTest, ProxyProfileHasTenLayersUpToHmax) {
    auto channel = narrow();
    Flow flow = channel->first()->flow();
    struct Case {
        bool fluvial;
        double u1;
        double expectedAtOne;
    };
    // The size compared is the one of the top layer, at height 1. With u1 = 0 the fluvial value is
    // 0.65208 alone, with u1 = -0.5 it drops by 0.05147 * 0.5, and the turbiditic run has
    // coefficients of its own, so a mix-up of the two rules would show.
    for (const Case& c : {Case{true, 0.0, 0.65208}, Case{true, -0.5, 0.65208 - 0.05147 * 0.5},
                          Case{false, 0.5, 0.7063 - 0.01238 * 0.5 - 0.001084}}) {
        if (c.fluvial) {
            _parameters.setFluvial();
        } else {
            _parameters.setTurbidite();
        }
        flow.setU1(c.u1);
        std::vector<double> sizes;
        std::vector<double> heights;
        channel->grainProfileProxy(flow, 0.0, 1.0, sizes, heights);
        ASSERT_EQ(heights.size(), 10u);
        ASSERT_EQ(sizes.size(), 10u);
        for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(heights[k], 0.1 * (k + 1), 1e-12);
        EXPECT_DOUBLE_EQ(heights.back(), 1.0);
        EXPECT_NEAR(sizes.back(), c.expectedAtOne, 1e-12);
    }
    // Fresh lists, because a profile adds its layers to what the lists already hold.
    std::vector<double> sizes;
    std::vector<double> heights;
    channel->grainProfileProxy(flow, 2.0, 2.0, sizes, heights);
    EXPECT_EQ(heights, std::vector<double>{2.0}) << "no thickness: one layer at hmax";
}

class GrainStatsTest : public ChannelDepositsTest {
protected:
    void SetUp() override {
        ChannelDepositsTest::SetUp();
        // The name and the switch are set before the file is opened, so that the table goes to the
        // temporary directory.
        _tracer.setGrainsizeStatsFileName(_dir.file("GrainsizeStats.csv"));
        _tracer.setGrainsizeStatsOn(true);
        ASSERT_TRUE(_tracer.openStatsFiles());
    }

    /// The table's rows once closed: its lines are put in place then.
    std::vector<std::string> rows() {
        _tracer.closeGrainsizeStatsFile();
        std::ifstream in(_dir.file("GrainsizeStats.csv"));
        std::vector<std::string> lines;
        // The first line is the header, so a table holds one line more than it has rows.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir _dir;
};

TEST_F(GrainStatsTest, RowsHoldTenFieldsAndIncludeTheLagEntry) {
    auto channel = narrow();
    Flow flow = channel->first()->flow();
    flow.setU1(0.25);
    // The lists already hold one lag entry, a size of 0.875 at 0.03 m, when the profile is
    // computed. The profile adds its layers behind it and writes a row for the lag entry too,
    // hence the row count of sizes.size() after the call.
    std::vector<double> sizes = {0.875};
    std::vector<double> heights = {0.03};
    channel->grainProfileOptimised(flow, 0.01, 1, 0.03, 0.5, 3.0, sizes, heights);
    const std::vector<std::string> lines = rows();
    ASSERT_EQ(lines.size(), 1 + sizes.size());
    EXPECT_EQ(
        lines[0],
        "Side;Flow_Max_Thickness;Flow_Eff_Thickness;Flow_Super_Elev;Flow_Mean_Velocity;Flow_Mean_Concent;"
        "Flow_Velocity_Perturb;Elevation;Curvature;Grainsize");
    // The velocity and the concentration go through the same number formatting as the table, so
    // the comparison is on text and does not depend on how many digits are printed. The 0.25 is
    // the u1 set above.
    const std::string middle =
        ";" + NumberText::general(flow.u0()) + ";" + NumberText::general(flow.meanConcentration()) + ";0.25;";
    // The row starts with side 1, maximum thickness 3, effective thickness 2 and no
    // superelevation, and ends with the height, the curvature 0.01 and the size of the lag entry.
    // The next row has the same flow fields and takes its height and size from index 1.
    EXPECT_EQ(lines[1], "1;3;2;0" + middle + "0.03;0.01;0.875");
    EXPECT_EQ(lines[2], "1;3;2;0" + middle + NumberText::general(heights[1]) + ";0.01;" +
                            NumberText::general(sizes[1]));
    // Nine separators make ten fields, in the header as well as in the rows.
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 9) << line;
}

TEST_F(GrainStatsTest, PhysicalProfileWritesItsRowsInOneLine) {
    auto channel = narrow();
    Flow flow = channel->first()->flow();
    // The physical profile is computed from a flow whose transport capacity has been worked out
    // first.
    flow.computeTransportCapacity(0, false);
    std::vector<double> sizes;
    std::vector<double> heights;
    channel->grainProfile(flow, -0.02, -1, 0.0, 3.0, 0.5, sizes, heights);
    // Without a layer the last line would be the header, and the check of the side below would say
    // nothing about a row.
    ASSERT_FALSE(sizes.empty());
    const std::vector<std::string> lines = rows();
    ASSERT_EQ(lines.size(), 1 + sizes.size());
    EXPECT_EQ(lines.back().substr(0, 3), "-1;");
}

TEST_F(GrainStatsTest, NothingIsWrittenWhenTheStatisticsAreOffOrTheProxyIsUsed) {
    auto channel = narrow();
    Flow flow = channel->first()->flow();
    std::vector<double> sizes;
    std::vector<double> heights;
    // The proxy runs while the statistics are still on, so the lack of rows is due to the proxy
    // itself. They are switched off only for the second call.
    channel->grainProfileProxy(flow, 0.0, 1.0, sizes, heights);
    _tracer.setGrainsizeStatsOn(false);
    channel->grainProfileOptimised(flow, 0.01, 1, 0.0, 0.5, 3.0, sizes, heights);
    // Ten layers come from the proxy and ten from the optimised profile, which adds to the lists
    // instead of replacing them.
    EXPECT_EQ(sizes.size(), 20u) << "the lists are filled all the same";
    EXPECT_EQ(rows().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Plugs

TEST_F(ChannelDepositsTest, SandPlugGrainClass) {
    struct Case {
        bool grPb;
        bool optim;
        int32_t low;
        int32_t high;
        int expected;
    };
    // The class is the middle of the two bounds in whole numbers, (3 + 12) / 2 = 7, whichever
    // bound is larger. For 14 and 20 the middle is 17, which is held at 14, the last of the
    // classes 0 to 14.
    const std::vector<Case> cases = {
        {false, false, 3, 12, 9},  // no graded point bars
        {true, true, 3, 12, 7},    // halfway, rounded down
        {true, true, 12, 3, 7},    // reversed bounds do not wrap around
        {true, true, 10, 4, 7},   {true, true, 13, 13, 13},
        {true, true, 14, 20, 14},  // kept within the 15 classes
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(_parameters.setBool("GR_PB", c.grPb));
        ASSERT_TRUE(_parameters.setBool("GR_PB_OPTIM", c.optim));
        ASSERT_TRUE(_parameters.setValue("GR_PB_OPTIM_MIN", c.low));
        ASSERT_TRUE(_parameters.setValue("GR_PB_OPTIM_MAX", c.high));
        auto channel = narrow();
        const Facies plug = channel->sandPlugFacies();
        EXPECT_EQ(plug.code(), SP);
        EXPECT_EQ(plug.grain_class(), c.expected) << c.low << " " << c.high;
    }
    // GR_PB is still true from the last case, so this covers graded point bars without
    // optimisation, where the median class is used.
    ASSERT_TRUE(_parameters.setBool("GR_PB_OPTIM", false));
    EXPECT_EQ(narrow()->sandPlugFacies().grain_class(), _parameters.getMedianGrainClass());
}

TEST_F(ChannelDepositsTest, SegmentFillErodesUnlessTheColumnWasJustBuilt) {
    // The fill is made at age 6. A column of age 5 is cut from 4 m to the bed at 2 m, takes sand
    // up to 3.5 m and is topped up to 5 m with MP. A column of age 6 is not cut; its top at 4 m is
    // already above 3.5 m, so it gets no sand, just 1 m of MP.
    for (const uint32_t age : {5u, 6u}) {
        auto domain = makeDomain(10, 10);
        setTop(*domain, 2, 5, 4.0, 1.0);
        domain->at(2, 5)->setAge(age);
        auto channel = narrow();
        channel->fillSegment(*domain, _mb, channel->point(0), channel->point(1), 0.5, 6);
        const DepositionSet& column = *domain->at(2, 5);
        EXPECT_DOUBLE_EQ(column.getTop(false), 5.0);
        EXPECT_EQ(column.getWaterDepth(), 0.0);
        EXPECT_EQ(column.getTopFacies().code(), MP);
        // Eroded to the bed at 2 m, then sand plug up to half the depth: 1.5 m.
        EXPECT_NEAR(column.faciesThickness(Facies(SP), 0.0, 10.0), age == 6u ? 0.0 : 1.5, 1e-9) << age;
    }
}

class PlugFillTest : public ChannelDepositsTest {
protected:
    /// A straight stretch of `count` points 5 m apart from x = 10 along y = 10, 10 m wide, at
    /// elevation 5, on a domain of 1 m cells whose tops are at 5 m.
    void build(int count) {
        // The points run from x = 10 to x = 5 * count + 5, which leaves room on both ends and on
        // both sides for the 10 m width. A further call replaces the domain and the channel, so
        // the cases of one test do not add up.
        _domain = makeDomain(count * 5 + 20, 20, 1.0);
        setTops(*_domain, 5.0);  // level with the channel's surface: the fills erode down to the bed first
        _channel = straightChannel(count, 5.0, 10.0, 10.0, 5.0, 10.0);
    }

    /// Sand-plug thickness on the centreline halfway along the segment ending at point k.
    double sandAt(int k) const {
        // Segment k runs from x = 5 + 5k to x = 10 + 5k, and the column read lies 3 m along it: x
        // = 13 for k = 1. The index must therefore start at 1. The range from -10 to 10 m takes in
        // the whole column.
        const auto i = static_cast<int32_t>(10 + 5 * k - 2);
        return _domain->at(i, 10)->faciesThickness(Facies(SP), -10.0, 10.0);
    }

    /// Expected sand-plug thickness: the fraction of the 3 m depth, in whole steps.
    static double sand(double f) { return std::round(300.0 * f) / 100.0; }

    std::unique_ptr<Domain> _domain;
    std::unique_ptr<Channel> _channel;
};

TEST_F(PlugFillTest, LoopOfTenWidthsDecaysFromBothNecks) {
    build(21);  // L = 100 m = 10 W
    ChannelPoint* first = _channel->first();
    ChannelPoint* last = _channel->last();
    _channel->fillCutoffLoop(first, last, *_domain, _mb, 1, 0.2);
    // The loop's points are gone from the channel after the fill, so the checks that follow read
    // the domain alone.
    EXPECT_EQ(_channel->pointCount(), 0);
    double previous = 0.0;
    for (int k = 1; k < 20; ++k) {
        const double s = 5.0 * k;
        // The first half decays over 50 m and the second rises towards the other neck over 60 m,
        // so the two are not mirror images: 2.22 m of sand at s = 5 but 2.34 m at s = 95. At s =
        // 50 neither rule applies and the value of s = 45 is carried on.
        double f = previous;
        if (s < 50.0) f = std::exp(-3.0 * s / 50.0);
        if (s > 50.0) f = std::exp(-3.0 * (100.0 - s) / 60.0);
        EXPECT_NEAR(sandAt(k), sand(f), 0.011) << "s = " << s;
        previous = f;
    }
    EXPECT_EQ(_domain->at(108, 10)->units().size(), 0u) << "the last segment is not filled";
}

TEST_F(PlugFillTest, LoopOfThirtyWidthsKeepsItsMinimumInTheMiddle) {
    build(61);  // L = 300 m = 30 W
    _channel->fillCutoffLoop(_channel->first(), _channel->last(), *_domain, _mb, 1, 0.2);
    EXPECT_NEAR(sandAt(10), sand(std::exp(-3.0 * 50.0 / 120.0)), 0.011);
    // The upstream decay runs over 12 W = 120 m here, not over half the length. Its last value, at
    // s = 115, is exp(-2.875) = 0.056, or 0.17 m, and holds from s = 120 to s = 240. The last 60 m
    // then rise towards the downstream neck, to 1.82 m at s = 290.
    const double floor = sand(std::exp(-3.0 * 115.0 / 120.0));
    for (const int k : {24, 30, 40, 48}) EXPECT_NEAR(sandAt(k), floor, 0.011) << k;
    EXPECT_NEAR(sandAt(58), sand(std::exp(-3.0 * 10.0 / 60.0)), 0.011);
}

TEST_F(PlugFillTest, OldLoopRuleDecaysWithTheDistanceToTheNearerNeck) {
    _parameters.setOldFillingAlgorithm(true);
    build(21);
    _channel->fillCutoffLoop(_channel->first(), _channel->last(), *_domain, _mb, 1, 0.2);
    for (const int k : {2, 8, 15}) {
        const double s = 5.0 * k;
        // Here the 0.2 passed to the fill sets the decay, whereas it has no part in the expected
        // values of the two tests above. At k = 15 the nearer neck is 25 m away, which gives
        // exp(-1) = 0.368, or 1.10 m.
        EXPECT_NEAR(sandAt(k), sand(std::exp(-0.2 * std::min(s, 100.0 - s) / 5.0)), 0.011) << k;
    }
}

TEST_F(PlugFillTest, AbandonedStretchBySide) {
    struct Case {
        int32_t side;
        bool old;
    };
    // Side 1 has sand in the last 60 m only, growing towards the downstream end; side -1 decays
    // from the upstream end over the full 120 m; side 0 has none. The old rule is expected to
    // decay from upstream even with side 1, so the side plays no part in it.
    for (const Case& c : {Case{1, false}, Case{-1, false}, Case{0, false}, Case{1, true}}) {
        _parameters.setOldFillingAlgorithm(c.old);
        build(25);  // L = 120 m = 12 W
        _channel->fillAbandoned(*_domain, _mb, 1, c.side, 0.005);
        EXPECT_EQ(_channel->pointCount(), 0);
        for (int k = 1; k < 24; ++k) {
            const double s = 5.0 * k;
            double f = 0.0;
            if (c.old) {
                f = std::exp(-0.005 / 5.0 * s);
            } else if (c.side == 1) {
                f = s > 60.0 ? std::exp(-3.0 * (120.0 - s) / 60.0) : 0.0;
            } else if (c.side == -1) {
                f = std::exp(-3.0 * s / 120.0);
            }
            EXPECT_NEAR(sandAt(k), sand(f), 0.011) << c.side << " s = " << s;
            // Whatever the share of sand, the rest of the depth is filled as well, so the top
            // comes back to 5 m even where f is 0.
            EXPECT_NEAR(_domain->at(10 + 5 * k - 2, 10)->getTop(false), 5.0, 1e-9) << "filled to the surface";
        }
    }
}

TEST_F(PlugFillTest, NegativeFactorOnlyDriesTheStretch) {
    build(9);
    // Overwrites the tops set by build: with 2 m of water in all columns, the ones dried by the
    // call stand out from those it did not reach.
    for (int32_t i = 0; i < _domain->get_nx(); ++i) {
        for (int32_t j = 0; j < 20; ++j) setTop(*_domain, i, j, 0.0, 2.0);
    }
    // Point 2 is at x = 20. The stretch from there on leaves the channel, so points 0 and 1 remain
    // and point 1 becomes the last.
    ChannelPoint* from = _channel->point(2);
    _channel->fillAbandonedFrom(from, *_domain, _mb, 1, -1.0);
    EXPECT_EQ(_channel->pointCount(), 2);
    EXPECT_EQ(_channel->last(), _channel->point(1));
    for (int32_t i = 20; i <= 45; ++i) {  // the segments ending at points 3 to 7
        EXPECT_EQ(_domain->at(i, 10)->getWaterDepth(), 0.0) << i;
        EXPECT_TRUE(_domain->at(i, 10)->units().empty());
        EXPECT_EQ(_domain->at(i, 10)->getTop(false), 0.0);
    }
    EXPECT_EQ(_domain->at(15, 10)->getWaterDepth(), 2.0) << "upstream of the stretch";
    EXPECT_EQ(_domain->at(48, 10)->getWaterDepth(), 2.0) << "the segment into the last point is not walked";
}

TEST_F(PlugFillTest, TurbiditicPlugsAreHemipelagic) {
    _parameters.setTurbidite();
    build(5);
    // Side 0 leaves no sand, so the column at x = 18, under the second segment, shows the facies
    // that fills the rest of the plug.
    _channel->fillAbandoned(*_domain, _mb, 1, 0, 0.005);
    EXPECT_EQ(_domain->at(18, 10)->getTopFacies().code(), HP);
    EXPECT_EQ(_domain->at(18, 10)->getTopFacies().grain_class(), 2);
}

// ---------------------------------------------------------------------------------------------
// Drawing geometry

TEST_F(ChannelDepositsTest, BankOutlineAndSurfaceVertices) {
    auto channel = straightChannel(3, 5.0, 0.0, 0.0, 5.0, 10.0);
    // The value already in the list must be gone afterwards: the outline replaces the content.
    // Three points with two banks of two coordinates make 12 numbers, starting with (0, 5) and (0,
    // -5) at half the width.
    std::vector<double> out = {42.0};
    ChannelDrawing(*channel).bankOutline(out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 4), (std::vector<double>{0, 5, 0, -5}));
    ChannelDrawing(*channel).surfaceVertices(3, out, 2.0);
    // Three points with three vertices across, of three coordinates, make 27 numbers. The doubled
    // elevations are 5 * 2 = 10 on the banks and (5 - 3) * 2 = 4 in the centre.
    ASSERT_EQ(out.size(), 27u);
    // Right bank, centre, left bank: depths 0, 3, 0 below z = 5, doubled.
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 9),
              (std::vector<double>{0, -5, 10, 0, 0, 4, 0, 5, 10}));
    // One vertex across cannot span a surface, so the list is emptied rather than left with the
    // earlier vertices.
    ChannelDrawing(*channel).surfaceVertices(1, out, 1.0);
    EXPECT_TRUE(out.empty());
}

TEST_F(ChannelDepositsTest, APointWithoutWidthOrDepthIsDrawnWithTheChannels) {
    // The first point, whose width also sets the step across the surface, and the middle one, which
    // the section at x = 5 crosses, have no flow width nor mean depth (negative).
    const auto reference = straightChannel(3, 5.0, 0.0, 0.0, 5.0, 10.0);
    auto unset = straightChannel(3, 5.0, 0.0, 0.0, 5.0, 10.0);
    for (ChannelPoint* p : {unset->first(), unset->first()->next()}) {
        // The first two scalars are the flow width and the mean depth; the others are written back
        // unchanged.
        auto scalars = p->flow().scalars();
        scalars[0] = -1.0;
        scalars[1] = -1.0;
        p->flow().setScalars(scalars);
    }
    std::vector<double> expected;
    std::vector<double> drawn;
    ChannelDrawing(*reference).surfaceVertices(3, expected, 2.0);
    ChannelDrawing(*unset).surfaceVertices(3, drawn, 2.0);
    EXPECT_EQ(drawn, expected);
    ChannelDrawing(*reference).sectionProfile(Point2D(5, -20), Point2D(5, 20), 5, expected, 1.0);
    ChannelDrawing(*unset).sectionProfile(Point2D(5, -20), Point2D(5, 20), 5, drawn, 1.0);
    EXPECT_EQ(drawn, expected);
    // Equal lists could both be wrong, so the sample in the channel's centre is also checked
    // against the bed at 5 - 3 = 2 m.
    EXPECT_EQ(std::vector<double>(drawn.begin() + 8, drawn.begin() + 12), (std::vector<double>{5, 0, 5, 2}));
}

TEST_F(ChannelDepositsTest, SectionProfileAcrossTheChannel) {
    auto channel = straightChannel(3, 5.0, 0.0, 0.0, 5.0, 10.0);
    std::vector<double> out;
    ChannelDrawing(*channel).sectionProfile(Point2D(5, -20), Point2D(5, 20), 5, out, 1.0);
    // Five samples at y = -20, -10, 0, 10 and 20 hold four numbers: x, y, surface and bed. The one
    // in the centre is the third and starts at index 8.
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 4), (std::vector<double>{5, -20, 5, 5}))
        << "far from the channel the bed is the surface";
    EXPECT_EQ(std::vector<double>(out.begin() + 8, out.begin() + 12), (std::vector<double>{5, 0, 5, 2}));
    // With no samples asked for, the earlier profile is cleared from the list.
    ChannelDrawing(*channel).sectionProfile(Point2D(5, -20), Point2D(5, 20), 0, out, 1.0);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace ravol
