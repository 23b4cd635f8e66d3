/*
 * Compares the main window's menu bar with literal tables, sends real Ctrl keystrokes through the
 * X server to see which menu commands they raise, and checks how the window is built. Menus are
 * flattened to lists of strings, so a whole menu is compared at once, order included. The keyboard
 * tests show the frame, bring a field's tab forward, wait for the focus and only then type. While
 * a key is typed, a spy bound to the frame takes the commands, so no project is created or run.
 */
#include "gui/shell/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/NetworkInput.h"
#include "gui/panels/SeedInput.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/MainFrameFixture.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

class MainFrameTest : public test::MainFrameFixture {};

/// "label=id" for every item of a menu, "sep" for separators, "sub:label" for submenus.
std::vector<std::string> describe(const wxMenu* menu) {
    // Only one level is read: a submenu gives its label, and its own entries are not visited. The
    // list of recent projects can therefore vary without changing the result.
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // Separators come first because they would otherwise reach the last branch and be listed
        // as an empty label with an id.
        if (item->IsSeparator()) {
            items.push_back("sep");
        } else if (item->IsSubMenu()) {
            items.push_back("sub:" + item->GetItemLabel().utf8_string());
        } else {
            // The label is the raw one, with its mnemonic and shortcut: item 32 gives "&Save
            // Project\tCtrl-s=32".
            items.push_back(item->GetItemLabel().utf8_string() + "=" + std::to_string(item->GetId()));
        }
    }
    return items;
}

TEST_F(MainFrameTest, TheMenuBarMatchesTheCommandTableItemByItem) {
    const wxMenuBar* bar = _frame->GetMenuBar();
    // A different count ends the test here, since the menus and titles below are indexed from 0 to
    // 4.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const std::vector<std::string> titles = {"&File", "&Export", "&Edit", "&Compute", "&Help"};
    for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(bar->GetMenuLabel(i).utf8_string(), titles[i]);
    // The ids are written as numbers, not as the ID_ constants, so renumbering a command fails
    // here even if the menu and the constant still agree. The Exit entry's 5006 is the toolkit's
    // own wxID_EXIT.
    const std::vector<std::vector<std::string>> menus = {
        {"New Project...\tCtrl-n=28",
         "Open Project...\tCtrl-o=29",
         "sub:Open Recent Project",
         "Save Project As...\tCtrl-a=31",
         "&Save Project\tCtrl-s=32",
         "Project Navigate &Backward\tCtrl-b=33",
         "Project Navigate &Forward\tCtrl-f=34",
         "sep",
         "Launch journal file=55",
         "Batch=15",
         "Iteration Sequence=19",
         "Skip Sequence=21",
         "Journal Exit=23",
         "sep",
         "Launch batch file=56",
         "Export batch file=57",
         "sep",
         "&New graphic window\tCtrl-g=24",
         "&Launch\tCtrl-l=7",
         "&Launch Until\tCtrl-u=9",
         "&Refreshment Loop\tCtrl-1=11",
         "&Pause\tCtrl-p=13",
         "&Reset\tCtrl-r=26",
         "Messages Window=58",
         "sep",
         "Exit=5006"},
        {"Export Well=50", "Export Topography=35", "Export Erodibility Map=36", "Export Centerline=37",
         "Export Discrete Centerline=38", "Export 3D Simulation Block=41",
         "Export Erodibility Map built from CenterLine=40", "Export Age Horizon=39"},
        {"Change colors=42", "Restore colors=43", "Load facies colors=44", "Save facies colors=45", "sep",
         "Refreshment period=5"},
        {"Simulation Vertical Proportion Curve=46", "Simulation Proportion Matrix=47",
         "Simulation Facies-Crossing Histogram=48", "Simulation Sand-Crossing Cumulative Histogram=49", "sep",
         "Wells Vertical Proportion Curve=51", "Wells Facies-Crossing Histogram=52",
         "Wells Sand-Crossing Cumulative Histogram=53", "Conditioning Statistics=54"},
        {"Users Guide\tCtrl-h=0", "How to Cite?=2", "About Software=3"},
    };
    for (size_t i = 0; i < menus.size(); ++i) EXPECT_EQ(describe(bar->GetMenu(i)), menus[i]) << titles[i];
    // The shortcuts of the labels reach the commands.
    const std::vector<std::pair<int, int>> shortcuts = {{ID_NEW_PROJECT, 'N'},
                                                        {ID_OPEN_PROJECT, 'O'},
                                                        {ID_SAVE_PROJECT_AS, 'A'},
                                                        {ID_SAVE_PROJECT, 'S'},
                                                        {ID_NAVIGATE_BACKWARD, 'B'},
                                                        {ID_NAVIGATE_FORWARD, 'F'},
                                                        {ID_NEW_GRAPHIC_WINDOW, 'G'},
                                                        {ID_LAUNCH, 'L'},
                                                        {ID_LAUNCH_UNTIL, 'U'},
                                                        {ID_REFRESH_LOOP, '1'},
                                                        {ID_PAUSE, 'P'},
                                                        {ID_RESET, 'R'},
                                                        {ID_USERS_GUIDE, 'H'}};
    for (const auto& [id, key] : shortcuts) {
        // GetAccel returns a new object that the caller must delete, hence the unique_ptr. The
        // labels write the letter in lower case ("Ctrl-n") while the parsed key code is the
        // capital 'N'.
        const std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(id)->GetAccel());
        ASSERT_NE(accel, nullptr) << id;
        EXPECT_EQ(accel->GetKeyCode(), key) << id;
        EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL) << id;
    }
    EXPECT_EQ(bar->FindItem(wxID_EXIT)->GetAccel(), nullptr);
    const wxMenuItem* messages = bar->FindItem(ID_MESSAGES_WINDOW);
    EXPECT_TRUE(messages->IsCheckable());
    EXPECT_FALSE(messages->IsChecked());
}

