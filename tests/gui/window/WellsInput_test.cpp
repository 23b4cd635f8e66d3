// The Wells tab in the main window: imports into the project, the well list and its enabling, the
// classes derived from the wells, the options, and a run conditioned by the example wells that
// stops once they are honoured, then is saved and reopened with its wells.
#include "gui/panels/WellsInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionParametersDialog.h"
#include "gui/analysis/WellStatDialog.h"
#include "gui/panels/ImportWellFileDialog.h"
#include "gui/panels/UserClassRows.h"
#include "gui/project/Project.h"
#include "gui/project/WorkingFolder.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::parameters;
using test::simulator;

const std::string EXAMPLE_WELLS = std::string(RAVOL_TEST_DATA_DIR) + "/../../examples/wells/";

/// A well whose attribute words are classes: sand over shale over sand.
const std::string DISCRETE_WELL =
    "X_WELL=100\nY_WELL=100\nZ_TOP=0\nZ_BOTTOM=-3\nATTRIBUTE_COLUMN=1\n"
    "DISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\nDEPTH_COLUMN=2\n"
    "~Ascii\nsand 1\nshale 2\nsand 3\n";

// Drives the Wells page through its own controls inside a main window that can also run
// simulations. The helpers import through the real dialog and read back the list, the summary and
// the enabling, so each test states only what the user would do and see.
class WellsInputTest : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        wxTheApp->SetTopWindow(_frame);
        _page = test::findWindows<WellsInput>(_frame).at(0);
    }
    void TearDown() override {
        // Cleared before the base class takes its turn, so the application no longer points at the
        // frame from then on.
        wxTheApp->SetTopWindow(nullptr);
        RunningFrame::TearDown();
    }

    wxWindow* control(int id) const { return _page->FindWindow(id); }
    void press(int id) { test::press(dynamic_cast<wxButton*>(control(id))); }
    /// Import... with the dialog's rows given these well files (an empty text leaves a row empty).
    void importWells(const std::vector<std::string>& paths, int answer = wxID_OK) {
        // Must be in place before the button is pressed, because the dialog is filled and answered
        // while that press is still being handled. It stays alive until the function returns.
        const test::DialogFiller filler(
            [&paths](wxDialog* dialog) {
                auto* import = dynamic_cast<ImportWellFileDialog*>(dialog);
                ASSERT_NE(import, nullptr);
                for (size_t row = 1; row <= paths.size(); ++row) {
                    // Rows are counted from 1, and one is added only when the dialog has too few,
                    // so a longer list of paths grows the dialog as a user would.
                    if (static_cast<int>(row) > import->rowCount())
                        test::press(
                            dynamic_cast<wxButton*>(import->FindWindow(ImportWellFileDialog::ID_ADD)));
                    // The path field's id follows from its row: 6 for row 1, 11 for row 2, 16 for
                    // row 3.
                    dynamic_cast<wxTextCtrl*>(import->FindWindow(static_cast<int>(5 * row + 1)))
                        ->ChangeValue(paths[row - 1]);
                }
            },
            answer);
        press(WellsInput::ID_IMPORT);
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const wxString& name : _page->wellList()->GetStrings()) names.push_back(name.utf8_string());
        return names;
    }
    std::string summary() const {
        // The page writes its paragraph into a label it is given. This one is a temporary child of
        // the page and goes away with the function, after its text has been copied.
        wxStaticText label(_page, wxID_ANY, "");
        _page->summary(&label);
        return label.GetLabel().utf8_string();
    }
    /// Delete, Clear, the tool, the two boxes and the two fields, then Import... and the list.
    std::vector<bool> enabling() const {
        // The order of the ids fixes the order of the expected lists in the tests, so a control
        // added here shifts every one of them.
        std::vector<bool> states;
        for (const int id :
             {WellsInput::ID_DELETE, WellsInput::ID_CLEAR, WellsInput::ID_WELL_ANALYSIS,
              WellsInput::ID_STOP_HONORED, WellsInput::ID_CLOSURE_ON, WellsInput::ID_RELAXATION,
              WellsInput::ID_CLOSURE, WellsInput::ID_IMPORT, WellsInput::ID_WELL_LIST})
            states.push_back(control(id)->IsEnabled());
        return states;
    }
    void showWellsTab() {
        auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
            if (notebook->GetPageText(page) == "Wells") notebook->SetSelection(page);
        // A fixed size keeps the screenshots comparable from run to run.
        _frame->SetSize(1000, 700);
        test::showOnScreen(_frame);
    }

    WellsInput* _page = nullptr;
    test::TempDir _files;
};

