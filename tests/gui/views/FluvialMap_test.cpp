// The map of a real run: the default fluvial system after a few hundred iterations.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "ViewFixture.h"
#include "interface/RunStatus.h"
#include "kernel/channel/Channel.h"
#include "kernel/engine/Simulator.h"
#include "kernel/engine/SimulatorProbe.h"

namespace ravol {
namespace {

using test::bluePixels;
using test::CanvasFrame;

/// One run shared by the tests of this file: 150 iterations of the default fluvial system, while its
/// first channel still crosses the domain (a regional avulsion later moves it into the margin).
class FluvialMapTest : public testing::Test {
protected:
    static constexpr uint32_t ITERATIONS = 150;

    static void SetUpTestSuite() {
        simulator = new Simulator();
        simulator->getTracer()->setVerbosity(2);
        ASSERT_EQ(simulator->init(true), RunStatusCode::SUCCESS) << simulator->getLastMessage();
        ASSERT_EQ(simulator->newSequence(), RunStatusCode::SUCCESS) << simulator->getLastMessage();
        ASSERT_EQ(simulator->run(ITERATIONS), RunStatusCode::SUCCESS) << simulator->getLastMessage();
    }
    static void TearDownTestSuite() {
        delete simulator;
        simulator = nullptr;
    }

    static Network* network() { return SimulatorProbe::network(*simulator); }

    static inline Simulator* simulator = nullptr;
    FaciesColorMap colors;
};

TEST_F(FluvialMapTest, TheMapShowsEveryTopFaciesAndTheChannelBand) {
    ASSERT_NE(network(), nullptr);
    ASSERT_NE(network()->channel(), nullptr);
    const Domain& domain = *network()->domain();
    std::set<int> facies;
    for (int j = 0; j < domain.getNy(); ++j) {
        for (int i = 0; i < domain.getNx(); ++i) facies.insert(domain.at(i, j)->getTopFacies().code());
    }
    CanvasFrame frame(network(), &colors, wxSize(724, 415));
    frame.canvas().set_show_real_channel(false);
    const wxImage deposits = frame.frame("map_fluvial_deposits_only");
    EXPECT_GE(test::countColours(deposits), facies.size());
    EXPECT_EQ(bluePixels(deposits), 0);
    frame.canvas().set_show_real_channel(true);
    const wxImage withChannel = frame.frame("map_fluvial_channel");
    // A band about 40 m wide over some kilometres: thousands of pixels at 2.9 m per pixel.
    EXPECT_GT(bluePixels(withChannel), 2000);
    frame.canvas().set_show_disc_channel(true);
    EXPECT_GT(bluePixels(frame.frame("map_fluvial_wet_cells")), bluePixels(withChannel));
}

TEST_F(FluvialMapTest, EveryCodingDrawsAPictureOfManyColours) {
    CanvasFrame frame(network(), &colors, wxSize(724, 415));
    frame.canvas().show(&ViewState::_show_channel_points, true);
    for (int coding = 0; coding <= 6; ++coding) {
        frame.canvas().set_color_coding(coding);
        EXPECT_EQ(colors._current_age, static_cast<int>(ITERATIONS));
        const wxImage image = frame.frame("map_fluvial_coding" + std::to_string(coding));
        // The erodibility map of a run without imported map is one colour under the channel.
        EXPECT_GT(test::countColours(image), coding == 5 ? 2u : 5u) << coding;
        EXPECT_GT(bluePixels(image), 2000) << coding;
    }
}

}  // namespace
}  // namespace ravol
