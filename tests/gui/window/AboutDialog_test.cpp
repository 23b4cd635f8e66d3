/*
 * Checks what the about dialog tells the user: the title with its release date, the libraries with
 * their links, and the place of the users guide. Each test builds the dialog without showing it
 * and searches the texts that labels() gathers from its static texts. The expected title and date
 * come from the parameters of MainFrame, so the tests need no change when those do. The guide's
 * folder is a shared setting that the last test replaces and has to put back.
 */
#include "gui/shell/AboutDialog.h"

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/shell/MainFrame.h"
#include "gui/widgets/DocFolder.h"
#include "interface/iParameters.h"
#include "support/TempDir.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// Gathers the whole label of every static text as UTF-8. The tests look a text up in the list, so
// the layout of the dialog may change without breaking them.
std::vector<std::string> labels(wxWindow* dialog) {
    std::vector<std::string> texts;
    for (const wxStaticText* text : test::findWindows<wxStaticText>(dialog))
        texts.push_back(text->GetLabel().utf8_string());
    return texts;
}

TEST(AboutDialog, ShowsTheTitleLineAndTheReleaseDateInOneTwoLineBlock) {
    AboutDialog dialog(nullptr);
    const iParameters* parameters = MainFrame::get_parameters();
    ASSERT_FALSE(parameters->getTitle().empty());
    const std::string block = parameters->getTitle() + "\nReleased on " + parameters->getReleaseDate() + "\n";
    // The block has two line ends of its own, one after the title and one after the date. A count
    // of 2 therefore shows that neither value contains a line break.
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 2);
    const std::vector<std::string> texts = labels(&dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), block), texts.end());
}

TEST(AboutDialog, ItsLinksShowTheirTargets) {
    AboutDialog dialog(nullptr);
    const std::vector<std::string> before = {"  the Freeglut library: ", "  the wxWidgets library: "};
    const std::vector<wxHyperlinkCtrl*> links = test::findWindows<wxHyperlinkCtrl>(&dialog);
    // An assertion, since the loops below make sense only if there is one link for each of the two
    // library lines.
    ASSERT_EQ(links.size(), before.size());
    for (size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i]->GetLabel(), links[i]->GetURL());
    const std::vector<std::string> texts = labels(&dialog);
    for (const std::string& text : before)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "This software uses:"), texts.end());
}

/// Only what is true: the guide's file as Help > Users Guide finds it (or where it was looked for),
/// the version and the rights line; no web or mail address the project does not have.
TEST(AboutDialog, ShowsTheUsersGuideItFindsAndNoAddressThatLeadsNowhere) {
    const test::TempDir doc;
    // Restores the folder also when the test leaves early. It is declared after the temporary
    // folder and so destroyed before it, which means the setting never points to a folder already
    // removed.
    struct Reset {
        ~Reset() { DocFolder::setPathForTests(""); }
    } reset;
    DocFolder::setPathForTests(wxString::FromUTF8(doc.path().string() + "/"));
    {
        // Built while the folder is still empty, to get the text for a missing guide. The scope
        // ends this dialog before the file is written and a second one is built.
        AboutDialog dialog(nullptr);
        const std::vector<std::string> texts = labels(&dialog);
        EXPECT_NE(
            std::find(texts.begin(), texts.end(), "Users guide: not found in " + doc.path().string() + "/"),
            texts.end());
    }
    doc.write("ravol_usersguide_en.pdf", "%PDF-1.4\n");
    AboutDialog dialog(nullptr);
    const std::vector<std::string> texts = labels(&dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Users guide: " + doc.file("ravol_usersguide_en.pdf")),
              texts.end());
    const std::string title = MainFrame::get_parameters()->getTitle();
    // Only the start is compared, because the label goes on with the release date after the title.
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(title); }));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("the Ravol developers") != std::string::npos;
    }));
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("example.org"), std::string::npos) << text;
        EXPECT_EQ(text.find("Contact"), std::string::npos) << text;
    }
    for (const wxHyperlinkCtrl* link : test::findWindows<wxHyperlinkCtrl>(&dialog)) {
        EXPECT_FALSE(link->GetURL().StartsWith("mailto:")) << link->GetURL();
        EXPECT_EQ(link->GetURL().Find("example.org"), wxNOT_FOUND) << link->GetURL();
    }
    test::showOnScreen(&dialog);
    test::saveScreenshot(&dialog, "about_dialog");
}

}  // namespace
}  // namespace ravol
