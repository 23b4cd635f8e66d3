// The Z cut as the user reaches it: a surface file chosen on the Topography tab, raised by the
// page's offset, cuts the deposits that an open graphic window shows after a run.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/toolbar.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/panels/ZCutInput.h"
#include "gui/panels/ZCutParams.h"
#include "gui/project/Project.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

class MainFrameZCut : public test::RunningFrame {
protected:
    /// Chooses the file with the page's "File..." button and types the offset.
    void choose(const std::string& path, const std::string& offset) {
        ZCutInput* page = test::findWindows<ZCutInput>(_frame).at(0);
        const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
        wxButton* file = test::findWindows<wxButton>(page).at(0);
        wxCommandEvent click(wxEVT_BUTTON, file->GetId());
        click.SetEventObject(file);
        file->ProcessWindowEvent(click);
        test::findWindows<NumericControl>(page).at(0)->ChangeValue(offset);
    }
    static wxImage shot(GraphicWindow* window, const std::string& name) {
        test::showOnScreen(window);
        return test::saveScreenshot(window, name);
    }
    /// A flat surface file at `elevation` on the domain's grid, in the test's folder.
    std::string flatSurface(const Domain& domain, double elevation) const {
        GridReal surface(domain.getGridParams());
        for (int j = 0; j < domain.getNy(); ++j) {
            for (int i = 0; i < domain.getNx(); ++i) surface.set_value_2d(i, j, elevation);
        }
        const std::string path = _dir.file("cut.kvx");
        EXPECT_TRUE(surface.write_file(path, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
        return path;
    }
    static const Domain* domain() { return dynamic_cast<const Domain*>(test::simulator().getDomain()); }

    const test::TempDir _dir;
};

TEST_F(MainFrameZCut, ASurfaceOfTheTopographyTabRaisedByItsOffsetCutsTheShownDeposits) {
    setRefreshPeriod(100);
    ASSERT_EQ(runUntil(100), std::vector<int>{100});
    const Domain* domain = this->domain();
    ASSERT_NE(domain, nullptr);
    GraphicWindow* map = _frame->graphic_windows().main_child();
    ASSERT_NE(map, nullptr);
    InterfaceCanvas& canvas = *map->_canvas;

    // A flat surface 2 m below the middle of the deposits, raised back by an offset of 2 m.
    const double middle = (domain->getBottomMinGeo() + domain->getTopMaxGeo()) / 2;
    const std::string path = flatSurface(*domain, middle - 2.0);
    const size_t boxes = _boxes.boxes().size();
    choose(path, "2");
    ASSERT_EQ(_boxes.boxes().size(), boxes) << _boxes.boxes().back().text;

    const wxImage before = shot(map, "zcut_window_before");
    wxCommandEvent tool(wxEVT_TOOL, TOOL_Z_CUT);
    map->on_tool(tool);
    ASSERT_TRUE(canvas.state()._zcut_view);
    EXPECT_TRUE(map->_toolbar->GetToolState(TOOL_Z_CUT));
    int cut = 0;
    for (int j = 0; j < domain->getNy(); ++j) {
        for (int i = 0; i < domain->getNx(); ++i) {
            const DepositionSet& column = *domain->at(i, j);
            // Relative to the column's reference; back at the middle once raised.
            ASSERT_NEAR(canvas.zcut_level(i, j) + column._zref + column._zflat, middle, 1e-6)
                << i << "," << j;
            Facies shown;
            uint32_t age = 0;
            canvas.shown_deposit(column, i, j, shown, age);
            int32_t unitAge = 0;
            EXPECT_EQ(shown.code(), column.faciesAt(middle, unitAge).code()) << i << "," << j;
            cut += shown.code() != column.getTopFacies().code();
        }
    }
    EXPECT_GT(cut, 0) << "the cut shows deposits below the top somewhere";
    const wxImage after = shot(map, "zcut_window_after");
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_NE(std::memcmp(after.GetData(), before.GetData(), 3u * after.GetWidth() * after.GetHeight()), 0);

    // The section through the deepest deposits shows the cut surface as its violet line.
    int deepest = 0;
    for (int j = 0; j < domain->getNy(); ++j) {
        if (domain->at(domain->getNx() / 2, j)->getBottom() <
            domain->at(domain->getNx() / 2, deepest)->getBottom())
            deepest = j;
    }
    canvas.set_section(false, deepest + 1);
    wxCommandEvent section(wxEVT_TOOL, TOOL_Y_SECTION);
    map->on_tool(section);
    shot(map, "zcut_window_section");

    // Off again: the tops as before.
    map->on_tool(tool);
    EXPECT_FALSE(canvas.state()._zcut_view);
}

TEST_F(MainFrameZCut, AZCutChosenAfterARunComesBackWhenTheProjectOpensAgain) {
    setRefreshPeriod(100);
    runUntil(100);
    ASSERT_NE(domain(), nullptr);
    const double middle = (domain()->getBottomMinGeo() + domain()->getTopMaxGeo()) / 2;
    const std::string path = flatSurface(*domain(), middle - 2.0);
    choose(path, "2");
    GraphicWindow* map = _frame->graphic_windows().main_child();
    wxCommandEvent tool(wxEVT_TOOL, TOOL_Z_CUT);
    map->on_tool(tool);
    ASSERT_TRUE(map->shows_zcut());
    std::vector<double> levels;
    for (int i = 0; i < domain()->getNx(); ++i) levels.push_back(map->_canvas->zcut_level(i, 7));
    {
        // Ctrl+S of the temporary project saves it under a name.
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Cut"});
    }
    const std::string project = _frame->get_project()->getPath();
    // Another surface on the page meanwhile: the saved one comes back.
    test::findWindows<NumericControl>(test::findWindows<ZCutInput>(_frame).at(0)).at(0)->ChangeValue("7");
    const size_t boxes = _boxes.boxes().size();
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(project)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(test::simulator().getIteration(), 100u);
    EXPECT_EQ(_boxes.boxes().size(), boxes) << _boxes.boxes().back().text;
    map = _frame->graphic_windows().main_child();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->shows_zcut());
    EXPECT_TRUE(map->_toolbar->GetToolState(TOOL_Z_CUT));
    for (int i = 0; i < domain()->getNx(); ++i) EXPECT_EQ(map->_canvas->zcut_level(i, 7), levels[i]) << i;
    ZCutParams page;
    _frame->get_zcut_params(page);
    EXPECT_EQ(page.file, path);
    EXPECT_EQ(page.offset, 2.0);
    shot(map, "zcut_after_reopening");
}

}  // namespace
}  // namespace ravol
