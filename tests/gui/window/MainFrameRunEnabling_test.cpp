// What the main window offers while a run goes on: nothing that replaces the project or the
// simulation under the run.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/window/RunningFrame.h"
#include "support/RecordingBoxes.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::RUN_SECONDS;
using test::simulator;

class MainFrameRunEnabling : public test::RunningFrame {
protected:
    /// The File menu's entries that open another project, save this one or run and write batch files.
    std::vector<std::pair<std::string, int>> projectEntries() const {
        const wxMenu* file = _frame->GetMenuBar()->GetMenu(0);
        return {{"New Project", ID_NEW_PROJECT},
                {"Open Project", ID_OPEN_PROJECT},
                {"Open Recent Project", file->FindItem("Open Recent Project")},
                {"Save Project As", ID_SAVE_PROJECT_AS},
                {"Save Project", ID_SAVE_PROJECT},
                {"Launch batch file", ID_LAUNCH_BATCH_FILE},
                {"Export batch file", ID_EXPORT_BATCH_FILE}};
    }
    void expectEntries(bool on) const {
        for (const auto& [name, id] : projectEntries()) EXPECT_EQ(enabled(id), on) << name;
    }
};

TEST_F(MainFrameRunEnabling, ARunTurnsOffEveryEntryThatReplacesTheProjectOrItsSimulation) {
    setRefreshPeriod(10);
    expectEntries(true);
    menu(ID_LAUNCH);
    ASSERT_TRUE(runReaches(20));
    expectEntries(false);
    test::showOnScreen(_frame);
    button(ID_PAUSE_BUTTON);
    ASSERT_TRUE(_frame->is_stopped());
    expectEntries(true);
}

}  // namespace
}  // namespace ravol
