#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

using test::CHANNEL_SOURCE;
using test::expectInvariant;

constexpr double YEAR = 31557600.0;

class ChannelMigrationTest : public test::ChannelDomainTest {
protected:
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain = makeDomain(12, 12);
        _domain->setMargins(2, 2);
        // Flow along +y: the well distances then grow with the plain distance to a well lying at +y.
        _domain->setSlopeAndFlowDirection(0.001, 0.0);
    }

    /// A conditioning well of one brick (10 m from elevation 0) at the local position, 10 m wide
    /// channel settings, within reach of the whole channel.
    Well& addWell(uint8_t code, const Point2D& at, bool wet = false) {
        auto well = std::make_unique<Well>(&_parameters, &_tracer, nullptr);
        well->_units.emplace_back(Facies(code), 10.0, 0);
        well->setBottomTop(0.0, 10.0);
        WellSettings settings;
        settings.maxDepth = 4.0;
        settings.width = 10.0;
        settings.leveeWidth = 40.0;
        settings.migrationDistance = 1000.0;
        well->setConditioningSettings(settings);
        well->initialize(at, at);
        well->setWet(wet);
        _wells.push_back(std::move(well));
        return *_wells.back();
    }

    static void setU1(Channel& channel, const std::vector<double>& values) {
        size_t k = 0;
        for (ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) p->flow().setU1(values.at(k++));
    }

    static std::vector<Point2D> positions(const Channel& channel) {
        std::vector<Point2D> result;
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next())
            result.emplace_back(p->x(), p->y());
        return result;
    }

    std::unique_ptr<Domain> _domain;
    std::vector<std::unique_ptr<Well>> _wells;
};

// ---------------------------------------------------------------------------------------------
// Velocity perturbation

TEST_F(ChannelMigrationTest, StraightChannelKeepsNoPerturbationAndDoesNotMove) {
    auto channel = straightChannel(8, 10.0, 10.0, 50.0, 5.0);
    const auto before = positions(*channel);
    EXPECT_EQ(channel->updateHydraulics(), channel->pointCount());
    std::vector<double> u1;
    channel->velocityPerturbations(u1);
    for (double v : u1) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(channel->meanVelocityPerturbation(), 0.0);
    channel->migrate(*_domain, YEAR);
    EXPECT_EQ(positions(*channel), before);
}

struct FirstPointCase {
    double c0;
    double cBeforeLast;
    double u1BeforeLast;
    double expected;
};

TEST_F(ChannelMigrationTest, FirstPointTakesThePerturbationOfThePointBeforeTheLast) {
    const std::vector<FirstPointCase> cases = {
        {0.0, 0.01, 0.3, 0.3},      // a small first curvature: copied unchanged
        {0.01, -0.01, 0.3, -0.3},   // its sign turned to the first curvature's
        {-0.02, 0.05, 0.4, -0.4},   // 0.2 x 0.05 is not above 0.02
        {0.0, 0.0, 0.5, 0.5},       // zero counts as positive
        {0.001, 0.01, -0.2, -0.2},  // 0.2 x 0.01 > 0.001
    };
    for (const FirstPointCase& c : cases) {
        auto channel = straightChannel(5, 10.0, 0.0, 50.0, 0.0);
        channel->first()->setCurvature(c.c0);
        channel->point(-2)->setCurvature(c.cBeforeLast);
        channel->point(-2)->flow().setU1(c.u1BeforeLast);
        channel->computeVelocityPerturbation();
        EXPECT_DOUBLE_EQ(channel->first()->velocityPerturbation(), c.expected)
            << c.c0 << " " << c.cBeforeLast;
    }
}

struct ConstantBendCase {
    double spacing;    // ds [m]
    double curvature;  // c [1/m]
    double ratio;      // r = 1 - ds B / A
};

