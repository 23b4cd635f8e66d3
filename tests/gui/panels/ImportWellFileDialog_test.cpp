// The well import dialog: its rows and their ids, the well files it accepts and where it puts them,
// the trajectory files, and the two lists of paths it hands back.
#include "gui/panels/ImportWellFileDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

const std::string WELL =
    "X_WELL=1200\nY_WELL=1000\nZ_TOP=0.5\nZ_BOTTOM=-2\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n"
    "~Ascii\n8 0.5\n2 2.5\n";

// The helpers turn a row number into control ids by the dialog's five-column grid, where row 0 is
// the header. For row 2, browseTrajectory() presses the button with id 5 * 2 + 4 = 14.
class ImportWellFileDialogTest : public testing::Test {
protected:
    std::string label(int row) const { return text<wxStaticText>(5 * row)->GetLabel().utf8_string(); }
    std::string wellPath(int row) const { return text<wxTextCtrl>(5 * row + 1)->GetValue().utf8_string(); }
    std::string trajectoryPath(int row) const {
        return text<wxTextCtrl>(5 * row + 3)->GetValue().utf8_string();
    }
    void browseWell(int row) { test::press(button(5 * row + 2)); }
    void browseTrajectory(int row) { test::press(button(5 * row + 4)); }
    // FindWindow() returns the first match and the cast turns any other control into null. For ids
    // 0 and 1, which header titles also carry, the search therefore has to meet the buttons first.
    wxButton* button(int id) const { return dynamic_cast<wxButton*>(_dialog.FindWindow(id)); }
    template <class Control>
    Control* text(int id) const {
        auto* control = dynamic_cast<Control*>(_dialog.FindWindow(id));
        // Records the id in the failure message before the caller uses the pointer.
        EXPECT_NE(control, nullptr) << "no control of that kind at id " << id;
        return control;
    }
    // Starts at 1 to skip the header; rowCount() counts the well rows alone.
    std::vector<std::string> labels() const {
        std::vector<std::string> shown;
        for (int row = 1; row <= _dialog.rowCount(); ++row) shown.push_back(label(row));
        return shown;
    }

    // Members are built in this order and destroyed in reverse, so the box recorder is in place
    // before the dialog exists and outlasts it.
    test::TempDir _files;
    test::RecordingBoxes _boxes;
    ImportWellFileDialog _dialog{nullptr};
};

TEST_F(ImportWellFileDialogTest, OpensWithTheHeaderAndOneEmptyRowWhoseControlsTakeTheirGridPositionsAsIds) {
    EXPECT_EQ(_dialog.GetTitle(), "Import Well Files");
    EXPECT_EQ(_dialog.GetName(), "Import Well Files");
    EXPECT_FALSE(_dialog.HasFlag(wxCLOSE_BOX) || _dialog.HasFlag(wxSYSTEM_MENU));
    // The header shares ids 0 and 1 with "Add..." and "Clear", which stand outside the grid.
    std::vector<std::string> header;
    for (const wxStaticText* title : test::findWindows<wxStaticText>(&_dialog)) {
        // Keeps the header's ids 0 to 4. Row labels start at 5, and ids that wxWidgets assigns by
        // itself are negative.
        if (title->GetId() >= 0 && title->GetId() < 5) header.push_back(title->GetLabel().utf8_string());
    }
    EXPECT_EQ(header, (std::vector<std::string>{"", "Well File", "", "Trajectory File", ""}));
    EXPECT_EQ(labels(), std::vector<std::string>{"Well #1"});
    // The well path and the trajectory path of row 1. Both are disabled, so the user cannot type a
    // path into them.
    for (const int id : {6, 8}) {
        EXPECT_FALSE(text<wxTextCtrl>(id)->IsEnabled());
        EXPECT_TRUE(text<wxTextCtrl>(id)->IsEmpty());
    }
    test::press(button(ImportWellFileDialog::ID_ADD));
    // Row n holds its label, well path, browse, trajectory path and browse at 5n to 5n+4.
    EXPECT_EQ(label(2), "Well #2");
    EXPECT_EQ(button(12)->GetLabel(), "Browse...");
    EXPECT_EQ(button(14)->GetLabel(), "Browse...");
    EXPECT_FALSE(text<wxTextCtrl>(11)->IsEnabled());
}

TEST_F(ImportWellFileDialogTest, ClearGoesBackToOneRowNumberedFromOne) {
    test::press(button(ImportWellFileDialog::ID_ADD));
    test::press(button(ImportWellFileDialog::ID_ADD));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Well #1", "Well #2", "Well #3"}));
    test::press(button(ImportWellFileDialog::ID_CLEAR));
    EXPECT_EQ(labels(), std::vector<std::string>{"Well #1"});
    // Adding after a clear gives "Well #2", not "Well #4": the numbering restarts with the rows.
    test::press(button(ImportWellFileDialog::ID_ADD));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Well #1", "Well #2"}));
}

