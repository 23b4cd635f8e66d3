// Video mode during a run from the main window: each graphic window writes its own numbered series
// of frames into the project's folder, one per redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

class VideoFrames : public test::RunningFrame {
protected:
    void pressO(GraphicWindow* window) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = 'O';
        down.SetEventObject(window->_canvas);
        window->_canvas->ProcessWindowEvent(down);
    }
    static std::string frameName(const std::string& number, int k) {
        return "shot_" + number + wxString::Format("_%03i.tif", k).ToStdString();
    }
    /// The frames of window `number` in the project folder: shot_<number>_001.tif and on, without a gap.
    int series(const std::string& number) const {
        const std::vector<std::string> names = test::TempDir::entries(_frame->get_project()->getPath());
        int count = 0;
        while (std::find(names.begin(), names.end(), frameName(number, count + 1)) != names.end()) ++count;
        return count;
    }
};

TEST_F(VideoFrames, TwoWindowsWriteTwoSeriesIntoTheProjectFolderWhileARunGoesOn) {
    setRefreshPeriod(20);
    ASSERT_EQ(runUntil(20), std::vector<int>{20});
    menu(ID_NEW_GRAPHIC_WINDOW);
    test::pumpEvents();
    const std::vector<GraphicWindow*>& windows = _frame->graphic_windows().windows();
    ASSERT_EQ(windows.size(), 2U);
    for (GraphicWindow* window : windows) {
        ASSERT_NE(window->_canvas, nullptr);
        pressO(window);
    }
    ASSERT_EQ(runUntil(80), (std::vector<int>{20, 20, 20}));
    // A redraw after each chunk at least; paint events may add frames to the same series.
    for (const std::string number : {"01", "02"}) {
        SCOPED_TRACE(number);
        const int frames = series(number);
        EXPECT_GE(frames, 3);
        EXPECT_EQ(frames, windows[number == "01" ? 0 : 1]->_canvas->_video_frame);
    }
    const std::vector<std::string> names = test::TempDir::entries(_frame->get_project()->getPath());
    const auto shots = std::count_if(names.begin(), names.end(),
                                     [](const std::string& n) { return n.starts_with("shot_"); });
    EXPECT_EQ(shots, series("01") + series("02")) << "every frame belongs to a series";
}

}  // namespace
}  // namespace ravol
