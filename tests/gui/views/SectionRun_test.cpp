// The sections of a real run: the default fluvial system on a small domain after 300 iterations.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Network.h"
#include "kernel/engine/Simulator.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::bluePixels;
using test::CanvasFrame;

/// A wet column of the domain: where both sections cross the channel.
bool wetColumn(const Domain& domain, int& i, int& j) {
    // The scan goes row by row and stops at the first hit, so i and j keep that cell's indices.
    // With no wet cell they end one past the grid, at nx and ny, and must not be used.
    for (j = 0; j < domain.getNy(); ++j) {
        for (i = 0; i < domain.getNx(); ++i) {
            if (domain.at(i, j)->getWaterDepth() > 0) return true;
        }
    }
    return false;
}

TEST(SectionRunTest, BothSectionsOfARunThroughAWetColumnShowItsDepositsAndItsChannel) {
    Simulator simulator;
    simulator.getTracer()->setVerbosity(2);
    iParameters& parameters = *simulator.getParameters();
    // The seed and the grid size go in before init(); the check below that getNx() is 60 confirms
    // that the domain took them.
    parameters.setInt("SIM_SEED", 4242);
    parameters.setInt("DOMAIN_NX", 60);
    parameters.setInt("DOMAIN_NY", 50);
    ASSERT_EQ(simulator.init(true), 0);
    ASSERT_EQ(simulator.newSequence(), 0);
    ASSERT_EQ(simulator.run(300), 0);
    const Network& network = *simulator.getNetwork();
    const Domain& domain = *network.domain();
    ASSERT_EQ(domain.getNx(), 60);
    int i = 0;
    int j = 0;
    ASSERT_TRUE(wetColumn(domain, i, j));
    FaciesColorMap colors;
    // The frame receives pointers to the network and the colours, so both must outlive it.
    CanvasFrame frame(&network, &colors, wxSize(900, 500));
    InterfaceCanvas& canvas = frame.canvas();
    // Section numbers start at 1 and grid indices at 0: column i = 0 is section 1.
    canvas.set_section(true, i + 1);
    canvas.set_section(false, j + 1);
    canvas.show(&ViewState::_show_disc_channel, true);
    for (int view : {1, 2}) {
        canvas.set_view(view);
        const wxImage image = frame.frame(view == 1 ? "section_run_x" : "section_run_y");
        EXPECT_GE(test::countColours(image), 6U) << view;
        EXPECT_GT(bluePixels(image), 0) << view;
    }
}

}  // namespace
}  // namespace ravol