TEST_F(WellsInputTest, WithoutWellsOnlyTheImportAndTheListAreInUse) {
    _frame->update_enabling();
    // Only the last two entries, Import... and the list, are true.
    EXPECT_EQ(enabling(), (std::vector<bool>{false, false, false, false, false, false, false, true, true}));
    EXPECT_EQ(summary(), "Wells: \n      None");
    showWellsTab();
    EXPECT_TRUE(test::saveScreenshot(_frame, "wells_tab_empty").IsOk());
}

TEST_F(WellsInputTest, ImportedWellsAreListedOnceWithTheirClassesAndEverythingIsInUse) {
    // The empty middle row is passed over without a message, and the row after it is still
    // imported.
    importWells({EXAMPLE_WELLS + "W1.txt", "", EXAMPLE_WELLS + "W2.txt"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"W1.txt", "W2.txt"}));
    EXPECT_TRUE(fs::exists(_frame->get_project()->wellsDir() + "W2.txt"));
    // The selection goes to the last well imported.
    EXPECT_EQ(_page->wellList()->GetStringSelection(), "W2.txt");
    // All but the closure limit, whose box is clear.
    EXPECT_EQ(enabling(), (std::vector<bool>{true, true, true, true, true, true, false, true, true}));
    EXPECT_EQ(summary(), "Wells: \n      Number of Wells : 2");
    // The example wells give standard facies codes.
    EXPECT_EQ(_page->classRows()->classes().getType(), UserClassList::STANDARD);
    EXPECT_EQ(_page->classRows()->note()->GetLabel(), "Note: Using standard facies. No user class created.");
    _page->wellList()->SetSelection(0);
    // W2.txt is already listed, so the list stays at two names and the selection set just before
    // stays on the first one instead of moving.
    importWells({EXAMPLE_WELLS + "W2.txt"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"W1.txt", "W2.txt"}));
    EXPECT_EQ(_page->wellList()->GetSelection(), 0);
    // A cancelled dialog imports nothing.
    importWells({_files.write("W3.txt", DISCRETE_WELL)}, wxID_CANCEL);
    EXPECT_EQ(listed().size(), 2U);
    EXPECT_TRUE(_boxes.boxes().empty());
}

TEST_F(WellsInputTest, AFailedRowIsReportedAndTheNextRowIsStillImported) {
    const std::string broken = _files.write("broken.txt", "no well here\n");
    // The broken file comes first on purpose: were the import to stop at the first failure, W1.txt
    // would be missing from the list.
    importWells({broken, EXAMPLE_WELLS + "W1.txt"});
    EXPECT_TRUE(_boxes.shown("Warnin !", "Unable to add the well from the file named: " + broken +
                                             "\ninto the project " + _frame->get_project()->getName()));
    EXPECT_EQ(listed(), std::vector<std::string>{"W1.txt"});
}

TEST_F(WellsInputTest, NoImportOnceASimulatedBlockExists) {
    runUntil(1);
    ASSERT_NE(simulator().getIteration(), 0U);
    // The run may have shown boxes of its own, so the refusal is counted from here. One more box,
    // and not two, means that the import ended with the warning.
    const size_t before = _boxes.boxes().size();
    importWells({EXAMPLE_WELLS + "W1.txt"});
    EXPECT_TRUE(_boxes.shown("Warning!",
                             "Cannot load a well in an existing simulated block.\n"
                             "Please, reset your simulation first."));
    EXPECT_EQ(_boxes.boxes().size(), before + 1);
    EXPECT_TRUE(listed().empty());
}

