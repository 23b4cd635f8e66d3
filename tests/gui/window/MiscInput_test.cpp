// The Miscellaneous tab in the main window: its trace and statistics options reach the message log at
// every collection, with or without a project, its expert options reach the kernel through the
// project's group, and its statistics options make a run write the statistics file; a text its fields
// cannot read, or a number beyond their options' ranges, stops the launch.
#include "gui/panels/MiscInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/project/MiscParams.h"
#include "gui/project/Project.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using MiscId = MiscInput::ControlId;
using test::parameters;

using test::MISCELLANEOUS_TAB;

class MiscInputTest : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        _page = test::findWindows<MiscInput>(_frame).at(0);
    }
    void TearDown() override {
        // The next test starts from the kernel's defaults, which a fresh page holds.
        MiscInput(_frame).pushToKernel(*KernelAccess::tracer());
        MiscParams().applyToKernel(false);
        RunningFrame::TearDown();
    }
    void tick(int id) { dynamic_cast<wxCheckBox*>(_page->FindWindow(id))->SetValue(true); }
    /// Ticks a box as the user does: the fields it governs are enabled.
    void tickAsUser(int id) {
        tick(id);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetInt(1);
        _page->FindWindow(id)->ProcessWindowEvent(event);
    }
    /// Selects the radio button `id`, as the user clicks it.
    void chooseAsUser(int id) {
        dynamic_cast<wxRadioButton*>(_page->FindWindow(id))->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetInt(1);
        _page->FindWindow(id)->ProcessWindowEvent(event);
    }
    NumericControl* field(int id) const { return dynamic_cast<NumericControl*>(_page->FindWindow(id)); }
    /// Export batch file into `name` in the test's folder; the file's text.
    std::string exported(const std::string& name) {
        const test::FileDialogAnswers file({{wxString::FromUTF8(_dir.file(name))}});
        wxCommandEvent event(wxEVT_MENU, ID_EXPORT_BATCH_FILE);
        _frame->ProcessWindowEvent(event);
        return test::TempDir::read(_dir.file(name));
    }

    MiscInput* _page = nullptr;
    test::TempDir _dir;
};

TEST_F(MiscInputTest, EveryCollectionPushesThePageWithOrWithoutAProject) {
    const Tracer& log = *KernelAccess::tracer();
    tick(MiscId::ID_TRACE_MIGRATION);
    _frame->collect_panels();
    EXPECT_TRUE(log.isTraceMigration());
    // What the kernel was told in between is overridden at the next collection.
    parameters().setCurvaturePointsNb(9);
    _frame->collect_panels();
    EXPECT_EQ(parameters().getCurvaturePointsNb(), 3);

    // A refused name leaves the window without a project.
    const test::TempDir folder;
    const test::FileDialogAnswers folders({{wxString::FromUTF8(folder.path().string())}});
    enterInDialogs(ID_NEW_PROJECT, {"a/b"});
    ASSERT_EQ(_frame->get_project(), nullptr);
    dynamic_cast<wxCheckBox*>(_page->FindWindow(MiscId::ID_TRACE_MIGRATION))->SetValue(false);
    _log.clear();
    _frame->collect_panels();
    EXPECT_FALSE(log.isTraceMigration());
    EXPECT_EQ(_log.errors(), std::vector<std::string>{});
}

TEST_F(MiscInputTest, StatisticsEveryFewIterationsFillTheProjectsStatisticsFile) {
    tick(MiscId::ID_STATS);
    dynamic_cast<wxRadioButton*>(_page->FindWindow(MiscId::ID_STATS_EVERY))->SetValue(true);
    dynamic_cast<NumericControl*>(_page->FindWindow(MiscId::ID_STATS_INTERVAL))->ChangeValue("5");
    runUntil(20);
    const fs::path stats = fs::path(_frame->get_project()->getPath()) / "Stats.csv";
    ASSERT_TRUE(fs::is_regular_file(stats));
    std::ifstream file(stats);
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_GE(lines, 4) << "a line every 5 iterations of 20";
}

