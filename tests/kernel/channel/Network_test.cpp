/*
 * Checks how a Network turns its keyword parameters into state: channel dimensions, domain
 * margins, inlets and the channel grid. Tests that need a domain call build(), which makes domain
 * and network anew and applies the parameters. A keyword set before build() therefore shapes the
 * starting state, while one set after it shows what a later query or update makes of the change.
 * Results are read back from the parameters, the domain, the network itself and the recorded
 * messages.
 */
#include "kernel/channel/Network.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NetworkTestSupport.h"
#include "kernel/channel/ChannelGrid.h"

namespace ravol::test {
namespace {

const std::string NETWORK_SOURCE = "src/kernel/channel/Network.cpp";

using NetworkParametersTest = NetworkTest;

TEST_F(NetworkParametersTest, ConstructionNeedsADomain) {
    expectInvariant([&] { Network net(&_calc, &_parameters, nullptr, &_seed, &_mb, &_random); },
                    "dom != NULL", NETWORK_SOURCE);
}

// The depth keyword is set after build() and no update is called, so both depth queries must read
// it at the time of the call when there is no channel to ask.
TEST_F(NetworkParametersTest, QueriesWithoutChannelFallBackOnTheKeywords) {
    build(20, 10);
    _parameters.setValue("CHNL_MAX_DEPTH", 4.5);
    EXPECT_EQ(_net->channel(), nullptr);
    EXPECT_DOUBLE_EQ(_net->currentMaxDepth(), 4.5);
    EXPECT_DOUBLE_EQ(_net->initialMaxDepth(), 4.5);
    EXPECT_DOUBLE_EQ(_net->currentSinuosity(), 1.5);
    EXPECT_EQ(_net->_iteration, 0);
    EXPECT_DOUBLE_EQ(_net->_baseLevel, 100000.0);
    EXPECT_TRUE(_net->_ghostEnded);
}

TEST_F(NetworkParametersTest, ScalesApplyToTheReferenceValues) {
    build(20, 10);
    _tracer.setVerbosity(5);
    _net->scaleChannelParameters(0.5);
    EXPECT_DOUBLE_EQ(_parameters.getDouble("CHNL_WIDTH"), 30.0) << "no channel, no scale";
    _net->setChannel(straightChannel(10, 10.0, 0.0, 50.0, 0.0, 30.0));
    _sink.clear();
    _net->scaleChannelParameters(1.0);
    EXPECT_TRUE(_sink.messages().empty());
    EXPECT_DOUBLE_EQ(_parameters.getDouble("CHNL_WIDTH"), 30.0);

    // Two halvings give 15 m and not 7.5 m: each call scales the reference width of 30 m, not the
    // width that the call before left in the parameters.
    _net->scaleChannelParameters(0.5);
    _net->scaleChannelParameters(0.5);
    EXPECT_DOUBLE_EQ(_parameters.getDouble("CHNL_WIDTH"), 15.0);
    EXPECT_DOUBLE_EQ(_parameters.getDouble("CHNL_MAX_DEPTH"), 1.5);
    EXPECT_DOUBLE_EQ(_parameters.getDouble("EROD_COEF"), 2e-8);
    EXPECT_TRUE(_sink.logged(DEBUG, "   New Channel Width: 15m (50%)"));

    const std::string warning = "Scale factor too small, set to minimum value of 10%";
    struct Case {
        double scale;
        bool warned;
        double width;
    };
    // Scales up to and including 0.1 warn and give 0.1 x 30 = 3 m. The last case lies just above
    // the limit, gives 3.000003 m without the warning, and the 1e-9 tolerance tells it from 3 m.
    for (const Case& c : {Case{0.05, true, 3.0}, Case{0.1, true, 3.0}, Case{0.1000001, false, 3.000003}}) {
        _sink.clear();
        _net->scaleChannelParameters(c.scale);
        EXPECT_EQ(_sink.logged(WARNING, warning), c.warned) << c.scale;
        EXPECT_NEAR(_parameters.getDouble("CHNL_WIDTH"), c.width, 1e-9) << c.scale;
    }
    // The loop leaves the width near 3 m; getting 30 m back shows that scaling never overwrote the
    // reference values.
    _net->restoreReferenceParameters();
    EXPECT_DOUBLE_EQ(_parameters.getDouble("CHNL_WIDTH"), 30.0);
    EXPECT_DOUBLE_EQ(_parameters.getDouble("AG_OB_CONST"), _net->referenceValue(4));
}

TEST_F(NetworkParametersTest, MarginsFollowTheMarginKeywordOnly) {
    build(20, 10);
    // Defaults: 30 m x 12 / 10 m.
    EXPECT_EQ(_dom->getMarginX(), 36);
    // The new width alone would give 60 x 12 / 10 = 72 cells, yet the margin stays at 36 until
    // CHNL_MARGIN changes too. Only then does the waiting width count: 60 x 2 / 10 = 12.
    _parameters.setValue("CHNL_WIDTH", 60.0);
    _net->updateMargin();
    EXPECT_EQ(_dom->getMarginX(), 36);
    _parameters.setValue("CHNL_MARGIN", 2.0);
    _net->updateMargin();
    EXPECT_EQ(_dom->getMarginX(), 12);
    EXPECT_DOUBLE_EQ(_net->margin(), 2.0);
    // W x M / dx = 2.99 keeps the integer part.
    _parameters.setValue("CHNL_WIDTH", 29.9);
    // Without this change of the margin keyword, updateMargin would leave the new width out and
    // keep 12 cells.
    _parameters.setValue("CHNL_MARGIN", 1.0);
    _net->updateMargin();
    EXPECT_EQ(_dom->getMarginX(), 2);
    EXPECT_EQ(_dom->getMarginY(), 2);
}

TEST_F(NetworkParametersTest, MarginLinesMoveWithTheMarginsAndAStateGivesTheirWidthBack) {
    build(20, 10);
    // Defaults: 30 m x 12 / 10 m, the flow along x: the upstream margin line 36 cells before the grid.
    EXPECT_DOUBLE_EQ(_dom->getUpstreamMarginCorner().get_abscissa(), -360.0);
    EXPECT_EQ(_net->earlierMarginWidth(), std::nullopt);
    _parameters.setValue("CHNL_WIDTH", 60.0);
    _net->updateMargin();
    // The margins still rest on 30 m while the keyword says 60 m, so the older width is reported;
    // it is empty when the two agree.
    EXPECT_EQ(_net->earlierMarginWidth(), 30.0);

    // A run loaded from a state of these parameters: margins from their width, then from the one saved.
    build(20, 10);
    EXPECT_EQ(_dom->getMarginX(), 72);
    _net->restoreMarginWidth(30.0);
    EXPECT_EQ(_dom->getMarginX(), 36);
    EXPECT_EQ(_dom->getMarginY(), 36);
    EXPECT_DOUBLE_EQ(_dom->getUpstreamMarginCorner().get_abscissa(), -360.0);
    // The last of the 20 columns lies at x = 190, so 36 cells put this line at 190 + 360 = 550,
    // and the 12 cells further down at 190 + 120 = 310.
    EXPECT_DOUBLE_EQ(_dom->getDownstreamMarginCorner().get_abscissa(), 550.0);
    EXPECT_EQ(_net->earlierMarginWidth(), 30.0);

    // A new margin keyword ends the hold of the restored width: the margins are computed from the
    // current 60 m again.
    _parameters.setValue("CHNL_MARGIN", 2.0);
    _net->updateMargin();
    EXPECT_EQ(_dom->getMarginX(), 12);
    EXPECT_DOUBLE_EQ(_dom->getUpstreamMarginCorner().get_abscissa(), -120.0);
    EXPECT_DOUBLE_EQ(_dom->getDownstreamMarginCorner().get_abscissa(), 310.0);
    EXPECT_EQ(_net->earlierMarginWidth(), std::nullopt);
}

TEST_F(NetworkParametersTest, OnlyAFlowDirectionChangeRebuildsInletsAndChannelGrid) {
    build(20, 10);
    _net->setChannel(straightChannel(10, 10.0, 0.0, 50.0, 0.0, 30.0));
    _net->rebuildChannelGrid();
    const auto inlets = [&] {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const auto& e : _net->entries().entries()) cells.emplace_back(e.i, e.j);
        return cells;
    };
    const auto before = inlets();
    // Points indexed in the grid stay there until the grid is rebuilt.
    _net->channelGrid()->indexPoints(*_net->channel());
    _parameters.setValue("DOMAIN_SLOPE", 0.004);
    _net->updateSlopeAndFlowDirection();
    EXPECT_DOUBLE_EQ(_dom->getSlope(), 0.004);
    EXPECT_EQ(inlets(), before);
    EXPECT_EQ(_net->channelGrid()->entryCount(), 10);