TEST_F(ChannelMigrationTest, PerturbationSettlesOnTheFixedPointOfAConstantBend) {
    // Along a bend of constant curvature c the curvature-change term of the recurrence vanishes:
    // u1(k) = r u1(k-1) + (1 - r) u*, with r = 1 - ds B / A and the fixed point u* = D' c / B.
    // With A = U, B = 2 Cf U / h and D' = (W Cf U^2 / 2h)(F^4 + scour - 1), u* = (W U / 4)(F^4 + scour - 1) c
    // whatever the friction and the spacing. The flows hold W = 20 m, U = 1 m/s, h = 2 m and Cf = 0.01;
    // the scour factor is 7 and F^2 = 1 / (9.81 x 2), so u* = 5 x (6 + 1 / 19.62^2) c = 30.0129889 c and
    // B / A = 0.01 per metre. From u1 = 0 at the first point, u1(k) = u* (1 - r^k).
    const ConstantBendCase cases[] = {
        {50.0, 0.01, 0.5},    // a bend of 100 m radius turning left
        {50.0, -0.004, 0.5},  // a wider bend turning right
        {25.0, 0.01, 0.75},   // closer points approach the same value more slowly
    };
    constexpr int count = 60;
    for (const ConstantBendCase& c : cases) {
        SCOPED_TRACE(c.spacing);
        SCOPED_TRACE(c.curvature);
        // The recurrence reads the spacing and curvature of the points, not their positions.
        Channel channel(&_calc, straight(count, c.spacing));
        setWidths(channel, 20.0);
        for (ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
            p->setCurvature(c.curvature);
            if (p != channel.first()) p->setSegmentLength(c.spacing);
        }
        const double fixedPoint = 30.0129889 * c.curvature;
        EXPECT_EQ(channel.computeVelocityPerturbation(), count);
        int k = 0;
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next(), ++k)
            EXPECT_NEAR(p->velocityPerturbation(), fixedPoint * (1.0 - std::pow(c.ratio, k)), 1e-8) << k;
        const double meanShortfall = (1.0 - std::pow(c.ratio, count)) / ((1.0 - c.ratio) * count);
        EXPECT_NEAR(channel.meanVelocityPerturbation(), std::fabs(fixedPoint) * (1.0 - meanShortfall), 1e-8);

        // The next pass starts from the settled downstream value: the whole bend sits on the fixed point.
        channel.computeVelocityPerturbation();
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next())
            EXPECT_NEAR(p->velocityPerturbation(), fixedPoint, 1e-6);
    }
}

TEST_F(ChannelMigrationTest, UpdatingTheHydraulicsNeedsThreePoints) {
    Channel channel(&_calc, straight(2, 10.0));
    expectInvariant([&] { channel.updateHydraulics(); }, "_first->next() != _last", CHANNEL_SOURCE);
}

// ---------------------------------------------------------------------------------------------
// Migration step

TEST_F(ChannelMigrationTest, PointsMoveAlongTheirNormalByPerturbationErodibilityAndTime) {
    auto channel = straightChannel(4, 10.0, 20.0, 50.0, 5.0);
    setTops(*_domain, 0.0);  // banks below the channel: no height factor
    setU1(*channel, {0.0, 0.5, -0.5, 1e-3});
    channel->movePoints(*_domain, YEAR);
    const double erod = _parameters.getDouble("EROD_COEF");
    const std::vector<double> ys = {50.0, 50.0 + erod * YEAR * 0.5, 50.0 - erod * YEAR * 0.5,
                                    50.0 + erod * YEAR * 1e-3};
    size_t k = 0;
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next(), ++k) {
        EXPECT_EQ(p->x(), 20.0 + 10.0 * k);
        EXPECT_DOUBLE_EQ(p->y(), ys[k]) << k;
    }
    EXPECT_DOUBLE_EQ(channel->boundingBoxMin().get_ordinate(), ys[2])
        << "the box widens to the new positions";
}