TEST(MainFrameDebug, WithDebugMessagesTheExportMenuEndsWithTheExtrapolatedTopography) {
    Tracer* tracer = KernelAccess::tracer();
    // The tracer is shared by the whole test program, so its level is kept here and put back as
    // soon as the frame is built, before an assertion can leave the test.
    const int32_t verbosity = tracer->getVerbosity();
    tracer->setVerbosity(6);
    auto* frame = new MainFrame(KernelAccess::simulator(), "Ravol");
    tracer->setVerbosity(verbosity);
    const std::vector<std::string> tail(describe(frame->GetMenuBar()->GetMenu(1)));
    // The eight usual export entries take indexes 0 to 7, so the separator is at 8 and the extra
    // command at 9.
    ASSERT_EQ(tail.size(), 10u);
    EXPECT_EQ(tail[8], "sep");
    EXPECT_EQ(tail[9], "Export Extrapolated Topography=61");
    // Destroy queues a top-level window for deletion instead of deleting it at once, so events are
    // pumped before the test ends.
    frame->Destroy();
    test::pumpEvents();
}

/// Records the menu commands the frame receives, in place of running them.
class CommandSpy {
public:
    explicit CommandSpy(wxWindow* frame) : _frame(frame) {
        // A handler added with Bind is tried before the frame's event table and before handlers
        // bound earlier, so the spy sees a command first. The binding holds this object's address:
        // the spy must not outlive the frame, and copying is ruled out.
        _frame->Bind(wxEVT_MENU, &CommandSpy::record, this);
    }
    ~CommandSpy() { _frame->Unbind(wxEVT_MENU, &CommandSpy::record, this); }
    CommandSpy(const CommandSpy&) = delete;
    CommandSpy& operator=(const CommandSpy&) = delete;

    // Ids in order of arrival; a command sent twice appears twice.
    std::vector<int> _ids;

private:
    // The event is not skipped, which ends its handling here and keeps the real command from
    // running.
    void record(wxCommandEvent& event) { _ids.push_back(event.GetId()); }
    wxWindow* _frame;
};

/// The number field of the Seed tab and the Channel tab's width, the tab shown and the field focused.
class MainFrameShortcuts : public test::MainFrameFixture {
protected:
    NumericControl* seedField() const {
        return test::findWindows<NumericControl>(test::findWindows<SeedInput>(_frame).front()).front();
    }
    // Searches the whole frame by id and gives null when no field has it; the tests assert on that
    // before using the field.
    NumericControl* widthField() const {
        for (NumericControl* field : test::findWindows<NumericControl>(_frame)) {
            if (field->GetId() == NetworkInput::ID_WIDTH) return field;
        }
        return nullptr;
    }
    void focus(NumericControl* field) {
        // Climbs from the field to the ancestor whose parent is the notebook, which is the page
        // FindPage knows. The field must lie inside the notebook, as the climb has no other end.
        wxWindow* page = field;
        while (page->GetParent()->GetId() != ID_NOTEBOOK) page = page->GetParent();
        auto* notebook = dynamic_cast<wxNotebook*>(page->GetParent());
        test::paintedAfter(_frame, [&] { notebook->SetSelection(notebook->FindPage(page)); });
        // The tab has to be selected first, because a control on a hidden page cannot take the
        // focus. The focus arrives through the window system, so it is awaited rather than read
        // once.
        field->SetFocus();
        ASSERT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 5));
    }
    /// Types the key with Ctrl as the user does, through the X server; the commands it sent.
    std::vector<int> typeWithCtrl(int key) {
        // The spy lives for this one key. The key must pass through the server before the pending
        // events are handled, or the list could be read too early; the ids are copied out before
        // the spy unbinds.
        const CommandSpy spy(_frame);
        wxUIActionSimulator().Char(key, wxMOD_CONTROL);
        test::syncWithServer();
        test::pumpEvents();
        return spy._ids;
    }
};