TEST_F(WellsInputTest, OnceStartedOnlyTheFourOptionsStayInUseAndAFlatteningSurfaceRefusesTheTool) {
    importWells({EXAMPLE_WELLS + "W1.txt"});
    // Acts as if a run had started. In the order of enabling(), the list and the tool's buttons go
    // out of use, while the stop option, the closure box and the relaxation stay. The closure
    // field is off only because its box is clear.
    _page->updateEnabling(true);
    // The closure limit with its box, clear here.
    EXPECT_EQ(enabling(), (std::vector<bool>{false, false, false, true, true, true, false, false, false}));
    _frame->set_flattening_used(true);
    EXPECT_FALSE(control(WellsInput::ID_WELL_ANALYSIS)->IsEnabled());
    EXPECT_EQ(control(WellsInput::ID_NOTE)->GetLabel(), "Flattening surface used");
    _frame->set_flattening_used(false);
    // The tool is back although updateEnabling(true) had switched it off above, so the flattening
    // calls settle its state afresh. The note is emptied with it.
    EXPECT_TRUE(control(WellsInput::ID_WELL_ANALYSIS)->IsEnabled());
    EXPECT_EQ(control(WellsInput::ID_NOTE)->GetLabel(), "");
}

TEST_F(WellsInputTest, TheToolGetsTheClosureLimitOnlyWhenItsBoxIsTicked) {
    importWells({EXAMPLE_WELLS + "W1.txt"});
    auto* closure = dynamic_cast<NumericControl*>(control(WellsInput::ID_CLOSURE));
    auto* closureOn = dynamic_cast<wxCheckBox*>(control(WellsInput::ID_CLOSURE_ON));
    closure->setValue(12.5);
    // The field already holds 12.5, but with the box clear the tool gets 1e30. An emptied field
    // gives the same value even with the box ticked, as the last check shows.
    EXPECT_EQ(_page->analysisClosureLimit(), 1e30);
    closureOn->SetValue(true);
    EXPECT_EQ(_page->analysisClosureLimit(), 12.5);
    closure->ChangeValue("");
    EXPECT_EQ(_page->analysisClosureLimit(), 1e30);
}

TEST_F(WellsInputTest, DeleteAndClearEmptyTheListButLeaveTheFilesInTheProject) {
    importWells({EXAMPLE_WELLS + "W1.txt", EXAMPLE_WELLS + "W2.txt"});
    _page->wellList()->SetSelection(0);
    press(WellsInput::ID_DELETE);
    EXPECT_EQ(listed(), std::vector<std::string>{"W2.txt"});
    // With the first well gone, the one after it moves up to index 0 and is selected, so Delete
    // can be pressed again at once.
    EXPECT_EQ(_page->wellList()->GetSelection(), 0);
    press(WellsInput::ID_CLEAR);
    EXPECT_TRUE(listed().empty());
    // The classes came from the wells, so emptying the list takes their type back to undefined.
    EXPECT_EQ(_page->classRows()->classes().getType(), UserClassList::UNDEFINED);
    EXPECT_FALSE(control(WellsInput::ID_DELETE)->IsEnabled());
    // Clearing touches the list only; the copy made by the import stays in the project's folder.
    EXPECT_TRUE(fs::exists(_frame->get_project()->wellsDir() + "W1.txt"));
}