TEST_F(ChannelMigrationTest, SmoothingAveragesThreeElevations) {
    Channel channel(&_calc, {Point3D(0, 0, 0), Point3D(10, 0, 3), Point3D(20, 0, 6), Point3D(30, 0, 0)});
    channel.smoothElevations();
    const std::vector<double> expected = {1.0, 3.0, 3.0, 2.0};
    size_t k = 0;
    for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next())
        EXPECT_DOUBLE_EQ(p->z(), expected[k++]);
    Channel empty(&_calc, channel, false);
    expectInvariant([&] { empty.smoothElevations(); }, "_first != NULL", CHANNEL_SOURCE);
}

struct BankCase {
    const char* name;
    Point2D bank;
    double top;          // top of the column read, (3, 4)
    double coefficient;  // BANK_EROD_COEFF, 0 = off
    double grain;        // grain value of the column's deposits, 0 = none
    double factor;       // expected result / EROD_COEF
};

TEST_F(ChannelMigrationTest, BankErodibilityHeightAndCompositionFactors) {
    // Point at (20, 20), elevation 10, flow thickness D = 5, moving toward +y.
    const std::vector<BankCase> cases = {
        {"bank at the point's level", Point2D(20, 30), 10.0, 0.0, 0.0, 1.0},
        {"bank below the point", Point2D(20, 30), 2.0, 0.0, 0.0, 1.0},
        {"bank 5 m above: D / (5 + D)", Point2D(20, 30), 15.0, 0.0, 0.0, 0.5},
        {"coarse bank, m = 0.5", Point2D(20, 30), 15.0, 0.5, 0.9375, 0.5 * 1.4375},
        {"bank of grain 0.5 keeps its erodibility", Point2D(20, 30), 15.0, 0.5, 0.5, 0.5},
        {"bank top below z - D: no composition", Point2D(20, 30), 4.0, 0.5, 0.9375, 1.0},
        {"rounded to the nearest node", Point2D(24.9, 34.9), 15.0, 0.0, 0.0, 0.5},
    };
    const double erod = _parameters.getDouble("EROD_COEF");
    for (const BankCase& c : cases) {
        auto domain = makeDomain(6, 6);
        _mb.setActive(false);
        _parameters.setBankErodCoeff(c.coefficient);
        DepositionSet& column = *domain->at(3, 4);
        if (c.grain > 0.0) {
            column.depositUpToWithGrain(c.top, Facies(2, 10), c.grain, 1, _mb);
        } else {
            setTop(*domain, 3, 4, c.top);
        }
        ASSERT_DOUBLE_EQ(column.getTop(false), c.top);
        ChannelPoint point(Point3D(20, 20, 10));
        EXPECT_DOUBLE_EQ(point.bankErodibility(*domain, c.bank, Vector2D(0, 1), 5.0), erod * c.factor)
            << c.name;
    }
}