TEST_F(MainFrameShortcuts, MenuShortcutsRunTheirCommandsFromANumberFieldThatKeepsCopyAndPaste) {
    test::showOnScreen(_frame);
    const std::vector<std::pair<int, int>> shortcuts = {
        {'u', ID_LAUNCH_UNTIL}, {'l', ID_LAUNCH}, {'g', ID_NEW_GRAPHIC_WINDOW}, {'n', ID_NEW_PROJECT}};
    for (NumericControl* field : {seedField(), widthField()}) {
        ASSERT_NE(field, nullptr);
        focus(field);
        test::saveScreenshot(_frame, "shortcuts_from_field_" + std::to_string(field->GetId()));
        // Kept to show that a shortcut leaves the field's text alone, with no letter typed into
        // it.
        const wxString shown = field->GetValue();
        for (const auto& [key, command] : shortcuts) {
            // Comparing with a list of one id fails both when the key does nothing and when its
            // command is sent twice.
            EXPECT_EQ(typeWithCtrl(key), std::vector<int>{command}) << char(key) << " in " << shown;
            EXPECT_EQ(field->GetValue(), shown);
        }
        // Copy and paste are the field's own: no command runs.
        field->SetValue("12.5");
        // The selection gives Ctrl+C something to copy. The field is then emptied, so "12.5" can
        // come back only through the paste.
        field->SelectAll();
        EXPECT_TRUE(typeWithCtrl('c').empty());
        field->Clear();
        EXPECT_TRUE(typeWithCtrl('v').empty());
        EXPECT_TRUE(test::pumpUntil([&] { return field->GetValue() == "12.5"; }, 5)) << field->GetValue();
    }
    // The clipboard outlives this test, so the copied number is removed from it.
    wxTheClipboard->Clear();
}

TEST_F(MainFrameShortcuts, CtrlASelectsAllInATextFieldAndSavesAsElsewhere) {
    test::showOnScreen(_frame);
    for (NumericControl* field : {seedField(), widthField()}) {
        ASSERT_NE(field, nullptr);
        focus(field);
        field->SetValue("1234.5");
        // Puts the caret after "12" with nothing selected, so a selection of the full "1234.5"
        // must come from the key.
        field->SetInsertionPoint(2);
        EXPECT_TRUE(typeWithCtrl('a').empty()) << "Save Project As ran from the field " << field->GetId();
        EXPECT_TRUE(test::pumpUntil([&] { return field->GetStringSelection() == "1234.5"; }, 5))
            << field->GetStringSelection();
    }
    // Outside a text field the key is the menu's.
    wxWindow* launch = _frame->FindWindow(ID_LAUNCH_BUTTON);
    // A button has no text to select, so the same key now has to give exactly one Save Project As:
    // the focused control decides who gets Ctrl+A.
    launch->SetFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == launch; }, 5));
    EXPECT_EQ(typeWithCtrl('a'), std::vector<int>{ID_SAVE_PROJECT_AS});
}

TEST_F(MainFrameTest, IsHiddenWhenItsConstructorReturns) {
    EXPECT_FALSE(_frame->IsShown());
}

TEST(MainFrameContract, RefusesToBeBuiltWithoutASimulator) {
    try {
        MainFrame frame(nullptr, "Ravol");
        // FAIL returns from the test instead of throwing, so the handler below sees only what the
        // constructor threw.
        FAIL() << "built without a simulator";
    } catch (const std::exception& e) {
        // The searched text covers the failed condition and the source file but stops before what
        // follows the file name, so code moving within that file does not break the test.
        EXPECT_NE(std::string(e.what()).find("simu != nullptr failed at [src/gui/shell/MainFrame.cpp"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ravol