    _parameters.setValue("CHNL_FLW_DIR", 0.0);
    _net->updateSlopeAndFlowDirection();
    // Turning the flow moves the inlets, and the rebuilt grid starts empty: the ten points have to
    // be indexed again before it can find them.
    EXPECT_NE(inlets(), before);
    EXPECT_EQ(_net->channelGrid()->entryCount(), 0);
}

TEST_F(NetworkParametersTest, ChannelGridCoversChannelAndMarginCorners) {
    // 101 columns of 10 m and margins of 10 cells: margin corners at x = -100 and 1100.
    _parameters.setValue("CHNL_WIDTH", 50.0);
    _parameters.setValue("CHNL_MARGIN", 2.0);
    build(101, 11);
    ASSERT_DOUBLE_EQ(_dom->getUpstreamMarginCorner().get_abscissa(), -100.0);
    ASSERT_DOUBLE_EQ(_dom->getDownstreamMarginCorner().get_abscissa(), 1100.0);
    // The channel runs from x = 120.4 to 980, inside the margin corners, so the corners set the
    // extent: (1100 + 100) / 50 = 24 steps, hence 25 nodes starting at -100.
    auto channel = straightChannel(41, (980.0 - 120.4) / 40, 120.4, 50.0, 0.0, 50.0);
    channel->updateBoundingBox();
    _net->setChannel(std::move(channel));
    _net->rebuildChannelGrid();
    const ChannelGrid* grid = _net->channelGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_DOUBLE_EQ(grid->get_ox(), -100.0);
    EXPECT_EQ(grid->get_nx(), 25);
    EXPECT_DOUBLE_EQ(grid->get_dx(), 50.0);

    // The cell size comes from the channel width, so a width of 0 yields no usable grid dimensions
    // and the rebuild stops on its invariant.
    _net->setChannel(straightChannel(5, 10.0, 0.0, 50.0, 0.0, 0.0));
    expectInvariant([&] { _net->rebuildChannelGrid(); }, "nx > 0 && ny > 0", NETWORK_SOURCE);
}

TEST_F(NetworkParametersTest, IterationLogLine) {
    build(20, 10);
    _net->_iteration = 7;
    _net->logIteration("Free Migration");
    EXPECT_TRUE(_sink.contains("Iteration 7 : Free Migration\n"));
}

}  // namespace
}  // namespace ravol::test
