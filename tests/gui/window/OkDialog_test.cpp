// The About and citation dialogs: what they share (caption, images, Enter as OK) over both.
#include "gui/shell/OkDialog.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/AboutDialog.h"
#include "gui/shell/HowToCiteDialog.h"
#include "gui/shell/ImagePanel.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/DocFolder.h"
#include "interface/iParameters.h"
#include "support/TempDir.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

// Runs the same checks over a table that gives each dialog's factory, title and images, and builds
// a new dialog for each check so that one already ended is not used again. Enter is tried inside a
// modal loop, with the focus set by the test. The image tests compare the panels, in table order,
// with the files of the documentation folder, or point that folder at an empty one; its path is
// shared by the whole program and has to be put back afterwards. A last test compares the citation
// text with the version and date of the parameters.
struct OkDialogCase {
    const char* name;
    std::function<wxDialog*()> make;
    const char* title;
    std::vector<std::string> images;
};

const std::vector<OkDialogCase>& dialogs() {
    // Built at the first call, and it holds only factories, so no window is created before a test
    // asks for one. The names also serve as screenshot names.
    static const std::vector<OkDialogCase> cases = {
        {"about_dialog",
         [] { return new AboutDialog(nullptr); },
         "About this software",
         {"logo_developers.png", "logo_contributors.png", "logo_ravol.png"}},
        {"how_to_cite_dialog",
         [] { return new HowToCiteDialog(nullptr); },
         "How to Cite RAVOL?",
         {"ravol_splash.png"}},
    };
    return cases;
}

test::OwnedDialog make(const OkDialogCase& c) {
    return test::owned(c.make());
}

/// Shows the dialog modally and presses Enter in the given window of it; answers how the dialog
/// ended, wxID_CANCEL when Enter left it open.
int pressEnterIn(wxDialog& dialog, wxWindow* focus) {
    const int ended = test::whileModal(dialog, [&] {
        // The simulated key goes to whichever window has the focus, so the focus is set first, and
        // inside the modal loop, where the dialog is on screen.
        focus->SetFocus();
        wxUIActionSimulator().Char(WXK_RETURN);
    });
    return ended == test::STILL_OPEN ? wxID_CANCEL : ended;
}

/// Without a folder, the dialogs must show blank squares; a blank one has a single colour.
class DocFolderTest : public testing::Test {
protected:
    // Runs even when an ASSERT left the test early; otherwise later tests would look for images in
    // a temporary folder.
    void TearDown() override { DocFolder::setPathForTests(""); }
};

TEST(OkDialog, BothHaveACaptionOnlyAndItsTitle) {
    for (const OkDialogCase& c : dialogs()) {
        const auto dialog = make(c);
        EXPECT_EQ(dialog->GetTitle(), c.title) << c.name;
        EXPECT_TRUE(dialog->HasFlag(wxCAPTION)) << c.name;
        // Any one of these flags fails the check: with neither a close box nor a system menu, the
        // title bar offers no way out besides the OK button.
        EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX) || dialog->HasFlag(wxSYSTEM_MENU) ||
                     dialog->HasFlag(wxRESIZE_BORDER))
            << c.name;
        EXPECT_FALSE(dialog->IsShown()) << c.name;
        EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr) << c.name;
    }
}

TEST(OkDialog, BothCloseWithEnterAsWithOkWhereverTheFocusIs) {
    for (const OkDialogCase& c : dialogs()) {
        // The OK button, and the last control that takes the focus: a link or the reference's text.
        const auto last = make(c);
        wxWindowList& children = last->GetChildren();
        wxWindow* control = nullptr;
        for (wxWindow* child : children) {
            // No break, so the last match wins. Only direct children are looked at, and OK is left
            // out because it gets a dialog of its own below.
            if (child->AcceptsFocus() && child->GetId() != wxID_OK) control = child;
        }
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(pressEnterIn(*last, control), wxID_OK)
            << c.name << ", " << control->GetClassInfo()->GetClassName();
        EXPECT_FALSE(last->IsShown()) << c.name;
        // The first dialog has already ended, so the button is tried on a new one.
        const auto ok = make(c);
        EXPECT_EQ(pressEnterIn(*ok, ok->FindWindow(wxID_OK)), wxID_OK) << c.name;
    }
}

TEST_F(DocFolderTest, TheImagesAreTheDocFoldersAtTheirNaturalSize) {
    for (const OkDialogCase& c : dialogs()) {
        const auto dialog = make(c);
        const std::vector<ImagePanel*> panels = test::findWindows<ImagePanel>(dialog.get());
        // The counts must agree before the loop indexes `c.images` by panel.
        ASSERT_EQ(panels.size(), c.images.size()) << c.name;
        for (size_t i = 0; i < panels.size(); ++i) {
            // The file is loaded here independently of the panel; equal sizes then mean that the
            // panel neither scales nor crops its space.
            const wxImage image(DocFolder::file(c.images[i]), wxBITMAP_TYPE_PNG);
            ASSERT_TRUE(image.IsOk()) << c.images[i];
            EXPECT_EQ(panels[i]->GetSize(), image.GetSize()) << c.images[i];
        }
        test::showOnScreen(dialog.get());
        EXPECT_GT(test::countColours(test::saveScreenshot(dialog.get(), c.name)), 20u) << c.name;
    }
}

TEST_F(DocFolderTest, WithoutTheDocFolderEveryImageIsABlankSquare) {
    // A folder that exists but holds no file. It is declared before the dialogs, so it outlasts
    // them.
    const test::TempDir empty;
    DocFolder::setPathForTests(empty.path().string() + "/");
    for (const OkDialogCase& c : dialogs()) {
        const auto dialog = make(c);
        const std::vector<ImagePanel*> panels = test::findWindows<ImagePanel>(dialog.get());
        ASSERT_EQ(panels.size(), c.images.size()) << c.name;
        test::showOnScreen(dialog.get());
        const wxImage shot = test::saveScreenshot(dialog.get(), std::string(c.name) + "_without_images");
        // The dialog as a whole still has to draw its texts and controls; only the panels, checked
        // one by one below, may be of a single colour.
        EXPECT_GT(test::countColours(shot), 2u) << c.name;
        for (ImagePanel* panel : panels) {
            EXPECT_EQ(panel->GetSize(), wxSize(100, 100)) << c.name;
            EXPECT_EQ(test::countColours(test::screenshot(panel)), 1u) << c.name;
        }
    }
}

TEST(HowToCiteDialog, TheReferenceNamesTheProductItsMakersAndTheReleaseCited) {
    const auto dialog = test::owned(new HowToCiteDialog(nullptr));
    auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("text"));
    ASSERT_NE(text, nullptr);
    const iParameters* parameters = MainFrame::get_parameters();
    EXPECT_EQ(text->GetValue().utf8_string(),
              "Ravol\u00ae\n"
              "Process-based 3-D models of channelised sedimentary deposits\n"
              "\u00a9 2026 the Ravol developers\n"
              "Ravol " +
                  parameters->getVersionString() + ", released on " + parameters->getReleaseDate());
}

}  // namespace
}  // namespace ravol
