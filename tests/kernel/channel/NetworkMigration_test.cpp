#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol::test {
namespace {

using NetworkMigrationTest = NetworkTest;

/// Positions (x, y, z) of every point of the channel.
std::vector<std::array<double, 3>> positionsOf(const Channel& channel) {
    std::vector<std::array<double, 3>> result;
    for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
        result.push_back({p->x(), p->y(), p->z()});
    }
    return result;
}

TEST_F(NetworkMigrationTest, MoveTowardBaseLevel) {
    struct Case {
        double x;
        std::vector<double> z;
        std::vector<double> expectedZ;
        std::vector<double> expectedStep;
    };
    // Base level 10.
    const Case cases[] = {
        {3.0, {15.0, 13.0, 11.0}, {12.0, 12.0, 11.0}, {0.0, 0.0, 0.0}},
        {10.0, {14.0, 7.0, 11.0}, {10.0, 10.0, 10.0}, {0.0, 3.0, 0.0}},
        {1.5, {8.0, 10.5, 9.0}, {9.5, 10.5, 9.5}, {1.5, 0.0, 0.5}},
        {0.0, {8.0, 12.0, 9.0}, {8.0, 12.0, 9.0}, {0.0, 0.0, 0.0}},
    };
    build(20, 10);
    _net->_baseLevel = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::vector<Point3D> points;
        for (size_t k = 0; k < c.z.size(); ++k) points.emplace_back(10.0 * k, 20.0, c.z[k]);
        _net->setChannel(std::make_unique<Channel>(&_calc, points));
        for (ChannelPoint* p = _net->channel()->first(); p != nullptr; p = p->next()) p->setBaseStep(7.0);
        _net->moveTowardBaseLevel(c.x);
        size_t k = 0;
        for (const ChannelPoint* p = _net->channel()->first(); p != nullptr; p = p->next(), ++k) {
            EXPECT_DOUBLE_EQ(p->z(), c.expectedZ[k]) << k;
            EXPECT_DOUBLE_EQ(p->baseStep(), c.expectedStep[k]) << k;
        }
    }
    _net->channel()->first()->setBaseStep(7.0);
    _net->moveTowardBaseLevel(-1.0);
    EXPECT_DOUBLE_EQ(_net->channel()->first()->baseStep(), 7.0);
    EXPECT_DOUBLE_EQ(_net->channel()->first()->z(), 8.0);
}

TEST_F(NetworkMigrationTest, EndGhostMigrationWithoutGhostOnlyEndsIt) {
    build(20, 10);
    _net->setChannel(straightChannel(5, 10.0, 0.0, 20.0, 0.0));
    _net->_ghostEnded = false;
    _net->endGhostMigration();
    EXPECT_TRUE(_net->_ghostEnded);
    EXPECT_EQ(_net->channel()->pointCount(), 5);
    EXPECT_TRUE(_net->cells().empty());
}

TEST_F(NetworkMigrationTest, TectonicDeformationMovesTheColumns) {
    build(20, 10);
    _dom->at(3, 4)->setTectonicRate(0.002);
    const double top = _dom->at(3, 4)->getTop(false);
    _net->applyTectonicDeformation(1000);
    EXPECT_NEAR(_dom->at(3, 4)->getTop(false), top + 2.0, 1e-9);
}