TEST_F(MiscInputTest, ATextTheFieldsCannotReadOrAnOptionOutOfRangeStopsTheLaunchAndReachesNoFile) {
    runUntil(10);
    ASSERT_EQ(test::simulator().getIteration(), 10u);
    const std::string journal = test::TempDir::read(_frame->get_project()->getPath() + "/Ravol.jnl");
    const std::string batch = exported("before.txt");
    ASSERT_FALSE(batch.empty());
    tickAsUser(MiscId::ID_SCOUR);
    tickAsUser(MiscId::ID_STATS);
    chooseAsUser(MiscId::ID_STATS_EVERY);
    const struct {
        int id;
        const char* text;
        const char* why;
    } cases[] = {
        {MiscId::ID_SCOUR_FACTOR, "8,5", "'8,5' is not a number"},
        {MiscId::ID_SINUOSITY_PERIOD, "1 000", "'1 000' is not a number"},
        {MiscId::ID_SINUOSITY_PERIOD, "1001", "'1001' is out of [1, 1000]"},
        {MiscId::ID_COND_MIGRATION_FACTOR, "-0", "'-0' is negative"},
        {MiscId::ID_COND_MIGRATION_FACTOR, "0", "'0' is out of [1, 10000]"},
        {MiscId::ID_CURVATURE_POINTS, "21", "'21' is out of [1, 20]"},
        {MiscId::ID_COND_BLOCK_RATIO, "1.5", "'1.5' is out of [0, 1]"},
        {MiscId::ID_STATS_INTERVAL, "1 000", "'1 000' is not a number"},
        {MiscId::ID_STATS_INTERVAL, "", "the field is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString shown = field(c.id)->GetValue();
        field(c.id)->ChangeValue(c.text);
        const size_t boxes = _boxes.boxes().size();
        enterInDialogs(ID_LAUNCH_UNTIL, {"20"});
        EXPECT_EQ(test::simulator().getIteration(), 10u) << "nothing runs";
        ASSERT_EQ(_boxes.boxes().size(), boxes + 1);
        const std::string& text = _boxes.boxes().back().text;
        EXPECT_NE(text.find("\nRefused " + FieldName::of(field(c.id)) + ": " + c.why), std::string::npos)
            << text;
        EXPECT_EQ(test::TempDir::read(_frame->get_project()->getPath() + "/Ravol.jnl"), journal);
        EXPECT_EQ(exported("after.txt"), batch) << "the export holds the run as it went";
        field(c.id)->ChangeValue(shown);
    }
    field(MiscId::ID_SCOUR_FACTOR)->ChangeValue("8,5");
    // Saving the project refuses it too, before it asks for a name.
    size_t boxes = _boxes.boxes().size();
    enterInDialogs(ID_SAVE_PROJECT, {});
    ASSERT_EQ(_boxes.boxes().size(), boxes + 1);
    EXPECT_TRUE(_boxes.boxes().back().text.starts_with("Error: Cannot save the project: "))
        << _boxes.boxes().back().text;
    EXPECT_EQ(test::TempDir::read(_frame->get_project()->getPath() + "/Ravol.jnl"), journal);
    boxes = _boxes.boxes().size();
    enterInDialogs(ID_LAUNCH_UNTIL, {"20"});
    ASSERT_EQ(_boxes.boxes().size(), boxes + 1);
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(MISCELLANEOUS_TAB);
    test::showOnScreen(_frame);
    test::screenshotOfBox(_frame, _boxes.boxes().back().text, "Error!", wxOK | wxICON_ERROR,
                          "miscellaneous_field_refused_box");
}

TEST_F(MiscInputTest, TheTabAsTheUserSeesIt) {
    tick(MiscId::ID_STATS);
    wxCommandEvent event(wxEVT_CHECKBOX, MiscId::ID_STATS);
    event.SetInt(1);
    _page->FindWindow(MiscId::ID_STATS)->ProcessWindowEvent(event);
    // The interval is in force once "Every" is chosen.
    EXPECT_FALSE(_page->FindWindow(MiscId::ID_STATS_INTERVAL)->IsEnabled());
    chooseAsUser(MiscId::ID_STATS_EVERY);
    EXPECT_TRUE(_page->FindWindow(MiscId::ID_STATS_INTERVAL)->IsEnabled());
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(MISCELLANEOUS_TAB);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "miscellaneous_page");
}

}  // namespace
}  // namespace ravol
