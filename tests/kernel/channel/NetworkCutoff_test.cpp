/*
 * Checks how a channel loop that comes back close to itself is cut out, when such a cut counts as
 * a new cutoff and what statistics it leaves. The fixture first runs the channel grid's contact
 * search to learn which points bound the loop; tests then rewrite the abscissas to give the loop a
 * chosen length without moving a point. Detection shortens the channel, so a test that needs a
 * second cut calls SetUp again before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "kernel/channel/ChannelGrid.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol::test {
namespace {

/// A channel 20 m wide along y = 50 whose loop comes back within 5 m of the reach it left:
///
///             p7
///          p8    p6
///             p9        (p9 5 m above p5)
///   p0 ... p4 p5     p10 p11 p12
class NetworkCutoffTest : public NetworkTest {
protected:
    // The order matters: the grid is rebuilt once the network owns the channel, and findLoop comes
    // last because it reads both.
    void SetUp() override {
        NetworkTest::SetUp();
        _parameters.setValue("CHNL_WIDTH", 20.0);
        _parameters.setValue("CHNL_MARGIN", 1.0);
        build(20, 12);
        const std::vector<std::pair<double, double>> xy = {{0, 0},  {10, 0},  {20, 0},  {30, 0},  {40, 0},
                                                           {50, 0}, {60, 20}, {50, 40}, {40, 20}, {50, 5},
                                                           {70, 0}, {80, 0},  {90, 0}};
        std::vector<Point3D> points;
        for (const auto& [x, y] : xy) points.emplace_back(x, y + 50.0, 0.0);
        auto channel = std::make_unique<Channel>(&_calc, points);
        channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
        channel->computeInitialFlow();
        _net->setChannel(std::move(channel));
        _net->rebuildChannelGrid();
        findLoop();
    }

    /// The contact the channel grid finds, as point numbers.
    void findLoop() {
        ChannelGrid* grid = _net->channelGrid();
        grid->indexPoints(*_net->channel());
        std::vector<ChannelGrid::Contact> contacts;
        grid->findContacts(*_net->channel(), contacts);
        grid->clear();
        // A fatal failure here leaves this helper but not its caller, and _r and _s then keep
        // their earlier values.
        ASSERT_EQ(contacts.size(), 1u);
        _r = indexOf(contacts[0].first);
        _s = indexOf(contacts[0].second);
    }

    // Counts links from the first point, which has index 0. The point has to belong to the
    // network's channel, because the walk stops nowhere else.
    int32_t indexOf(const ChannelPoint* point) const {
        int32_t k = 0;
        for (const ChannelPoint* p = _net->channel()->first(); p != point; p = p->next()) ++k;
        return k;
    }

    /// Abscissas 1 m apart, except for a loop of length ds.
    void setLoopLength(double ds) {
        double s = 0.0;
        int32_t k = 0;
        for (ChannelPoint* p = _net->channel()->first(); p != nullptr; p = p->next(), ++k) {
            // The length is spread evenly over the s - r segments of the loop, so the abscissas of
            // the two contact points differ by ds: with r = 5, s = 9 and ds = 40, each segment
            // adds 10.
            if (k > 0) s += k > _r && k <= _s ? ds / (_s - _r) : 1.0;
            p->setAbscissa(s);
        }
    }

    int32_t _r = 0;
    int32_t _s = 0;
};

TEST_F(NetworkCutoffTest, LoopIsCountedAboveTheSystemFactorTimesTheWidth) {
    struct Case {
        const char* system;
        double ds;
        bool counted;
    };
    // With a width of 20 the limit is 40 for Fluvial (factor 2) and 60 for Turbidite (factor 3). A
    // loop exactly at the limit is not counted, one 0.01 longer is.
    const Case cases[] = {{"Fluvial", 40.0, false},
                          {"Fluvial", 40.01, true},
                          {"Lobes", 50.0, false},
                          {"Turbidite", 60.0, false},
                          {"Turbidite", 60.01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + NumberText::general(c.ds));
        SetUp();
        _parameters.setString("SIM_TYPE", c.system);
        _tracer.setVerbosity(5);
        _sink.clear();
        _net->_iteration = 5;
        setLoopLength(c.ds);
        const int32_t before = _net->channel()->pointCount();
        EXPECT_TRUE(_net->detectNeckCutoffs(_net->channel(), false));
        // The loop goes whether or not the cut is counted; r = 5 and s = 9 would lower the count
        // by 5.
        EXPECT_EQ(_net->channel()->pointCount(), before - (_s - _r + 1));
        EXPECT_EQ(_net->_nbCutoff, c.counted ? 1 : 0);
        EXPECT_EQ(_net->_nbCutoffAvuls, c.counted ? 1 : 0);
        EXPECT_EQ(_sink.logged(DEBUG, "New meander cutoff at ds=" + NumberText::general(c.ds) + " at age=5"),
                  c.counted);
        EXPECT_EQ(_net->_tauCutAge, c.counted ? 5 : 0);
    }
}

// The contact search never walks the points between the two of a contact: they stay in the grid,
// the usual case after a cut-off and no anomaly to warn of.
TEST_F(NetworkCutoffTest, PointsTheContactSkipsStayInTheGridWithoutAWarning) {
    _tracer.setVerbosity(5);
    _sink.clear();
    setLoopLength(100.0);
    ASSERT_TRUE(_net->detectNeckCutoffs(_net->channel(), false));
    EXPECT_EQ(_sink.logged(WARNING), std::vector<std::string>{});
    EXPECT_TRUE(_sink.logged(DEBUG, "Channel grid is not empty (" + std::to_string(_s - _r - 1) + ")"));
}

TEST_F(NetworkCutoffTest, FirstCutoffStatisticsOfAChannelWithoutInflexions) {
    _net->_iteration = 5;
    setLoopLength(100.0);
    ASSERT_TRUE(_net->detectNeckCutoffs(_net->channel(), false));
    EXPECT_EQ(_net->_tauCutAge, 5);
    // The value is the age times the migration rate, so 20 and 240 must match the hydraulic
    // parameters given in SetUp.
    EXPECT_DOUBLE_EQ(_net->_tauCutValue, 5 * _calc.meanderMigrationRate(20.0, 240.0, _dom->getSlope(),
                                                                        _parameters.getDouble("EROD_COEF")));
    EXPECT_GT(_net->_tauCutValue, 0.0);
    // Straight curvature everywhere: no inflexion, the tortuosity counts as 1.
    EXPECT_DOUBLE_EQ(_net->_tauCutTortuo, 1.0);
    EXPECT_GT(_net->_tauCutSinuo, 0.0);
}

TEST_F(NetworkCutoffTest, CutoffAtIterationZeroLeavesTheStatisticsToBeTakenAgain) {
    _net->_iteration = 0;
    setLoopLength(100.0);
    ASSERT_TRUE(_net->detectNeckCutoffs(_net->channel(), false));
    EXPECT_EQ(_net->_nbCutoff, 1);
    EXPECT_DOUBLE_EQ(_net->_tauCutValue, 0.0);
    SetUp();
    _net->_iteration = 9;
    _net->_tauCutValue = 1.0;
    setLoopLength(100.0);
    ASSERT_TRUE(_net->detectNeckCutoffs(_net->channel(), false));
    EXPECT_EQ(_net->_tauCutAge, 0) << "statistics already taken";
}

TEST_F(NetworkCutoffTest, DeleteOnlyRemovesTheLoopWithoutCountingIt) {
    setLoopLength(100.0);
    const int32_t before = _net->channel()->pointCount();
    const double top = _dom->at(5, 5)->getTop(false);
    EXPECT_TRUE(_net->detectNeckCutoffs(_net->channel(), true));
    EXPECT_EQ(_net->channel()->pointCount(), before - (_s - _r + 1));
    EXPECT_EQ(_net->_nbCutoff, 0);
    EXPECT_DOUBLE_EQ(_dom->at(5, 5)->getTop(false), top);
}

TEST_F(NetworkCutoffTest, NothingWithoutChannelOrGrid) {
    EXPECT_FALSE(_net->detectNeckCutoffs(nullptr, false));
    // Building again drops the channel grid that SetUp made, which leaves a valid channel but
    // nothing to search.
    build(20, 12);
    auto channel = straightChannel(5, 10.0, 0.0, 50.0, 0.0, 20.0);
    EXPECT_FALSE(_net->detectNeckCutoffs(channel.get(), false)) << "no channel grid yet";
}

}  // namespace
}  // namespace ravol::test