TEST_F(WellsInputTest, ARecordWithoutClassesTakesThemFromItsWellsAndUnreadableWellsLeaveTheList) {
    importWells({_files.write("W3.txt", DISCRETE_WELL)});
    ASSERT_EQ(listed(), std::vector<std::string>{"W3.txt"});
    WellsParams record;
    // Starts from what the page itself collects, so that only the fields changed below differ from
    // a valid record.
    _page->getParams(record);
    record.well_names.push_back("gone.txt");
    // The count is kept apart from the names, so it has to be raised by hand along with them.
    // After the unreadable well is dropped, the page must collect a count of 1 again.
    record.n_wells = 2;
    // With no classes in the record, setParams() has to read them from the wells that could be
    // loaded.
    record.user_classes.clear();
    record.stop_honored = true;
    record.relaxation = 20;
    _page->setParams(record);
    EXPECT_TRUE(_boxes.shown("Error!", "Invalid or unknown well file: gone.txt"));
    EXPECT_EQ(listed(), std::vector<std::string>{"W3.txt"});
    WellsParams back;
    _page->getParams(back);
    EXPECT_EQ(back.n_wells, 1);
    EXPECT_TRUE(back.stop_honored);
    EXPECT_EQ(back.relaxation, 20);
    ASSERT_EQ(back.user_classes.getType(), UserClassList::DISCRETE);
    // The well has three samples, sand, shale and sand, but a repeated word makes no second class.
    ASSERT_EQ(back.user_classes.count(), 2);
    EXPECT_EQ(back.user_classes.getClass(0)._attribute, "sand");
    EXPECT_EQ(back.user_classes.getClass(1)._attribute, "shale");
    // Classes read from the wells keep their values; the page's own may be renamed.
    EXPECT_TRUE(control(UserClassRows::ID_ADD_CLASS)->IsEnabled());
    wxBoxSizer* row = _page->classRows()->rowAt(0);
    // The class came from a well, so its value cell is locked, while the button that adds a class
    // stays in use.
    EXPECT_FALSE(row->GetItem(static_cast<size_t>(UserClassRows::VALUE))->GetWindow()->IsEnabled());
    showWellsTab();
    EXPECT_TRUE(test::saveScreenshot(_frame, "wells_tab_classes").IsOk());
}

TEST_F(WellsInputTest, ListedWellsThatCannotBeReadOrClassesThatCannotBeShownEmptyTheList) {
    const std::string wells = _frame->get_project()->wellsDir();
    // Nothing was imported in this test, so the project may not have its wells folder yet, and the
    // file is written there directly.
    fs::create_directories(wells);
    std::string badCode = DISCRETE_WELL;
    badCode.replace(badCode.find("ATTRIBUTE_COLUMN=1"), std::string("ATTRIBUTE_COLUMN=1").size(),
                    "FACIES_COLUMN=1");
    // Turns the first sample into facies code 99 after the column has been declared as facies,
    // which makes the well unreadable while the rest of the file stays as it was.
    badCode.replace(badCode.find("sand 1"), 6, "99 1");
    std::ofstream(wells + "bad.txt") << badCode;
    WellsParams record;
    record.well_names = {"bad.txt"};
    record.n_wells = 1;
    _page->setParams(record);
    // Asserted, because the next lines index the first box.
    ASSERT_EQ(_boxes.boxes().size(), 1U);
    EXPECT_EQ(_boxes.boxes()[0].title, "Error!");
    EXPECT_TRUE(_boxes.boxes()[0].text.ends_with("\nThis well will be ignored: bad.txt"))
        << _boxes.boxes()[0].text;
    EXPECT_TRUE(listed().empty());
    // More classes than rows: the record's wells are not shown either.
    record.user_classes.setType(UserClassList::DISCRETE);
    // The bound is inclusive, so the record gets one class more than the page has rows, the
    // smallest number that cannot be shown.
    for (int i = 0; i <= UserClassRows::MAX_ROWS; ++i)
        record.user_classes.addClass(UserClass(2, "v" + std::to_string(i)));
    _page->setParams(record);
    EXPECT_TRUE(_boxes.shown("Error!", "Cannot load parameters (user classes)"));
    EXPECT_TRUE(listed().empty());
}

/// The default fluvial channel on the small domain moved over both example wells.
class ConditionedRun : public WellsInputTest {
protected:
    void SetUp() override {
        WellsInputTest::SetUp();
        // Set after the base class has built the window, so load_panels() is needed to carry the
        // new origin into the panels.
        parameters().setDouble("DOMAIN_OX", 1100);
        parameters().setDouble("DOMAIN_OY", 750);
        _frame->load_panels();
    }
    // The parameters outlive the window, so the origin goes back to its defaults here; otherwise
    // later tests in the same process would run on the moved domain.
    void TearDown() override {
        WellsInputTest::TearDown();
        for (const char* origin : {"DOMAIN_OX", "DOMAIN_OY"})
            parameters().setDouble(origin, parameters().getDoubleDefault(origin));
    }
    test::TempDir _dir;
};

