// The Channel page in the main window: the wavelength the erodibility follows, the centerline
// imported into the project, and the tab as the user sees it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/panels/NetworkInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/MainFrameFixture.h"
#include "kernel/channel/MeanderCalculator.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// Zero-based, so this is the fourth page; the screenshot test fails if the Channel page moves.
constexpr size_t CHANNEL_TAB = 3;

// Drives the page by setting a control's value and then sending the event a user's action would
// have raised.
class MainFrameChannel : public test::MainFrameFixture {
protected:
    void SetUp() override {
        // The base builds the frame, which the next two lines need.
        MainFrameFixture::SetUp();
        wxTheApp->SetTopWindow(_frame);
        _page = test::findWindows<NetworkInput>(_frame).at(0);
    }
    void TearDown() override {
        // Undone before the base tears down, so that the application does not keep the frame as
        // its top window.
        wxTheApp->SetTopWindow(nullptr);
        MainFrameFixture::TearDown();
    }
    template <class Event, class Window>
    static void send(Window* window, wxEventType type, int value) {
        // ProcessWindowEvent() runs the handlers before it returns, so a test can check the
        // outcome on its next line.
        Event event(type, window->GetId());
        event.SetEventObject(window);
        event.SetInt(value);
        window->ProcessWindowEvent(event);
    }
    void tickImport() {
        auto* box = test::findWindows<wxCheckBox>(_page).at(0);
        // SetValue() raises no event in wxWidgets; the one sent below tells the page of the tick.
        box->SetValue(true);
        send<wxCommandEvent>(box, wxEVT_CHECKBOX, 1);
    }
    void pressFile() {
        auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel("File...", _page));
        send<wxCommandEvent>(button, wxEVT_BUTTON, 0);
    }
    // Reads the label back through the page's parameters, the same way the rest of the program can
    // get it.
    std::string fileLabel() const {
        NetworkParams params;
        _page->getParams(params);
        return params.centerlineFile;
    }

    // Found anew in SetUp() for each test; the frame owns the page.
    NetworkInput* _page = nullptr;
};

TEST_F(MainFrameChannel, TheWavelengthBehindTheErodibilityIsTheChannelPages) {
    NetworkParams params;
    params.wavelength = 412.5;
    _page->setParams(params);
    // The frame reports a whole number, so 412.5 reads as 412.
    EXPECT_EQ(_frame->get_channel_wavelength(), 412);

    // Both Auto toggles down, a new maximum depth reaches the wavelength.
    for (wxToggleButton* toggle : test::findWindows<wxToggleButton>(_page)) {
        toggle->SetValue(true);
        send<wxCommandEvent>(toggle, wxEVT_TOGGLEBUTTON, 1);
    }
    auto* depth = dynamic_cast<NumericControl*>(wxWindow::FindWindowByName("maxDepth", _page));
    // ChangeValue(), unlike SetValue(), sends no wxEVT_TEXT, so the page hears of the new depth
    // once, from the event below.
    depth->ChangeValue("3");
    send<wxCommandEvent>(depth, wxEVT_TEXT, 0);
    EXPECT_EQ(_frame->get_channel_wavelength(), 375);
}

// The cases share one project and run in order: cancelling keeps "None", the good file sets
// "river.txt", and the missing file must leave that label standing. An empty box text means that
// no message may appear.
TEST_F(MainFrameChannel, APickedCenterlineIsCopiedIntoTheProjectOrTheLabelStays) {
    const test::TempDir dir;
    const std::string river = dir.write("river.txt", "0 0\n100 5\n");
    const std::string missing = dir.file("missing.txt");
    const struct {
        const char* what;
        std::vector<wxString> picked;
        const char* label;
        std::string box;
    } cases[] = {
        {"cancel", {}, "None", ""},
        {"a file", {river}, "river.txt", ""},
        {"a missing file",
         {missing},
         "river.txt",
         "Unable to copy the file named: " + missing + "\ninto the project " +
             _frame->get_project()->getName()},
    };
    tickImport();
    for (const auto& c : cases) {
        // Made anew for each case, so the counts below start from zero.
        const test::RecordingBoxes boxes;
        const test::FileDialogAnswers answers({c.picked});
        pressFile();
        ASSERT_EQ(answers.requests().size(), 1u) << c.what;
        EXPECT_EQ(answers.requests()[0].title, "Loading CenterlineFile") << c.what;
        EXPECT_EQ(answers.requests()[0].wildcard, "*") << c.what;
        // The label is the bare file name, although the path picked was a full one.
        EXPECT_EQ(fileLabel(), c.label) << c.what;
        ASSERT_EQ(boxes.boxes().size(), c.box.empty() ? 0u : 1u) << c.what;
        if (!c.box.empty()) {
            EXPECT_TRUE(boxes.shown("Warning!", c.box)) << c.what;
        }
    }
    // Read after the last case, so the failed copy must not have disturbed the earlier one.
    EXPECT_EQ(test::TempDir::read(_frame->get_project()->centerlineDir() + "river.txt"), "0 0\n100 5\n");
}

TEST_F(MainFrameChannel, TheChannelTabShowsTheChannelBox) {
    auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
    notebook->SetSelection(CHANNEL_TAB);
    tickImport();
    test::showOnScreen(_frame);
    const wxImage image = test::saveScreenshot(_frame, "channel_tab");
    EXPECT_GT(test::countColours(image), 4u);
    // True only if the page and its parents are shown, which ties the tab index to this page.
    EXPECT_TRUE(_page->IsShownOnScreen());
}

}  // namespace
}  // namespace ravol