TEST_F(ChannelMigrationTest, BankOutsideTheGridUsesTheExtrapolatedErodibility) {
    DepositionSet& edge = *_domain->at(2, 11);
    edge.setErodibility({7e-8}, 1e30, 0.0);
    setTop(*_domain, 2, 11, 100.0);  // no height factor applies outside
    ChannelPoint point(Point3D(20, 100, 10));
    const double expected = _domain->getExtrapolatedErodibility(2, 13);
    EXPECT_EQ(point.bankErodibility(*_domain, Point2D(20, 130), Vector2D(0, 1), 5.0), expected);
    EXPECT_GT(expected, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Conditioned migration

TEST_F(ChannelMigrationTest, TwoSlowingWellsInOneBendTheStrongestWins) {
    _parameters.setCondMigWellsFactor(2);
    auto channel = straightChannel(11, 10.0, 0.0, 0.0, 0.0);
    setU1(*channel, std::vector<double>(11, 0.5));
    Well& strong = addWell(8, Point2D(20, 45));  // overbank 40 m past the bank: factor 0.5
    Well& weak = addWell(8, Point2D(60, 57));    // 52 m: factor 0.8
    channel->attachWell(&weak);
    channel->attachWell(&strong);
    channel->migrateConditioned(*_domain, 0.0);
    EXPECT_EQ(channel->point(2)->getWell(), &strong);
    EXPECT_EQ(channel->point(6)->getWell(), nullptr);
    EXPECT_EQ(weak.channelPoint(), nullptr);
    EXPECT_EQ(strong.channelPoint(), channel->point(2));
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
        EXPECT_DOUBLE_EQ(p->wellFactor(), 0.5);
        EXPECT_EQ(p->wellMode(), 2);
    }
}

TEST_F(ChannelMigrationTest, TwoAcceleratingWellsInOneBendTheStrongestWins) {
    _parameters.setCondMigWellsFactor(2);
    auto channel = straightChannel(11, 10.0, 0.0, 0.0, 0.0);
    setU1(*channel, std::vector<double>(11, 0.5));
    Well& levee = addWell(7, Point2D(20, 40));              // levee: 1 + ramp(35, 30, 40) = 1.5
    Well& wetOverbank = addWell(8, Point2D(60, 30), true);  // wet and not channelized: 2
    channel->attachWell(&levee);
    channel->attachWell(&wetOverbank);
    channel->migrateConditioned(*_domain, 0.0);
    EXPECT_EQ(channel->point(2)->getWell(), nullptr);
    EXPECT_EQ(channel->point(6)->getWell(), &wetOverbank);
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
        EXPECT_DOUBLE_EQ(p->wellFactor(), 2.0);
        EXPECT_EQ(p->wellMode(), 1);
    }
}

TEST_F(ChannelMigrationTest, WellModesSpreadOverTheirBendOnly) {
    _parameters.setCondMigWellsFactor(2);
    auto channel = straightChannel(11, 10.0, 0.0, 0.0, 0.0);
    setU1(*channel, {0.5, 0.5, 0.5, 0.5, 0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5});
    Well& well = addWell(8, Point2D(20, 45));
    channel->attachWell(&well);
    channel->migrateConditioned(*_domain, 0.0);
    int32_t k = 0;
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next(), ++k) {
        EXPECT_DOUBLE_EQ(p->wellFactor(), k < 5 ? 0.5 : 1.0) << k;
        EXPECT_EQ(p->wellMode(), k < 5 ? 2 : 0) << k;
    }
}

TEST_F(ChannelMigrationTest, WellOnTheInnerSideIsNotLinked) {
    _parameters.setCondMigWellsFactor(2);
    auto channel = straightChannel(11, 10.0, 0.0, 50.0, 0.0);
    setU1(*channel, std::vector<double>(11, 0.5));  // moving toward +y
    Well& well = addWell(8, Point2D(20, 5));
    channel->attachWell(&well);
    channel->migrateConditioned(*_domain, 0.0);
    EXPECT_EQ(well.channelPoint(), nullptr);
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
        EXPECT_EQ(p->getWell(), nullptr);
        EXPECT_EQ(p->wellMode(), 0);
        EXPECT_EQ(p->wellFactor(), 1.0);
    }
}

TEST_F(ChannelMigrationTest, WellDistanceCountsDownstreamPointsFarther) {
    ChannelPoint downstream(Point3D(10, 0, 0));
    ChannelPoint upstream(Point3D(-10, 0, 0));
    ChannelPoint atWell(Point3D(0, 0, 0));
    EXPECT_DOUBLE_EQ(downstream.wellDistance(Point2D(0, 0), 1.0, 0.0), 10.0 * std::exp(1.0));
    EXPECT_DOUBLE_EQ(upstream.wellDistance(Point2D(0, 0), 1.0, 0.0), 10.0 * std::exp(-1.0));
    EXPECT_EQ(atWell.wellDistance(Point2D(0, 0), 1.0, 0.0), 0.0);
}