TEST_F(ImportWellFileDialogTest, WellFilesPickedInARowFillItThenRowsAppendedAtTheBottom) {
    const std::string w1 = _files.write("W1.txt", WELL);
    const std::string w2 = _files.write("W2", WELL);
    const std::string w3 = _files.write("third.dat", WELL);
    struct Case {
        int rowsBefore;
        int browsed;
        std::vector<std::string> labels;
        std::vector<std::string> paths;
    };
    // In the second case W1 fills row 1, row 2 stays as it was, and the other two files become
    // rows 3 and 4. The untouched row still gives an empty path, so the list keeps one entry per
    // row.
    const Case cases[] = {
        {1, 1, {"W1.txt", "W2", "third.dat"}, {w1, w2, w3}},
        // From a row above the last, the others go below the last row.
        {2, 1, {"W1.txt", "Well #2", "W2", "third.dat"}, {w1, "", w2, w3}},
    };
    for (const Case& c : cases) {
        // The cases share one dialog, so each starts by clearing it to a single row. The loop then
        // adds the rest: a rowsBefore of 2 means one press.
        test::press(button(ImportWellFileDialog::ID_CLEAR));
        for (int row = 1; row < c.rowsBefore; ++row) test::press(button(ImportWellFileDialog::ID_ADD));
        // Each inner list answers one file dialog, so this single answer hands over three files at
        // once.
        const test::FileDialogAnswers answers({{w1, w2, w3}});
        browseWell(c.browsed);
        ASSERT_EQ(answers.requests().size(), 1U);
        EXPECT_EQ(answers.requests()[0].kind, FileDialogRequest::Kind::OPEN_FILES);
        EXPECT_EQ(answers.requests()[0].title, "Import well file");
        // A filled row is labelled with its file's name, extension included and folder left out.
        EXPECT_EQ(labels(), c.labels);
        wxArrayString paths;
        _dialog.getWellPaths(paths);
        EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), c.paths);
    }
    EXPECT_TRUE(_boxes.boxes().empty());
}

TEST_F(ImportWellFileDialogTest, AFileThatIsNoWellIsReportedAndItsRowStaysEmpty) {
    const std::string well = _files.write("W1.txt", WELL);
    const std::string notWell = _files.write("notes.txt", "just some words\n");
    const std::string missing = _files.file("missing.txt");
    // One file exists but is not a well, the other was never written; both lead to the same
    // warning.
    for (const std::string& refused : {notWell, missing}) {
        test::press(button(ImportWellFileDialog::ID_CLEAR));
        // The refused file comes second, so it gets an appended row, which keeps its default label
        // and an empty path while the first file stays in place.
        const test::FileDialogAnswers answers({{well, refused}});
        // The recorder lives for the whole test, so the earlier count is kept to check that this
        // round adds exactly one box.
        const size_t before = _boxes.boxes().size();
        browseWell(1);
        ASSERT_EQ(_boxes.boxes().size(), before + 1);
        EXPECT_TRUE(_boxes.shown("Warning!", "Warning: Wrong format or file not found: " + refused));
        EXPECT_EQ(labels(), (std::vector<std::string>{"W1.txt", "Well #2"}));
        EXPECT_EQ(wellPath(1), well);
        EXPECT_EQ(wellPath(2), "");
    }
}

TEST_F(ImportWellFileDialogTest, ATrajectoryIsTakenOnlyWhenItsFileExistsAndThePathsComeBackRowByRow) {
    const std::string trajectory = _files.write("deviated.dev", "0 0 0\n");
    const std::string well = _files.write("W1.txt", WELL);
    test::press(button(ImportWellFileDialog::ID_ADD));
    {
        // The answers are used in order: the existing file goes to row 2, the missing one to row
        // 1. The block ends their use before the next set is made.
        const test::FileDialogAnswers answers({{trajectory}, {_files.file("gone.dev")}});
        browseTrajectory(2);
        browseTrajectory(1);
        EXPECT_EQ(answers.requests().at(0).kind, FileDialogRequest::Kind::OPEN_FILE);
        EXPECT_EQ(answers.requests().at(0).title, "Import well trajectory file");
    }
    {
        const test::FileDialogAnswers answers({{well}});
        browseWell(2);
    }
    // A missing trajectory file is dropped without a warning, unlike a missing well file.
    EXPECT_TRUE(_boxes.boxes().empty());
    wxArrayString wells;
    wxArrayString trajectories;
    _dialog.getWellPaths(wells);
    _dialog.getTrajectoryPaths(trajectories);
    // Row 1 is empty in both lists, so the same index means the same row in each and a well can be
    // matched with its trajectory.
    EXPECT_EQ(std::vector<std::string>(wells.begin(), wells.end()), (std::vector<std::string>{"", well}));
    EXPECT_EQ(std::vector<std::string>(trajectories.begin(), trajectories.end()),
              (std::vector<std::string>{"", trajectory}));
    // A cancelled dialog changes nothing.
    const test::FileDialogAnswers cancel({});
    browseWell(2);
    EXPECT_EQ(wellPath(2), well);
    EXPECT_EQ(trajectoryPath(2), trajectory);
}

TEST(ImportWellFileDialog, EnterConfirmsAsOkAndEscapeCancels) {
    for (const auto& [key, ended] : {std::pair{WXK_RETURN, wxID_OK}, std::pair{WXK_ESCAPE, wxID_CANCEL}}) {
        ImportWellFileDialog dialog(nullptr);
        const int answer = test::whileModal(dialog, [&] {
            // With the focus on the "Add..." button, Return has to confirm the dialog rather than
            // press that button, which would leave it open.
            dialog.FindWindow(ImportWellFileDialog::ID_ADD)->SetFocus();
            wxUIActionSimulator().Char(key);
        });
        EXPECT_EQ(answer, ended) << "key " << key;
    }
}

TEST_F(ImportWellFileDialogTest, Screenshot) {
    const std::string well = _files.write("W1.txt", WELL);
    const test::FileDialogAnswers answers({{well, _files.write("W2.txt", WELL)}});
    browseWell(1);
    // Adds an empty row below the two filled ones, so the image shows both kinds.
    test::press(button(ImportWellFileDialog::ID_ADD));
    test::showOnScreen(&_dialog);
    const wxImage image = test::saveScreenshot(&_dialog, "import_well_dialog");
    EXPECT_TRUE(image.IsOk());
    // The dialog belongs to the fixture and outlives this body, so it is taken off the screen
    // here.
    _dialog.Hide();
}

}  // namespace
}  // namespace ravol
