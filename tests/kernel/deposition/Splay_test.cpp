#include "kernel/deposition/Splay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

const std::string SPLAY_SOURCE = "src/kernel/deposition/Splay.cpp";

void expectSplayInvariant(const std::string& text, const std::string& expression) {
    EXPECT_EQ(text.rfind(test::invariantPrefix(expression, SPLAY_SOURCE), 0), 0u) << text;
}

/// A dry flat domain of 20 x 11 cells of 10 m at relative top `top`, and splays laid on it.
///
///   j=10 +---------------------+
///        |                     |
///   j=5  B======> axis (+x)    |     B = breach (20, 50)
///        |                     |
///   j=0  +---------------------+
///        i=0                   i=19
class SplayTest : public ::testing::Test {
protected:
    void SetUp() override { setTops(0.0); }

    void setTops(double top) {
        for (int32_t j = 0; j < _domain->get_ny(); ++j) {
            for (int32_t i = 0; i < _domain->get_nx(); ++i) setTop(i, j, top);
        }
    }

    void setTop(int32_t i, int32_t j, double top, double wd = 0.0) {
        DepositionSet& column = *_domain->at(i, j);
        column._zb = std::min(0.0, top);
        column._zt = top;
        column._units.clear();
        column.setWaterDepth(wd);
    }

    /// Lobe 100 m long along +x from (20, 50) unless told otherwise: shape 0.5, widest at half
    /// length, band 0.1.
    std::unique_ptr<Splay> makeSplay(double ztop, double h0 = 1.0, double C = 0.0,
                                     const Point2D& breach = Point2D(20, 50),
                                     const Vector2D& axis = Vector2D(2, 0)) {
        auto splay = std::make_unique<Splay>(_world.calc, _world.seed, breach, axis, 100.0, 0.5, ztop, h0,
                                             0.5, 0.1, C, 1.0);
        splay->setGrainRange(11, 8, 0.5);
        return splay;
    }

    double top(int32_t i, int32_t j) const { return _domain->at(i, j)->getTop(false); }

    test::DomainWorld _world;
    std::unique_ptr<Domain> _domain = _world.make(20, 11);
};

TEST_F(SplayTest, ConstructionNormalisesTheAxis) {
    const auto splay = makeSplay(5.0);
    EXPECT_EQ(splay->direction.get_abscissa(), 1.0);
    EXPECT_EQ(splay->direction.get_ordinate(), 0.0);
    EXPECT_EQ(splay->length, 100.0);
    EXPECT_EQ(splay->ztop, 5.0);
}

TEST_F(SplayTest, GrainRangeEndsAndMid) {
    const auto splay = makeSplay(5.0);
    EXPECT_EQ(splay->grainClassAt(0.0), 8);   // 0.5625 -> floor(8.44)
    EXPECT_EQ(splay->grainClassAt(1.0), 11);  // 0.75 -> floor(11.25)
    EXPECT_EQ(splay->grainClassAt(0.5), 9);   // mid 0.65625 -> floor(9.84)
    // Above the mid: 0.75 - 0.09375 x 0.45 / 0.5.
    EXPECT_EQ(splay->grainClassAt(0.55), 9);
    splay->setGrainRange(10, 7, 0.25);
    EXPECT_EQ(splay->grainClassAt(0.0), 7);
    EXPECT_EQ(splay->grainClassAt(1.0), 10);
}

TEST_F(SplayTest, GrainRangeInvariants) {
    const auto splay = makeSplay(5.0);
    const std::string range =
        "grmax <= FACIES_MAX_GRAIN && grmin <= FACIES_MAX_GRAIN && z_halfgr > 0. && z_halfgr < 1.";
    expectSplayInvariant(test::failureOf([&] { splay->setGrainRange(8, 11, 0.5); }), "grmax >= grmin");
    expectSplayInvariant(test::failureOf([&] { splay->setGrainRange(11, 8, 0.0); }), range);
    expectSplayInvariant(test::failureOf([&] { splay->setGrainRange(11, 8, 1.0); }), range);
    expectSplayInvariant(test::failureOf([&] { splay->setGrainRange(16, 8, 0.5); }), range);
    expectSplayInvariant(test::failureOf([&] { splay->grainClassAt(-0.01); }),
                         "z_ratio >= 0. && z_ratio <= 1.");
    expectSplayInvariant(test::failureOf([&] { splay->grainClassAt(1.01); }),
                         "z_ratio >= 0. && z_ratio <= 1.");
}