TEST_F(ChannelMigrationTest, WellSettingsFollowTheChannelParameters) {
    auto channel = straightChannel(3, 10.0, 0.0, 0.0, 0.0);
    Well& well = addWell(8, Point2D(0, 0));
    WellSettings kept = well.settings();
    kept.flowCos = 0.25;
    kept.closure = 2.0;
    well.setConditioningSettings(kept);
    channel->attachWell(&well);
    ASSERT_TRUE(_parameters.setValue("CHNL_WIDTH", 50.0));
    ASSERT_TRUE(_parameters.setValue("AG_LV_WIDTH", 7.0));
    ASSERT_TRUE(_parameters.setValue("CHNL_MAX_DEPTH", 4.5));
    _parameters.setCondMigWellsFactor(3);
    channel->updateWellSettings();
    EXPECT_EQ(well.settings().maxDepth, 4.5);
    EXPECT_EQ(well.settings().width, 50.0);
    EXPECT_EQ(well.settings().leveeWidth, 7.0);
    EXPECT_EQ(well.settings().flowCos, 0.25);
    EXPECT_EQ(well.settings().closure, 2.0);
    EXPECT_EQ(well.settings().migrationDistance, 150.0);
}

// ---------------------------------------------------------------------------------------------
// Breach candidates and lowering

TEST_F(ChannelMigrationTest, BreachCandidatesAreTheStrictExtremaOfThePerturbation) {
    struct Case {
        std::vector<double> u1;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{0.0, 1.0, 0.0, 1.0, 0.0, 1.0}, {1, 2, 3, 4}},  // alternating: every interior point
        {{0.0, 1.0, 2.0, 3.0}, {}},                      // monotonic: none
        {{0.0, 1.0, 1.0, 0.0}, {}},                      // a flat top is no strict extremum
        {{0.0, -2.0, 0.0}, {1}},
    };
    for (const Case& c : cases) {
        auto channel = straightChannel(static_cast<int>(c.u1.size()), 10.0, 0.0, 0.0, 0.0);
        setU1(*channel, c.u1);
        std::vector<std::pair<double, ChannelPoint*>> out = {{9.0, nullptr}};
        channel->findBreachCandidates(out);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].second, channel->point(c.expected[k]));
            EXPECT_EQ(out[k].first, c.u1[static_cast<size_t>(c.expected[k])]);
        }
    }
    Channel two(&_calc, straight(2, 10.0));
    std::vector<std::pair<double, ChannelPoint*>> out = {{9.0, nullptr}};
    two.findBreachCandidates(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(ChannelMigrationTest, LoweringTheChannel) {
    auto channel = straightChannel(6, 10.0, 20.0, 50.0, 5.0);
    setTops(*_domain, 0.0);
    channel->move_channel_down(*_domain, _mb, 3.0);  // the current maximum depth: nothing happens
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) EXPECT_EQ(p->z(), 5.0);
    EXPECT_EQ(_domain->at(4, 5)->getWaterDepth(), 0.0);

    channel->move_channel_down(*_domain, _mb, 2.0);
    for (const ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) EXPECT_EQ(p->z(), 4.0);
    // Under the centreline the depth was 3 m: 2 m of water are left over the top at 0.
    EXPECT_DOUBLE_EQ(_domain->at(4, 5)->getWaterDepth(), 2.0);
    EXPECT_EQ(_domain->at(4, 5)->getTop(false), 0.0);
    EXPECT_EQ(_domain->at(4, 9)->getWaterDepth(), 0.0) << "outside the channel";
    Channel two(&_calc, straight(2, 10.0));
    expectInvariant([&] { two.move_channel_down(*_domain, _mb, 1.0); }, "_first->next() != _last",
                    CHANNEL_SOURCE);
}

}  // namespace
}  // namespace ravol