TEST_F(ConditionedRun, StopsOnceAllWellsAreHonouredAndTheSavedProjectReloadsItsWells) {
    importWells({EXAMPLE_WELLS + "W1.txt", EXAMPLE_WELLS + "W2.txt"});
    ASSERT_EQ(listed(), (std::vector<std::string>{"W1.txt", "W2.txt"}));
    // Without this option the run would not end with the message expected below.
    dynamic_cast<wxCheckBox*>(control(WellsInput::ID_STOP_HONORED))->SetValue(true);
    menu(ID_LAUNCH);
    chunks();
    EXPECT_TRUE(_boxes.shown("Information!", "Current sequence has stopped:\nAll wells are honored"));
    const std::string journal = test::TempDir::read(_frame->get_project()->currentJournalPath());
    // The example wells hold facies codes: their list is standard and has no class.
    for (const char* item : {"W1.txt", "W2.txt", "Wells / Nb Classes"})
        EXPECT_NE(journal.find(item), std::string::npos) << item;
    {
        // Each set of dialog answers lives in its own block, so the folder for saving is gone
        // before the project file for opening is offered.
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Wells"});
    }
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8((_dir.path() / "Wells.prj").string())}});
        menu(ID_OPEN_PROJECT);
    }
    EXPECT_EQ(_frame->get_project()->getPath(), (_dir.path() / "Wells.prj").string());
    EXPECT_EQ(listed(), (std::vector<std::string>{"W1.txt", "W2.txt"}));
    EXPECT_EQ(_frame->get_project()->getNbWells(), 2);
}

/// The batch keywords of the guide's table, each with the range its unit column gives ("1 to 3",
/// "0 or 1"), when it gives one.
std::map<std::string, std::optional<std::pair<double, double>>> guideKeywords() {
    // A table that cannot be opened gives an empty map. The caller then has no ranges to check and
    // falls back on the parameter table for each keyword.
    std::map<std::string, std::optional<std::pair<double, double>>> keywords;
    std::ifstream table(std::string(RAVOL_TEST_DATA_DIR) + "/../../doc/guide/keywords.txt");
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream fields(line);
        std::string keyword;
        std::string unit;
        std::getline(fields, keyword, '|');
        std::getline(fields, unit, '|');
        // Keeps the first word only. Without a space, find() gives npos and the whole field is
        // kept.
        keyword = keyword.substr(0, keyword.find(' '));
        std::istringstream words(unit);
        double low = 0;
        double high = 0;
        std::string joint;
        // "1 to 3" gives the pair 1 and 3, and "0 or 1" gives 0 and 1. A unit such as "m" fails at
        // the first number, and a joint other than these two words is refused, so both are stored
        // without a range but still count as listed.
        if (words >> low >> joint >> high && (joint == "to" || joint == "or"))
            keywords[keyword] = std::pair(low, high);
        else
            keywords[keyword] = std::nullopt;
    }
    return keywords;
}

