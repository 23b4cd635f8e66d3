// The 3-D view of real runs: a fluvial and a turbiditic system after a short run, seen obliquely.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "interface/RunStatus.h"
#include "kernel/engine/Simulator.h"
#include "kernel/engine/SimulatorProbe.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// Pixels of the frame that differ from the light grey background.
int drawnPixels(const wxImage& image) {
    int count = 0;
    const unsigned char* data = image.GetData();
    for (int k = 0; k < image.GetWidth() * image.GetHeight(); ++k) {
        count += data[3 * k] != 230 || data[3 * k + 1] != 230 || data[3 * k + 2] != 230;
    }
    return count;
}

/// Pixels where blue clearly dominates: the lit channel.
int bluishPixels(const wxImage& image) {
    int count = 0;
    const unsigned char* data = image.GetData();
    for (int k = 0; k < image.GetWidth() * image.GetHeight(); ++k) {
        count += data[3 * k + 2] > 100 && data[3 * k + 2] > 2 * (data[3 * k] + data[3 * k + 1]);
    }
    return count;
}

/// Pixels that differ between two frames of the same size.
int changedPixels(const wxImage& a, const wxImage& b) {
    int count = 0;
    for (int k = 0; k < 3 * a.GetWidth() * a.GetHeight(); k += 3) {
        count += a.GetData()[k] != b.GetData()[k] || a.GetData()[k + 1] != b.GetData()[k + 1] ||
                 a.GetData()[k + 2] != b.GetData()[k + 2];
    }
    return count;
}

struct RunCase {
    const char* name;
    bool turbidite;
    uint32_t iterations;
};

class View3DRunTest : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override { previous = KernelAccess::simulator(); }
    void TearDown() override { KernelAccess::install(previous); }

    iSimulator* previous = nullptr;
};

TEST_P(View3DRunTest, TheSurfaceTheChannelAndTheBoxShow) {
    const RunCase& run = GetParam();
    Simulator simulator;
    simulator.getTracer()->setVerbosity(2);
    if (run.turbidite) simulator.getParameters()->setTurbidite();
    ASSERT_EQ(simulator.init(true), RunStatusCode::SUCCESS) << simulator.getLastMessage();
    ASSERT_EQ(simulator.newSequence(), RunStatusCode::SUCCESS) << simulator.getLastMessage();
    ASSERT_EQ(simulator.run(run.iterations), RunStatusCode::SUCCESS) << simulator.getLastMessage();
    KernelAccess::install(&simulator);
    FaciesColorMap colors;
    test::CanvasFrame frame(SimulatorProbe::network(simulator), &colors, wxSize(600, 600));
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_view(3);
    canvas.show(&ViewState::_show_cube, true);
    canvas.place_camera(4, 300, 20);
    const wxImage image = test::readFrame(canvas, std::string("view3d_") + run.name);
    // The block covers a good part of the square drawing area with many shades of its facies.
    EXPECT_GT(drawnPixels(image), 600 * 600 / 6);
    EXPECT_GT(test::countColours(image), 50u);
    EXPECT_GT(bluishPixels(image), 200);
    canvas.show(&ViewState::_show_block, true);
    const wxImage block = test::readFrame(canvas, std::string("view3d_block_") + run.name);
    // The point-bar cells line the channel belt.
    EXPECT_GT(drawnPixels(block), 600 * 600 / 20);
    EXPECT_GT(test::countColours(block), 20u);
    canvas.show(&ViewState::_show_block, false);
    canvas.show(&ViewState::_show_cursors, true);
    canvas.show(&ViewState::_show_extrapolated, true);
    const wxImage planes = test::readFrame(canvas, std::string("view3d_planes_") + run.name);
    // The translucent planes tint the block and the outline of the extrapolated domain frames it.
    EXPECT_GT(changedPixels(planes, image), 5000);
}

INSTANTIATE_TEST_SUITE_P(Runs, View3DRunTest,
                         testing::Values(RunCase{"fluvial", false, 150}, RunCase{"turbidite", true, 60}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ravol