/// The default fluvial system with a channel created automatically, on a plain of 61 by 51 cells of
/// 10 m: its bends still grow into neck cutoffs within a thousand iterations, in a fraction of the
/// default plain's time.
class NetworkRunTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        build(61, 51);
        std::string message;
        ASSERT_EQ(_net->createChannelAutomatically(message), 0) << message;
    }

    void iterate(int32_t count, uint32_t n = 1) {
        for (int32_t k = 0; k < count; ++k) {
            ++_net->_iteration;
            _net->freeMigration(n);
        }
    }

    /// Every point lies inside the extrapolated domain, the open box of ten margins around the grid
    /// (the ends are trimmed at the margin lines, but a bend may bulge past them and the channel is free
    /// to wander sideways); the spacing keeps to the resampling bounds.
    void expectConsistent() const {
        const Channel& channel = *_net->channel();
        const double dx = _dom->get_dx();
        const double dy = _dom->get_dy();
        const double mx = _dom->getMarginX();
        const double my = _dom->getMarginY();
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
            ASSERT_TRUE(p->x() > -10 * mx * dx && p->x() < (_dom->get_nx() + 10 * mx) * dx) << p->x();
            ASSERT_TRUE(p->y() > -10 * my * dy && p->y() < (_dom->get_ny() + 10 * my) * dy) << p->y();
        }
        // An end segment straddles its margin line, or ends on it.
        const double segment = 1.5 * channel.halfWidth();
        EXPECT_NEAR(channel.first()->x(), -mx * dx, segment);
        EXPECT_NEAR(channel.last()->x(), (_dom->get_nx() - 1 + mx) * dx, segment);
        EXPECT_EQ(channel.checkSpacing(), "");
        ChannelTest::expectConsistent(channel);
    }
};

TEST_F(NetworkMigrationTest, MigrationMovesTheChannelByErodibilityPerturbationAndIterations) {
    // A straight channel whose points all carry one perturbation u1, its banks below it, moves sideways
    // as one line by EROD_COEF x u1 x n x 31557600 s over n iterations: with EROD_COEF = 4e-8,
    // u1 = 0.01 m/s moves it 1.262304 cm in one iteration and 2.524608 m in 200, where a 32-bit count
    // of seconds would already have wrapped.
    struct Case {
        uint32_t iterations;
        double u1;     // [m/s]
        double shift;  // [m], toward +y
    };
    const Case cases[] = {
        {1, 0.01, 0.01262304}, {200, 0.01, 2.524608}, {200, -0.005, -1.262304},  // toward the right bank
    };
    ASSERT_EQ(_parameters.getDouble(kw::EROD_COEF), 4e-8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        SCOPED_TRACE(c.u1);
        build(30, 12);
        setTops(*_dom, 0.0);
        // From one cell before the inlet line to one past the outlet line: no end needs completing.
        const int32_t margin = _dom->getMarginX();
        _net->setChannel(straightChannel(30 + 2 * margin + 2, 10.0, -10.0 * (margin + 1), 60.0, 5.0));
        for (ChannelPoint* p = _net->channel()->first(); p != nullptr; p = p->next()) p->flow().setU1(c.u1);
        _net->freeMigration(c.iterations);
        for (const ChannelPoint* p = _net->channel()->first(); p != nullptr; p = p->next())
            EXPECT_NEAR(p->y(), 60.0 + c.shift, 1e-9) << p->x();
    }
}

TEST_F(NetworkRunTest, MigrationLogsOnlyWithMigrationTracing) {
    _sink.clear();
    iterate(1);
    EXPECT_EQ(countMessages("Migration"), 0);
    _tracer.setTraceMigration(true);
    iterate(1);
    EXPECT_TRUE(_sink.contains("Iteration 2 : Free Migration\n"));
}

TEST_F(NetworkRunTest, ThousandIterationsStayConsistent) {
    _tracer.setVerbosity(5);
    for (int32_t block = 0; block < 10; ++block) {
        iterate(100);
        expectConsistent();
    }
    EXPECT_EQ(_net->_iteration, 1000);
    EXPECT_GT(_net->_nbCutoff, 0);
    EXPECT_EQ(countMessages("New meander cutoff at ds="), _net->_nbCutoff);
    EXPECT_EQ(_net->_tauCutAge > 0, _net->_nbCutoff > 0);
}

TEST_F(NetworkRunTest, SameSeedGivesTheSameChannel) {
    iterate(100);
    const auto first = positionsOf(*_net->channel());
    SeedGenerator fresh;
    _seed = fresh;
    SetUp();
    iterate(100);
    const auto second = positionsOf(*_net->channel());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace ravol::test