TEST_F(ConditionedRun, TheExportedBatchFileIsTheSameAfterAReopeningAndHoldsOnlyWhatTheGuideAndTheReaderTake) {
    importWells({EXAMPLE_WELLS + "W1.txt", EXAMPLE_WELLS + "W2.txt"});
    dynamic_cast<wxCheckBox*>(control(WellsInput::ID_STOP_HONORED))->SetValue(true);
    menu(ID_LAUNCH);
    chunks();
    const auto exportTo = [this](const std::string& folder) {
        // The two exports share a file name and differ only in their folder, so they can be
        // compared byte for byte without overwriting each other.
        const fs::path file = _dir.path() / folder / "conditioned.txt";
        fs::create_directories(file.parent_path());
        const test::FileDialogAnswers answer({{wxString::FromUTF8(file.string())}});
        menu(ID_EXPORT_BATCH_FILE);
        return file;
    };
    const fs::path before = exportTo("before");
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Wells"});
    }
    {
        const test::FileDialogAnswers project({{wxString::FromUTF8((_dir.path() / "Wells.prj").string())}});
        menu(ID_OPEN_PROJECT);
    }
    const fs::path after = exportTo("after");
    const std::string text = test::TempDir::read(after.string());
    EXPECT_EQ(text, test::TempDir::read(before.string())) << "the same file before and after the reopening";

    // Every line is a keyword the guide lists, with a value within the range it gives.
    const auto guide = guideKeywords();
    std::istringstream lines(text);
    size_t keywords = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines, comments and section headings in brackets carry no keyword and are not
        // counted.
        if (line.empty() || line.starts_with('#') || line.starts_with('[')) continue;
        const std::string keyword = line.substr(0, line.find('='));
        const std::string value = line.substr(line.find('=') + 1);
        ++keywords;
        const auto listed = guide.find(keyword);
        if (listed == guide.end()) {
            // A keyword absent from the guide may still pass if the program's own parameter table
            // or the sediment load keywords know it. It has no range, so the number check is
            // skipped.
            EXPECT_TRUE(ParameterTable::find(keyword) != nullptr ||
                        ParameterTable::isSedimentLoadKeyword(keyword))
                << line << ": no keyword of the guide's table";
            continue;
        }
        if (!listed->second) continue;
        // Reached only for keywords with a range, so text values such as file names never get
        // here. A value that is not a number throws and fails the test.
        const double number = std::stod(value);
        EXPECT_TRUE(number >= listed->second->first && number <= listed->second->second)
            << line << ": outside the guide's range " << listed->second->first << " to "
            << listed->second->second;
    }
    // Without this, an empty or nearly empty export would pass the loop above unnoticed.
    EXPECT_GT(keywords, 50u);
    // And the batch reader takes the file whole, beside its copied wells.
    const std::unique_ptr<iSimulator> own(createSimulator());
    const WorkingFolder beside(after.parent_path());
    BatchRunner reader(*own);
    EXPECT_TRUE(reader.load(after.string()));
}

TEST_F(ConditionedRun, TheComputeMenuMeasuresTheWellsAndComparesThemWithTheirColumns) {
    importWells({EXAMPLE_WELLS + "W1.txt", EXAMPLE_WELLS + "W2.txt"});
    dynamic_cast<wxCheckBox*>(control(WellsInput::ID_STOP_HONORED))->SetValue(true);
    menu(ID_LAUNCH);
    chunks();
    std::vector<std::string> seen;
    {
        // Every dialog opened in this block is noted and then cancelled. The titles and details go
        // into one list, so the check below covers their order as well as their content.
        const test::DialogFiller filler(
            [&](wxDialog* dialog) {
                seen.push_back(dialog->GetTitle().utf8_string());
                if (auto* stats = dynamic_cast<WellStatDialog*>(dialog); stats != nullptr)
                    seen.push_back(
                        std::to_string(test::findWindows<wxNotebook>(stats).at(0)->GetPageCount()));
                if (auto* parameters = dynamic_cast<ProportionParametersDialog*>(dialog);
                    parameters != nullptr)
                    seen.push_back(test::findWindows<wxChoice>(parameters).at(0)->GetString(1).utf8_string());
            },
            wxID_CANCEL);
        // Offers no answer, so a file dialog opened after Cancel would show up as a request.
        const test::FileDialogAnswers none({});
        menu(ID_CONDITIONING_STATISTICS);
        EXPECT_TRUE(none.requests().empty()) << "Cancel writes nothing";
        menu(ID_WELLS_VPC);
    }
    // The statistics dialog adds its title and the "2" pages of its notebook. The parameters
    // dialog adds its title and the second entry of its first choice, "Attributes".
    EXPECT_EQ(seen, (std::vector<std::string>{"Well Conditioning Statistics", "2", "Wells VPC Parameters",
                                              "Attributes"}));
    // The histogram is wanted this time, so any dialog on the way is accepted with the values it
    // offers.
    const test::DialogFiller ok([](wxDialog*) {}, wxID_OK);
    menu(ID_WELLS_SAND_HISTOGRAM);
    std::vector<ProportionCanvas*> views;
    // The result opens as a child window of the frame. Hidden ones are left out, so exactly one
    // view must be the histogram just asked for.
    for (wxWindow* child : _frame->GetChildren())
        if (auto* view = dynamic_cast<ProportionCanvas*>(child); view != nullptr && view->IsShown())
            views.push_back(view);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->GetTitle(), "Wells Sand-Crossing Cumulative Histogram");
    EXPECT_EQ(views[0]->proportions().size(), 1u);
    views[0]->Destroy();
}

}  // namespace
}  // namespace ravol