TEST_F(SplayTest, WidthPeaksAtWidestPointAndClosesAtTheEnd) {
    Splay splay(_world.calc, _world.seed, Point2D(0, 0), Vector2D(1, 0), 100.0, 0.5, 0.0, 1.0, 0.5, 0.1, 0.0,
                100.0);
    EXPECT_NEAR(splay.widthAt(50.0, 1.0), 25.0, 1e-9);  // A L / 2
    EXPECT_NEAR(splay.widthAt(100.0, 1.0), 0.0, 1e-9);
    EXPECT_NEAR(splay.widthAt(25.0, 0.5), 12.5, 1e-9);  // A L k / 2 at f L k
    // At the breach the band's half-width B L / 2 weighs one half.
    EXPECT_NEAR(splay.widthAt(0.0, 1.0), std::sqrt(0.5 * 100.0 / 4.0), 1e-12);
}

TEST_F(SplayTest, SurfaceAndDownslopeVector) {
    // Surface rising 1 m per column along x, with 2 m of water on column 3.
    for (int32_t j = 0; j < 11; ++j) {
        for (int32_t i = 0; i < 20; ++i) setTop(i, j, i, i == 3 ? 2.0 : 0.0);
    }
    const auto splay = makeSplay(5.0);
    struct Case {
        Point2D at;
        double surface;
        double vx;
        double vy;
    };
    const Case cases[] = {
        {Point2D(15, 25), 1.5, -0.1, 0.0},   // inside: (S00 - S10) / dx
        {Point2D(25, 25), 3.5, -0.3, 0.0},   // between column 2 and column 3 under 2 m of water
        {Point2D(190, 50), 19.0, 0.0, 0.0},  // last column
        {Point2D(50, 100), 5.0, 0.0, 0.0},   // last row
        {Point2D(-30, 200), 0.0, 0.0, 0.0},  // outside: clamped to (0, 10)
        {Point2D(1e40, std::nan("")), 19.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const auto [surface, down] = splay->getSurfaceAndSlope(*_domain, c.at);
        EXPECT_NEAR(surface, c.surface, 1e-12) << c.at;
        EXPECT_NEAR(down.get_abscissa(), c.vx, 1e-12) << c.at;
        EXPECT_NEAR(down.get_ordinate(), c.vy, 1e-12) << c.at;
    }
}

TEST_F(SplayTest, LobeThicknessShrinksWithNestedCopies) {
    auto splay = makeSplay(5.0);
    std::vector<IPos> touched;
    splay->depositLobe(*_domain, _world.mb, 7, 4, &touched);
    // At the breach the smallest copy holds the node: P = 1, 1 m of CSI, class 11.
    EXPECT_NEAR(top(2, 5), 1.0, 1e-9);
    const DepositionSet& breach = *_domain->at(2, 5);
    EXPECT_EQ(breach.getTopFacies().code(), 4);
    EXPECT_EQ(breach.getTopFacies().grain_class(), 11);
    EXPECT_EQ(breach.age(), 7u);
    EXPECT_TRUE(breach.isUpdated());
    // Half-way along the axis: k = 0.5, P = 0.55, class 9.
    EXPECT_NEAR(top(7, 5), 0.55, 1e-9);
    EXPECT_EQ(_domain->at(7, 5)->getTopFacies().grain_class(), 9);
    // Beside the breach the band is only 3.5 m wide; behind it nothing.
    EXPECT_EQ(top(2, 8), 0.0);
    EXPECT_EQ(top(1, 5), 0.0);
    EXPECT_EQ(top(13, 5), 0.0);
    // Every node that received something is listed, once.
    int32_t covered = 0;
    for (int32_t j = 0; j < 11; ++j) {
        for (int32_t i = 0; i < 20; ++i) covered += top(i, j) > 0.0 ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int32_t>(touched.size()), covered);
}

TEST_F(SplayTest, LobeReachesItsTipAndTheDomainsLastColumnAndRow) {
    // Along the axis a node at K from the breach is first held by the copy k = max(0.05, K / L),
    // whose half-width there is 0: P = 1.05 - k, 1 m at the breach down to 0.05 m at the tip.
    //
    //   j=10 +----------^----------+
    //        |          B3         |     B1 (20, 50): its tip T lies on node (12, 5)
    //   j=5  |  B1---------T  B2------>  B2 (150, 50), B3 (100, 60): their lobes run off the grid,
    //        |                     |     whose last column and row, 40 m down the axis, get 0.65 m
    //   j=0  +---------------------+
    //        i=0                   i=19
    const struct Case {
        const char* name;
        Point2D breach;
        Vector2D axis;
        IPos first;  // the node behind the breach, then one node a step along the axis
        std::vector<double> tops;
    } cases[] = {
        {"tip",
         Point2D(20, 50),
         Vector2D(1, 0),
         IPos{1, 5},
         {0.0, 1.0, 0.95, 0.85, 0.75, 0.65, 0.55, 0.45, 0.35, 0.25, 0.15, 0.05, 0.0}},
        {"last column", Point2D(150, 50), Vector2D(1, 0), IPos{14, 5}, {0.0, 1.0, 0.95, 0.85, 0.75, 0.65}},
        {"last row", Point2D(100, 60), Vector2D(0, 1), IPos{10, 5}, {0.0, 1.0, 0.95, 0.85, 0.75, 0.65}},
    };
    for (const Case& c : cases) {
        setTops(0.0);
        makeSplay(5.0, 1.0, 0.0, c.breach, c.axis)->depositLobe(*_domain, _world.mb, 1, 4);
        const int32_t di = c.axis.get_abscissa() > 0.0 ? 1 : 0;
        const int32_t dj = c.axis.get_ordinate() > 0.0 ? 1 : 0;
        for (size_t n = 0; n < c.tops.size(); ++n) {
            const int32_t i = c.first.i + di * static_cast<int32_t>(n);
            const int32_t j = c.first.j + dj * static_cast<int32_t>(n);
            EXPECT_NEAR(top(i, j), c.tops[n], 1e-9) << c.name << " at " << i << "," << j;
        }
    }
}

TEST_F(SplayTest, LobeFaciesByCode) {
    struct Case {
        int32_t code;
        uint8_t expected;
    };
    for (const Case& c : {Case{4, 4}, Case{6, 6}, Case{5, 5}, Case{0, 5}, Case{8, 5}}) {
        setTops(0.0);
        makeSplay(5.0)->depositLobe(*_domain, _world.mb, 1, c.code);
        EXPECT_EQ(_domain->at(2, 5)->getTopFacies().code(), c.expected) << c.code;
    }
}

TEST_F(SplayTest, LobeFillsUpToTheTopOnly) {
    setTops(4.5);
    makeSplay(5.0)->depositLobe(*_domain, _world.mb, 1, 4);
    EXPECT_NEAR(top(2, 5), 5.0, 1e-9);
    EXPECT_NEAR(top(7, 5), 5.0, 1e-9);
}

TEST_F(SplayTest, LobeSkipsWetColumnsAndGroundAboveItsTop) {
    setTop(2, 5, 0.0, 1.0);
    setTop(3, 5, 6.0);
    std::vector<IPos> touched;
    makeSplay(5.0)->depositLobe(*_domain, _world.mb, 1, 4, &touched);
    EXPECT_EQ(top(2, 5), 0.0);
    EXPECT_EQ(top(3, 5), 6.0);
    EXPECT_GT(top(4, 5), 0.0);
    for (const IPos& p : touched) EXPECT_FALSE(p.i == 3 && p.j == 5);

    setTops(0.0);
    makeSplay(-1.0)->depositLobe(*_domain, _world.mb, 1, 4, &touched);
    for (int32_t j = 0; j < 11; ++j) {
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(top(i, j), 0.0);
    }
    EXPECT_TRUE(touched.empty());
}

TEST_F(SplayTest, LobeErodesNearTheBreach) {
    // Band centre at 0.2 L: nodes closer than 20 m along the axis are cut down to ztop - h0 first.
    makeSplay(0.5, 1.0, 0.2)->depositLobe(*_domain, _world.mb, 1, 4);
    EXPECT_NEAR(_domain->at(2, 5)->getBottom(), -0.5, 1e-9);
    EXPECT_NEAR(top(2, 5), 0.5, 1e-9);
    EXPECT_NEAR(_domain->at(7, 5)->getBottom(), 0.0, 1e-9);
}

TEST_F(SplayTest, ChannelCountFollowsTheContinuationProbability) {
    auto none = makeSplay(1.0);
    EXPECT_EQ(none->buildChannels(*_domain, _world.mb, 1, 100.0, 0.001, 0.01, 0.0), 0);
    for (int32_t j = 0; j < 11; ++j) {
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(top(i, j), 0.0);
    }
    std::vector<IPos> touched;
    auto all = makeSplay(1.0);
    EXPECT_EQ(all->buildChannels(*_domain, _world.mb, 1, 100.0, 0.001, 0.01, 1.0, &touched), 13);
    EXPECT_FALSE(touched.empty());
}

TEST_F(SplayTest, ChannelsCarveAndFillWithinTheirLobe) {
    setTops(0.5);
    std::vector<IPos> touched;
    makeSplay(1.0)->buildChannels(*_domain, _world.mb, 3, 100.0, 0.001, 0.01, 1.0, &touched);
    ASSERT_FALSE(touched.empty());
    for (const IPos& p : touched) {
        const DepositionSet& column = *_domain->at(p.i, p.j);
        EXPECT_LE(column.getTop(false), 1.0 + 1e-9);
        EXPECT_EQ(column.getTopFacies().code(), 5) << p.i << "," << p.j;
    }
}

TEST_F(SplayTest, ChannelWithoutDischargeIsNotGrown) {
    std::vector<IPos> touched;
    EXPECT_EQ(makeSplay(1.0)->buildChannels(*_domain, _world.mb, 1, 0.0, 0.001, 0.01, 1.0, &touched), 13);
    EXPECT_TRUE(touched.empty());
}

}  // namespace
}  // namespace ravol
